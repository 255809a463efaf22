/*
 * Keeps one entry per recorder with its letter, address and capabilities, plus a cache of the last
 * disc information read from it. DoRebuild fills the entries from TXDEVMGR, RefreshDiscInfo fills
 * an entry's cache, and the query methods fall back to that cache when the engine reports the
 * recorder busy. Write speeds are heap arrays whose pointers GetSpeedList shares with callers, so
 * a replaced array that was handed out is kept in a retired list until the next Release. Rebuilds
 * can be held back by nested holds and are made up for when the last hold ends.
 */
#include "DeviceList.h"

#include "RecorderNames.h"

#include "DeviceHelpers.h"
#include "DiscState.h"
#include "KVSApp.h"
#include "SpeedConversion.h"
#include "VolumeDescriptorReader.h"
#include "media_ids.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include <stdlib.h>
#include <string.h>

// The constructor sets fields and makes no device call; the list stays empty until Rebuild has
// run.
CDeviceList theDeviceList;

namespace {

// The arrays come from malloc in EnumWriteSpeeds, so they must go back through free; NULL is
// allowed.
void FreeSpeedArray(int* speeds) { free(speeds); }

}  // namespace

CDeviceList::CDeviceList() : m_pDiscContent(nullptr), m_nCount(0), m_nRebuildHolds(0), m_bRebuildPending(FALSE) {}

CDeviceList::~CDeviceList() {
    // At exit the engine and TXDEVMGR may be gone already (the application
    // releases the list in its exit steps); only memory is given back here.
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) RetireSpeeds(&m_entries[i].speeds);
    FreeRetiredSpeeds();
}

// While a hold is active the request is just noted and S_FALSE returned. Several requests during
// one hold lead to a single rebuild.
HRESULT CDeviceList::Rebuild() {
    if (m_nRebuildHolds > 0) {
        m_bRebuildPending = TRUE;
        return S_FALSE;
    }
    return DoRebuild();
}

HRESULT CDeviceList::DoRebuild() {
    m_bRebuildPending = FALSE;
    // The old entries go first, since the loop below appends. If TXDEVMGR then fails to start, the
    // list stays empty.
    Release();
    // This object is optional. Without it the rebuild goes on, and QueryDiscState reports 0 used
    // blocks.
    if (FAILED(CoCreateInstance(CLSID_EngineDiscContent, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDiscContent,
                                (void**)&m_pDiscContent)))
        m_pDiscContent = nullptr;
    HRESULT hr = kvsInitDevice();
    if (FAILED(hr)) return hr;
    // Entries are added in TXDEVMGR's order without gaps, so an entry's index is also its device
    // index. FindFirstByCaps depends on that.
    for (int i = 0; i < kvsGetTotalDevice(); ++i) {
        DEVLIST_ENTRY entry;
        // Zeroing marks the cache as invalid and leaves the speed pointer NULL, which RetireSpeeds
        // and GetSpeedList test for.
        memset(&entry, 0, sizeof entry);
        entry.nDriveLetter = kvsGetDriveLetter(i);
        entry.dwCaps = kvsGetDeviceCap(i);
        int a1 = 0, a2 = 0, a3 = 0, a4 = 0;
        // The call yields four address parts, of which the entry keeps the three that
        // FindByAddress compares. Without an address they stay 0.
        if (kvsGetDeviceAddr(i, &a1, &a2, &a3, &a4)) {
            entry.nAddr1 = a1;
            entry.nAddr2 = a2;
            entry.nAddr3 = a3;
        }
        m_entries.Add(entry);
    }
    m_nCount = (int)m_entries.GetSize();
    return hr;
}

// Ends the life of the speed arrays, including those that callers got from GetSpeedList, so such
// copies must not be used afterwards. The arrays are retired before RemoveAll because the entries
// hold the pointers to them.
void CDeviceList::Release() {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) RetireSpeeds(&m_entries[i].speeds);
    FreeRetiredSpeeds();
    m_entries.RemoveAll();
    m_nCount = 0;
    if (m_pDiscContent) {
        m_pDiscContent->Release();
        m_pDiscContent = nullptr;
    }
    kvsReleaseDevice();
}

