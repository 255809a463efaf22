/*
 * Answers questions about a recorder and its disc by drive letter, partly by forwarding to the
 * global device list and partly by asking the engine's interfaces directly. gfnReadDiscInfo joins
 * three steps on one device object: the disc flags, the file system analysis and a test of the
 * device's lock. The list's RefreshDiscInfo calls it to fill its cache, and in turn it reads that
 * cache when the recorder is busy. Interfaces obtained here are released before the functions
 * return, except a device passed out to the caller, who must release it.
 */
#include "DeviceHelpers.h"

#include "DeviceList.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

HRESULT gfnGetDeviceInterfaceByIndex(int index, IUnknown** out) {
    if (!out) return E_FAIL;
    // A letter of 0 means the index names no device.
    int letter = kvsGetDriveLetter(index);
    if (letter == 0) return E_INVALIDARG;
    return kvsGetDeviceInterface(letter, out);
}

HRESULT gfnGetDeviceIndex(int drive, int* index) { return theDeviceList.GetDeviceIndex(drive, index); }

HRESULT gfnGetDeviceInterface(int drive, IUnknown** out) { return theDeviceList.GetDeviceInterface(drive, out); }

HRESULT gfnGetDiscState(int drive, DWORD* flags, DWORD* second, DWORD* capacity, DWORD* secondCapacity,
                        BOOL refresh, DWORD* used) {
    return theDeviceList.GetDiscState(drive, flags, second, capacity, secondCapacity, refresh, used);
}

HRESULT gfnBuildDeviceList() { return theDeviceList.Rebuild(); }

void gfnReleaseDeviceList() { theDeviceList.Release(); }