// Holds are counted, so they may be nested; each needs its own EndRebuildHold.
void CDeviceList::BeginRebuildHold() { ++m_nRebuildHolds; }

void CDeviceList::EndRebuildHold() {
    // With two holds and a rebuild request in between, the first end lowers the count to 1 and
    // does nothing more, and the second reaches 0 and handles the request. An end without a hold
    // is ignored, so the count does not go below 0.
    if (m_nRebuildHolds > 0 && --m_nRebuildHolds == 0 && m_bRebuildPending) {
        // The device change is handled now as a whole: the application
        // rebuilds the list and checks its current recorder again.
        if (CKVSApp* app = KVSGetApp())
            app->RefreshDevices();
        else
            DoRebuild();
    }
}

// Empties `list` and decides what becomes of its array: kept, retired or freed.
void CDeviceList::RetireSpeeds(WRITE_SPEED_LIST* list) {
    int* speeds = list->pSpeeds;
    // The pointer is cleared before the search below. Otherwise an entry's own list would match
    // itself there, and its array would be taken for one still in use.
    list->pSpeeds = nullptr;
    list->nCount = 0;
    if (!speeds) return;
    // An array that is still some recorder's list, or waits already, stays
    // as it is.  One that a copy may still point at waits for the next
    // release; any other goes now.
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].speeds.pSpeeds == speeds) return;
    for (INT_PTR i = 0; i < m_retiredSpeeds.GetSize(); ++i)
        if (m_retiredSpeeds[i] == speeds) return;
    for (INT_PTR i = 0; i < m_handedOutSpeeds.GetSize(); ++i) {
        if (m_handedOutSpeeds[i] == speeds) {
            // The array moves from one record to the other, so it is listed once and
            // FreeRetiredSpeeds frees it once.
            m_handedOutSpeeds.RemoveAt(i);
            m_retiredSpeeds.Add(speeds);
            return;
        }
    }
    FreeSpeedArray(speeds);
}

// Takes over the array in `fresh`, which is either stored in `list` or freed here, so the caller
// must not free it afterwards.
void CDeviceList::ReplaceSpeeds(WRITE_SPEED_LIST* list, const WRITE_SPEED_LIST& fresh) {
    // The same speeds again (the usual refresh) keep their array, so the
    // copies handed out stay current and nothing is retired.
    if (list->pSpeeds && fresh.pSpeeds && list->nCount == fresh.nCount &&
        memcmp(list->pSpeeds, fresh.pSpeeds, (size_t)fresh.nCount * sizeof(int)) == 0) {
        // The new array is the duplicate and nobody else has seen it, so it can go at once. The
        // speed unit is copied separately because it is not part of the comparison.
        FreeSpeedArray(fresh.pSpeeds);
        list->nKBpsPerX = fresh.nKBpsPerX;
        return;
    }
    // Must come before the assignment, which overwrites the last pointer to the old array.
    RetireSpeeds(list);
    *list = fresh;
}

// Both callers retire the entries' arrays first. Clearing the handed-out record while an entry
// still had a shared array would let RetireSpeeds free that array later under a caller's copy.
void CDeviceList::FreeRetiredSpeeds() {
    for (INT_PTR i = 0; i < m_retiredSpeeds.GetSize(); ++i) FreeSpeedArray(m_retiredSpeeds[i]);
    m_retiredSpeeds.RemoveAll();
    m_handedOutSpeeds.RemoveAll();
}

// The result points into the entry array and is good until the list is rebuilt or released. NULL
// means that no recorder has this letter.
DEVLIST_ENTRY* CDeviceList::FindEntry(int letter) {
    // Letters reach the list from the engine's names and the registry too,
    // in either case; the entries hold upper case.
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].nDriveLetter == letter) return &m_entries[i];
    return nullptr;
}

// Dropping const is harmless here because the other overload changes nothing itself.
const DEVLIST_ENTRY* CDeviceList::FindEntry(int letter) const {
    return const_cast<CDeviceList*>(this)->FindEntry(letter);
}

HRESULT CDeviceList::GetDeviceCaps(int index, DWORD* caps) const {
    if (!caps) return E_FAIL;
    // The index comes from callers' own bookkeeping, which a rebuild may
    // have made stale.
    if (index < 0 || index >= m_entries.GetSize()) {
        *caps = 0;
        return E_INVALIDARG;
    }
    *caps = m_entries[index].dwCaps;
    return S_OK;
}

int CDeviceList::GetDriveLetter(int index) const { return kvsGetDriveLetter(index); }

// Returns the letter of the first entry whose three parts agree, or 0.
int CDeviceList::FindByAddress(int a1, int a2, int a3) const {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) {
        const DEVLIST_ENTRY& e = m_entries[i];
        if (e.nAddr1 == a1 && e.nAddr2 == a2 && e.nAddr3 == a3) return e.nDriveLetter;
    }
    return 0;
}

// One common bit with `mask` is enough for a match; 0 means that no recorder has one.
int CDeviceList::FindFirstByCaps(DWORD mask) const {
    for (INT_PTR i = 0; i < m_entries.GetSize(); ++i)
        if (m_entries[i].dwCaps & mask) return kvsGetDriveLetter((int)i);
    return 0;
}

HRESULT CDeviceList::GetDeviceIndex(int letter, int* index) const {
    int found = kvsGetDeviceIndex(letter);
    // The index is written on failure as well, as -1.
    if (index) *index = found;
    return found == -1 ? E_INVALIDARG : S_OK;
}

HRESULT CDeviceList::GetDisplayName(int letter, char* buffer, int size) const {
    if (!buffer || size < 1) return E_FAIL;
    buffer[0] = 0;
    // Letter 0 stands for no recorder and gets a text from the resources instead of a device name.
    if (letter == 0) {
        CString text;
        text.LoadString(IDS_NO_RECORDER);
        lstrcpynA(buffer, text, size);
        return S_OK;
    }
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
    if (!kvsGetDeviceName(kvsGetDeviceIndex(letter), buffer, size)) return E_FAIL;
    gfnShowRecorderName(buffer);
    return S_OK;
}

HRESULT CDeviceList::GetDeviceInterface(int letter, IUnknown** device) const {
    if (!device) return E_FAIL;
    return kvsGetDeviceInterface(letter, device);
}

// `device` has to be an object whose IUnknown is its IEngineDevice, since it is cast and not
// queried. Space figures cost extra queries, so they are fetched just when one of their outputs is
// given.
HRESULT CDeviceList::QueryDiscState(IUnknown* device, DWORD* flags, DWORD* second, DWORD* capacity,
                                    DWORD* secondCapacity, BOOL clearOnReadOnly, DWORD* used) const {
    if (!device) {
        if (flags) *flags = 0;
        if (second) *second = 0;
        return E_FAIL;
    }
    IEngineDevice* engineDevice = static_cast<IEngineDevice*>(device);
    DWORD raw = 0, free = 0, cap = 0, cap2 = 0;
    HRESULT hr;
    if (capacity || secondCapacity || used) {
        IEngineDiscStatus* status = nullptr;
        if (SUCCEEDED(device->QueryInterface(IID_IEngineDiscStatus, (void**)&status)) && status) {
            hr = status->GetDiscStatus(&raw, &free, &cap, &cap2);
            status->Release();
        } else {
            // A device without the status interface still gives flags and free blocks; both
            // capacities are then reported as 0.
            hr = engineDevice->GetDiscFlags(&raw, &free);
        }
        if (capacity) *capacity = cap;
        if (secondCapacity) *secondCapacity = cap2;
        if (used) {
            DWORD usedBlocks = 0;
            if (m_pDiscContent) {
                HRESULT usedHr = m_pDiscContent->GetUsedBlocks(device, &usedBlocks);
                // The volume descriptor is the second source for the used blocks. A busy result
                // skips it and goes back to the caller, where GetDiscState can turn to the cache.
                if (FAILED(usedHr) && usedHr != ENGINE_E_BUSY)
                    usedHr = ReadUsedBlocksFromVolumeDescriptor(device, &usedBlocks);
                // The used query's answer becomes the result, but never turns
                // a failed status query into a success.
                if (SUCCEEDED(hr)) hr = usedHr;
            }
            *used = usedBlocks;
        }
    } else {
        hr = engineDevice->GetDiscFlags(&raw, &free);
    }
    if (second) *second = free;
    // After a failure the flags are handed out unmapped. That includes a failed used-block query,
    // since its result has become `hr` by now.
    if (flags) *flags = SUCCEEDED(hr) ? MapDiscFlags(device, raw, true, clearOnReadOnly != FALSE) : raw;
    return hr;
}