HRESULT gfnGetRecorderFlags(int drive, DWORD* a, DWORD* b, DWORD* c) {
    if (a) *a = 0;
    if (b) *b = 0;
    if (c) *c = 0;
    if (!c) return E_POINTER;
    // Shows the wait cursor until the function returns, since the device calls below can take a
    // while.
    CWaitCursor wait;
    IUnknown* bound = nullptr;
    HRESULT hr = kvsGetDeviceClient(drive, &bound);
    IEngineRecorderClient* client = nullptr;
    IEngineDiscInfo* info = nullptr;
    if (SUCCEEDED(hr) && bound) {
        hr = bound->QueryInterface(IID_IEngineRecorderClient, (void**)&client);
        if (SUCCEEDED(hr)) hr = bound->QueryInterface(IID_IEngineDiscInfo, (void**)&info);
    }
    // The two queried interfaces hold references of their own, so the first object can go now,
    // whether the queries worked or not.
    if (bound) bound->Release();
    // The second query can fail after the first has succeeded, so the pointers are released one by
    // one.
    if (FAILED(hr) || !client || !info) {
        if (client) client->Release();
        if (info) info->Release();
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr = client->Open(0, 0);
    if (SUCCEEDED(hr)) {
        if (a) *a = LOBYTE(info->SupportsBurnProof());
        if (b) *b = LOBYTE(info->SupportsTestWrite());
        *c = LOBYTE(info->SupportsCdText());
    }
    DWORD flags = 0;
    HRESULT state = gfnGetDiscState(drive, &flags, nullptr, nullptr, nullptr, TRUE, nullptr);
    // `c` also becomes 1 when the disc state cannot be read or has neither bit of 0xc000. Flags of
    // 0x4 turn a 0 into 1, while 0x4000 leaves the recorder's answer. This runs after a failed
    // Open too, but `hr` still reports that failure.
    if ((FAILED(state) || flags == 0 || !(flags & 0xc000)) && *c == 0) *c = 1;
    info->Release();
    client->Release();
    return hr;
}

// `result` must not be NULL: it is cleared before the device is checked, so callers find 0 there
// after an early failure.
HRESULT gfnAnalyseDeviceDisc(IUnknown* device, DWORD* result) {
    *result = 0;
    if (!device) return E_POINTER;
    IEngineTrackReader* reader = nullptr;
    HRESULT hr = device->QueryInterface(IID_IEngineTrackReader, (void**)&reader);
    if (FAILED(hr)) return hr;
    IEngineDiscAnalysis* analysis = nullptr;
    hr = CoCreateInstance(CLSID_EngineDiscAnalysis, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDiscAnalysis,
                          (void**)&analysis);
    if (SUCCEEDED(hr)) {
        hr = analysis->Analyse(reader, result);
        analysis->Release();
    }
    reader->Release();
    return hr;
}

// `device` must not be NULL. The lock is given back at once, so the answer holds for this moment
// and reserves nothing for the caller.
HRESULT gfnTestDeviceLock(IUnknown* device) {
    IEngineDeviceLock* lock = nullptr;
    if (FAILED(device->QueryInterface(IID_IEngineDeviceLock, (void**)&lock)) || !lock) return S_OK;
    HRESULT hr = lock->Lock();
    if (SUCCEEDED(hr)) lock->Unlock();
    lock->Release();
    return hr;
}

HRESULT gfnReadDiscInfo(int drive, DWORD* kind, DWORD* flags, BOOL* analysisFlag) {
    IUnknown* device = nullptr;
    HRESULT hr = gfnGetDeviceInterface(drive, &device);
    if (FAILED(hr)) return hr;
    if (!device) return E_FAIL;

    DWORD discFlags = 0, discKind = 0;
    BOOL continuable = FALSE;
    // Calls the query on the device directly instead of gfnGetDiscState, whose own fallback would
    // hide the busy result and with it the need to take kind and analysis flag from the cache.
    // Without space outputs it asks for the flags alone.
    hr = theDeviceList.QueryDiscState(device, &discFlags, nullptr, nullptr, nullptr, TRUE, nullptr);
    // A recorder in use answers from the cache; its values stand as they are.
    bool cached = false;
    if (hr == ENGINE_E_BUSY && discFlags == 0) {
        DWORD cachedFlags = 0, cachedKind = 0;
        BOOL cachedFlag = FALSE;
        theDeviceList.GetCachedDiscState(drive, &cachedFlags, &cachedKind, &cachedFlag);
        // Cached flags of 0 mean that the cache is invalid or holds nothing useful, so the busy
        // result then stands.
        if (cachedFlags) {
            discFlags = cachedFlags;
            discKind = cachedKind;
            continuable = cachedFlag;
            cached = true;
            hr = S_OK;
        }
    }
    // The analysis is left out when bit 0x1 is set and for cached answers, which bring their own
    // kind and flag.
    if (SUCCEEDED(hr) && !cached && !(discFlags & 0x1)) {
        DWORD result = 0;
        hr = gfnAnalyseDeviceDisc(device, &result);
        if (SUCCEEDED(hr)) {
            if (result & ENGINE_ANALYSIS_ISO9660) discKind |= 0x1;
            if (result & ENGINE_ANALYSIS_UDF) {
                discKind |= 0x4;
                // The UDF version is one value within this mask, not a set of separate bits. UDF
                // 1.5 gives a kind of 0x20004, or 0x20005 together with ISO 9660; other versions
                // leave just 0x4.
                switch (result & 0xf0000) {
                case ENGINE_ANALYSIS_UDF102: discKind |= 0x10000; break;
                case ENGINE_ANALYSIS_UDF150: discKind |= 0x20000; break;
                case ENGINE_ANALYSIS_UDF200: discKind |= 0x30000; break;
                }
            }
            if (result & ENGINE_ANALYSIS_CONTINUABLE) continuable = TRUE;
        }
    }
    // The outputs are written even if a query above failed, so callers have to look at the result
    // before using them.
    if (kind) *kind = discKind;
    if (flags) *flags = discFlags;
    if (analysisFlag) *analysisFlag = continuable;

    // A recorder that another program holds reports failure, even though
    // its flags could be read.
    if (SUCCEEDED(hr) && !cached) hr = gfnTestDeviceLock(device);
    device->Release();
    return hr;
}

BOOL gfnGetDiscAnalysisFlag(int drive) {
    if (drive == 0) return FALSE;
    IUnknown* device = nullptr;
    if (FAILED(gfnGetDeviceInterface(drive, &device)) || !device) return FALSE;
    DWORD result = 0;
    HRESULT hr = gfnAnalyseDeviceDisc(device, &result);
    device->Release();
    // A busy recorder is answered from the cache. An invalid cache or an unknown letter gives
    // FALSE.
    if (hr == ENGINE_E_BUSY) {
        BOOL cached = FALSE;
        theDeviceList.GetCachedDiscState(drive, nullptr, nullptr, &cached);
        return cached;
    }
    return SUCCEEDED(hr) && (result & ENGINE_ANALYSIS_CONTINUABLE) ? TRUE : FALSE;
}