// Asks the recorder first. If it is busy and the entry's cache is valid, the cached flags,
// capacities and used blocks replace what the query wrote and the call succeeds. The cache has no
// free-block count, so `second` keeps the query's value.
HRESULT CDeviceList::GetDiscState(int letter, DWORD* flags, DWORD* second, DWORD* capacity, DWORD* secondCapacity,
                                  BOOL clearOnReadOnly, DWORD* used) const {
    IUnknown* device = nullptr;
    HRESULT hr = GetDeviceInterface(letter, &device);
    if (FAILED(hr)) return hr;
    if (!device) return E_FAIL;
    hr = QueryDiscState(device, flags, second, capacity, secondCapacity, clearOnReadOnly, used);
    device->Release();
    if (hr == ENGINE_E_BUSY) {
        const DEVLIST_ENTRY* entry = FindEntry(letter);
        if (entry && entry->bCacheValid) {
            GetCachedDiscState(letter, flags, nullptr, nullptr);
            GetCachedDiscSpace(letter, nullptr, capacity, secondCapacity, used);
            hr = S_OK;
        }
    }
    return hr;
}

HRESULT CDeviceList::GetDeviceStatus(int letter, DWORD* flags, DWORD* caps, BOOL useCache) const {
    if (flags) *flags = 0;
    if (caps) *caps = 0;
    if (letter == 0) return E_FAIL;
    IUnknown* device = nullptr;
    HRESULT hr = GetDeviceInterface(letter, &device);
    if (FAILED(hr)) return hr;
    // A lookup that succeeds without a device counts as success, with both outputs at 0.
    if (!device) return S_OK;
    if (caps) {
        hr = static_cast<IEngineDevice*>(device)->GetCapabilities(caps);
        // The fallback does not ask for a valid cache, because DoRebuild already stores
        // capabilities in the entry before a disc has been read.
        if ((hr == ENGINE_E_BUSY || *caps == 0) && useCache) {
            if (const DEVLIST_ENTRY* entry = FindEntry(letter)) {
                *caps = entry->dwCaps;
                hr = S_OK;
            }
        }
        // A failure here ends the call before the disc is asked, so `flags` stays 0.
        if (FAILED(hr)) {
            device->Release();
            return hr;
        }
    }
    if (flags) {
        hr = QueryDiscState(device, flags, nullptr, nullptr, nullptr, TRUE, nullptr);
        // Cached flags are used just when the busy recorder gave none; flags it did return are
        // kept.
        if (hr == ENGINE_E_BUSY && *flags == 0 && useCache) {
            const DEVLIST_ENTRY* entry = FindEntry(letter);
            if (entry && entry->bCacheValid) {
                *flags = entry->dwDiscFlags;
                hr = S_OK;
            }
        }
    }
    device->Release();
    return hr;
}

// An invalid cache is no error: the outputs become 0 and the result is S_OK, so callers test the
// values, as gfnReadDiscInfo does. An unknown letter leaves the outputs untouched.
HRESULT CDeviceList::GetCachedDiscState(int letter, DWORD* flags, DWORD* analysisKind,
                                        BOOL* analysisDoubleLayer) const {
    const DEVLIST_ENTRY* entry = FindEntry(letter);
    if (!entry) return E_INVALIDARG;
    const BOOL valid = entry->bCacheValid;
    if (flags) *flags = valid ? entry->dwDiscFlags : 0;
    if (analysisKind) *analysisKind = valid ? entry->dwAnalysisKind : 0;
    if (analysisDoubleLayer) *analysisDoubleLayer = valid ? entry->bAnalysisDoubleLayer : FALSE;
    return S_OK;
}

// Follows the same rule as GetCachedDiscState: zeros with S_OK while the cache is invalid.
HRESULT CDeviceList::GetCachedDiscSpace(int letter, BOOL* analysisDoubleLayer, DWORD* capacity,
                                        DWORD* secondCapacity, DWORD* used) const {
    const DEVLIST_ENTRY* entry = FindEntry(letter);
    if (!entry) return E_INVALIDARG;
    const BOOL valid = entry->bCacheValid;
    if (analysisDoubleLayer) *analysisDoubleLayer = valid ? entry->bAnalysisDoubleLayer : FALSE;
    if (capacity) *capacity = valid ? entry->dwCapacity : 0;
    if (secondCapacity) *secondCapacity = valid ? entry->dwSecondCapacity : 0;
    if (used) *used = valid ? entry->dwUsedBlocks : 0;
    return S_OK;
}

HRESULT CDeviceList::GetCachedDeviceCaps(int letter, DWORD* caps) const {
    const DEVLIST_ENTRY* entry = FindEntry(letter);
    // Stricter than the fallback in GetDeviceStatus: capabilities stored by a rebuild count here
    // after a successful refresh.
    if (caps) *caps = entry && entry->bCacheValid ? entry->dwCaps : 0;
    return entry ? S_OK : E_INVALIDARG;
}

// The copy shares the entry's array, so the caller must not free it and may read it until the next
// Release of the list.
HRESULT CDeviceList::GetSpeedList(int letter, WRITE_SPEED_LIST* out) const {
    if (!out) return E_FAIL;
    const DEVLIST_ENTRY* entry = FindEntry(letter);
    if (!entry) return E_INVALIDARG;
    *out = entry->speeds;
    if (out->pSpeeds) {
        bool known = false;
        // An array is recorded once however often it is handed out, since RetireSpeeds removes a
        // single record of it.
        for (INT_PTR i = 0; i < m_handedOutSpeeds.GetSize() && !known; ++i)
            known = m_handedOutSpeeds[i] == out->pSpeeds;
        if (!known) m_handedOutSpeeds.Add(out->pSpeeds);
    }
    return S_OK;
}

// Builds a new speed array in `list`, which owns it afterwards. The old content is given up first,
// so after a failure the list may be empty or hold the speeds read so far.
HRESULT CDeviceList::EnumWriteSpeeds(IUnknown* device, WRITE_SPEED_LIST* list, BOOL dvd) {
    if (!list) return E_POINTER;
    IEngineWriteSpeeds* enumerator = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IEngineWriteSpeeds, (void**)&enumerator)))
        enumerator = nullptr;
    RetireSpeeds(list);
    // A starting value for the case that no usable record follows; accepted records replace it
    // below.
    list->nKBpsPerX = dvd ? 1385 : 1764;
    if (!enumerator) return E_NOINTERFACE;

    int count = 0;
    HRESULT hr = enumerator->GetCount(&count);
    // A count of 0 or less returns the query's own result, so a recorder without speeds can give
    // success and an empty list.
    if (FAILED(hr) || count <= 0) {
        enumerator->Release();
        return hr;
    }
    // One more element than the count makes room for the closing 0: three speeds need four ints.
    int* speeds = (int*)malloc(((size_t)count + 1) * sizeof(int));
    if (!speeds) {
        enumerator->Release();
        return E_OUTOFMEMORY;
    }
    int n = 0;
    for (int i = 0; i < count; ++i) {
        ENGINE_WRITE_SPEED record;
        memset(&record, 0, sizeof record);
        hr = enumerator->GetSpeed(i, &record);
        // Speeds read before the failure are kept, and the failure is still returned.
        if (FAILED(hr)) break;
        // Such records are skipped, so `n` can end up below `count`.
        if (record.wSpeed == 0xFFFF) continue;
        list->nKBpsPerX = (int)gfnGetKBpsPerX(dvd, record.dwKBps);
        speeds[n++] = (int)record.dwKBps;
    }
    enumerator->Release();
    // The closing 0 is not included in nCount.
    speeds[n] = 0;
    // An empty list has a NULL pointer and not an array holding just the 0, which lets
    // GetSpeedList and ReplaceSpeeds test the pointer alone.
    if (n == 0) {
        FreeSpeedArray(speeds);
    } else {
        list->pSpeeds = speeds;
        list->nCount = n;
    }
    return hr;
}

// Reads the disc's data into locals, then updates the entry in one go or leaves its values as they
// were.
HRESULT CDeviceList::RefreshDiscInfo(int letter) {
    IUnknown* device = nullptr;
    HRESULT hr = GetDeviceInterface(letter, &device);
    if (FAILED(hr)) return hr;
    if (!device) return E_FAIL;
    DWORD caps = 0;
    if (FAILED(static_cast<IEngineDevice*>(device)->GetCapabilities(&caps))) caps = 0;

    // The pointer is kept across the device calls below, so the list must not be rebuilt before
    // this method is done.
    DEVLIST_ENTRY* entry = FindEntry(letter);
    if (!entry) {
        device->Release();
        return E_INVALIDARG;
    }

    // Everything is read before the entry changes: a recorder that a job
    // holds answers none of it, and then the last refresh is still the best
    // the windows can show.
    DWORD kind = 0, flags = 0;
    BOOL doubleLayer = FALSE;
    hr = gfnReadDiscInfo(letter, &kind, &flags, &doubleLayer);
    // Starts without an array, so the RetireSpeeds call in EnumWriteSpeeds finds nothing to give
    // up. The unit is carried over from the entry.
    WRITE_SPEED_LIST speeds = {0, entry->speeds.nKBpsPerX, nullptr};
    DWORD capacity = 0, secondCapacity = 0, used = 0;
    HRESULT busy = hr;
    if (SUCCEEDED(hr)) {
        // Of the failures of these two calls just the busy one counts. Others leave an empty or
        // partial speed list, or zeros, which are stored like normal results.
        if (EnumWriteSpeeds(device, &speeds, (flags & 0x4) != 0) == ENGINE_E_BUSY) busy = ENGINE_E_BUSY;
        if (QueryDiscState(device, nullptr, nullptr, &capacity, &secondCapacity, FALSE, &used) == ENGINE_E_BUSY)
            busy = ENGINE_E_BUSY;
    }
    device->Release();
    if (busy == ENGINE_E_BUSY) {
        // This array was not stored in an entry or handed out, so it is freed directly. A valid
        // older cache turns the busy recorder into a success.
        FreeSpeedArray(speeds.pSpeeds);
        return entry->bCacheValid ? S_OK : ENGINE_E_BUSY;
    }
    if (FAILED(hr)) {
        // Other failures mark the cache invalid, so the cached getters report 0 instead of the
        // previous disc's values. The local speed list is still empty at this point and needs no
        // freeing.
        entry->bCacheValid = FALSE;
        return hr;
    }
    entry->dwDiscFlags = flags;
    entry->dwAnalysisKind = kind;
    entry->bAnalysisDoubleLayer = doubleLayer;
    entry->bCacheValid = TRUE;
    // Ownership of the new array passes to the entry here; if the speeds are unchanged, the old
    // array stays and earlier copies remain current.
    ReplaceSpeeds(&entry->speeds, speeds);
    entry->dwCapacity = capacity;
    entry->dwSecondCapacity = secondCapacity;
    entry->dwUsedBlocks = used;
    entry->dwCaps = caps;
    return S_OK;
}

// Forgets the disc but not the recorder: letter, address and capabilities stay. An array that was
// handed out remains readable until the next Release.
HRESULT CDeviceList::ClearDiscInfo(int letter) {
    DEVLIST_ENTRY* entry = FindEntry(letter);
    if (!entry) return E_INVALIDARG;
    entry->bCacheValid = FALSE;
    entry->dwDiscFlags = 0;
    entry->dwUsedBlocks = 0;
    entry->dwSecondCapacity = 0;
    entry->dwCapacity = 0;
    entry->dwAnalysisKind = 0;
    entry->bAnalysisDoubleLayer = FALSE;
    RetireSpeeds(&entry->speeds);
    return S_OK;
}
