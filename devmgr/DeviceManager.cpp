/*
 * Keeps a snapshot of the engine's recorders and answers queries from it. InitDevice creates the
 * engine's manager, walks its devices once and fills one table row per engine index, so a row
 * number and an engine index mean the same device. Letter, address, capability and count queries
 * read the snapshot, while names, device objects and recorder clients are fetched from the engine
 * on each call. ReleaseDevice drops table and engine together. The VR-control object has a
 * lifetime of its own.
 */
#include "DeviceManager.h"

#include <stdlib.h>
#include <string.h>

// m_anClassCount[c] belongs to mask c, so both share this order. The masks overlap and a device
// counts for each one it shares a bit with: caps 0x03000000 raises four counters, those of
// 0xFF000000, 0x03000000, 0x01000000 and 0x02000000.
const DWORD CDeviceManager::kClassMasks[kClassCount] = {
    0x2000,     0xFF000000, 0x03000000, 0xFC000000, 0x01000000, 0x02000000,
    0x04000000, 0x08000000, 0x10000000, 0x20000000, 0x80000000, 0x40000000,
};

// 'd' (100) becomes 'D' (68), while '1' gives 0. Callers stop on 0, which keeps a search from
// matching table rows whose letter is 0.
int FoldDriveLetter(int letter) {
    if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
    return (letter >= 'A' && letter <= 'Z') ? letter : 0;
}

CDeviceManager::CDeviceManager()
    : m_pEngine(nullptr), m_pVRControl(nullptr), m_nDeviceCount(0), m_pDeviceTable(nullptr) {
    memset(m_anClassCount, 0, sizeof(m_anClassCount));
}

CDeviceManager::~CDeviceManager() {
    // Engine objects are released (or let go) by ReleaseAtUnload; only the
    // table is ours to free here.
    free(m_pDeviceTable);
}

void CDeviceManager::ReleaseDevice() {
    free(m_pDeviceTable);
    m_pDeviceTable = nullptr;
    m_nDeviceCount = 0;
    if (m_pEngine) {
        m_pEngine->Release();
        m_pEngine = nullptr;
    }
    memset(m_anClassCount, 0, sizeof(m_anClassCount));
}

// COM must already be initialised on the calling thread. A failed GetDeviceCount, or a count of 0,
// leaves the engine held without a table, so GetDeviceAt still reaches the engine while the table
// queries find nothing.
HRESULT CDeviceManager::InitDevice() {
    ReleaseDevice();
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDeviceManager, (void**)&m_pEngine);
    if (FAILED(hr)) {
        m_pEngine = nullptr;
        return hr;
    }
    int count = 0;
    hr = m_pEngine->GetDeviceCount(&count);
    if (FAILED(hr)) return hr;
    if (count <= 0) return hr;
    // Zeroed rows matter: a device skipped in the loop keeps letter 0 and capabilities 0, so no
    // letter lookup or class count finds it, yet later devices keep their engine index.
    DEVICE_ENTRY* table = (DEVICE_ENTRY*)calloc((size_t)count, sizeof(DEVICE_ENTRY));
    // An empty table is no success: the caller would see no recorders at all.
    if (!table) return E_OUTOFMEMORY;
    m_pDeviceTable = table;
    m_nDeviceCount = count;

    for (int i = 0; i < count; ++i) {
        IUnknown* unknown = nullptr;
        HRESULT step = m_pEngine->GetDevice(i, &unknown);
        if (FAILED(step)) {
            if (unknown) unknown->Release();
            hr = step;
            continue;
        }
        if (!unknown) {
            hr = E_POINTER;
            continue;
        }
        IEngineDevice* device = static_cast<IEngineDevice*>(unknown);
        DWORD caps = 0;
        hr = device->GetCapabilities(&caps);
        if (FAILED(hr)) caps = 0;

        DEVICE_ENTRY& row = table[i];
        char* name = nullptr;
        if (m_pEngine->GetDeviceName(i, &name) == S_OK && name && name[0] == '<')
            row.nLetter = (unsigned char)name[1];
        int a1 = 0, a2 = 0, a3 = 0;
        if (FAILED(m_pEngine->GetDeviceAddress(i, &a1, &a2, &a3))) a1 = a2 = a3 = 0;
        row.nAddr1 = a1;
        row.nAddr2 = a2;
        row.nAddr3 = a3;
        row.nAddr4 = 0;
        row.dwCaps = caps;
        for (int c = 0; c < kClassCount; ++c)
            if (caps & kClassMasks[c]) ++m_anClassCount[c];
        device->Release();
    }
    return hr;
}

// A listed mask is answered from the counters, another one by scanning the rows. Both count
// devices that share at least one bit with the mask, not all of its bits, so mask 0 gives 0.
int CDeviceManager::GetDeviceNum(DWORD mask) const {
    for (int c = 0; c < kClassCount; ++c)
        if (mask == kClassMasks[c]) return m_anClassCount[c];
    int n = 0;
    for (int i = 0; i < m_nDeviceCount; ++i)
        if (m_pDeviceTable[i].dwCaps & mask) ++n;
    return n;
}

int CDeviceManager::GetDriveLetter(int index) const {
    return ValidIndex(index) ? m_pDeviceTable[index].nLetter : 0;
}

DWORD CDeviceManager::GetDeviceCap(int index) const {
    return ValidIndex(index) ? m_pDeviceTable[index].dwCaps : 0;
}

int CDeviceManager::GetDeviceIndex(int letter) const {
    int folded = FoldDriveLetter(letter);
    if (!folded) return -1;
    for (int i = 0; i < m_nDeviceCount; ++i)
        if (m_pDeviceTable[i].nLetter == folded) return i;
    return -1;
}

BOOL CDeviceManager::GetDeviceAddr(int index, int* a1, int* a2, int* a3, int* a4) const {
    if (!ValidIndex(index)) return FALSE;
    const DEVICE_ENTRY& row = m_pDeviceTable[index];
    if (a1) *a1 = row.nAddr1;
    if (a2) *a2 = row.nAddr2;
    if (a3) *a3 = row.nAddr3;
    if (a4) *a4 = 0;
    return TRUE;
}

// The buffer is emptied before the index is checked, so a failed call leaves an empty string. An
// engine success without a name gives TRUE and an empty string.
BOOL CDeviceManager::GetDeviceName(int index, char* buffer, int size) const {
    if (!buffer || size < 1) return FALSE;
    buffer[0] = '\0';
    if (!ValidIndex(index) || !m_pEngine) return FALSE;
    char* name = nullptr;
    if (FAILED(m_pEngine->GetDeviceName(index, &name))) return FALSE;
    if (name) strncpy(buffer, name, (size_t)size - 1);
    // strncpy adds no terminator when the name fills its limit: size 4 and "<D:>" leave "<D:".
    buffer[size - 1] = '\0';
    return TRUE;
}

// `*device` stays unwritten when no name matches, so a caller that tests it must set it to null
// first. The caller releases the object it gets.
HRESULT CDeviceManager::GetDeviceInterface(int letter, IUnknown** device) const {
    if (!device || !m_pEngine || m_nDeviceCount == 0) return E_FAIL;
    int folded = FoldDriveLetter(letter);
    if (!folded) return E_INVALIDARG;
    // The engine's current names decide, so a renamed drive is found
    // without a rebuild of the table.
    for (int i = 0; i < m_nDeviceCount; ++i) {
        char* name = nullptr;
        if (m_pEngine->GetDeviceName(i, &name) != S_OK || !name) continue;
        if (name[0] == '<' && (unsigned char)name[1] == folded)
            return m_pEngine->GetDevice(i, device);
    }
    return E_INVALIDARG;
}

// `device` must not be null. Success guarantees an object: an engine success without one becomes
// E_POINTER, so callers need to test only the result.
HRESULT CDeviceManager::GetDeviceAt(int index, IUnknown** device) const {
    *device = nullptr;
    if (!m_pEngine) return E_FAIL;
    HRESULT hr = m_pEngine->GetDevice(index, device);
    if (SUCCEEDED(hr) && !*device) hr = E_POINTER;
    if (FAILED(hr) && *device) {
        (*device)->Release();
        *device = nullptr;
    }
    return hr;
}

// The device's control interface is bound, and the bound object is asked for the recorder client.
// The references taken on the way are released here; the one returned is the caller's to release.
IUnknown* CDeviceManager::BindRecorderClient(int index) const {
    if (!m_pEngine) return nullptr;
    IEngineDeviceClient* binder = nullptr;
    if (FAILED(CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IEngineDeviceClient, (void**)&binder)) ||
        !binder)
        return nullptr;
    IUnknown* result = nullptr;
    IUnknown* device = nullptr;
    if (SUCCEEDED(GetDeviceAt(index, &device))) {
        IUnknown* control = nullptr;
        if (SUCCEEDED(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control)) &&
            control) {
            IUnknown* bound = nullptr;
            if (SUCCEEDED(binder->Bind(control, &bound)) && bound) {
                if (FAILED(bound->QueryInterface(IID_IEngineRecorderClient, (void**)&result)))
                    result = nullptr;
                bound->Release();
            }
            control->Release();
        }
    }
    if (device) device->Release();
    binder->Release();
    return result;
}

// Uses the letters stored by InitDevice, unlike GetDeviceInterface, so a drive renamed since then
// is still found under its old letter. `*client` is not written for an unknown letter.
HRESULT CDeviceManager::GetDeviceClient(int letter, IUnknown** client) const {
    if (!client) return E_FAIL;
    int index = GetDeviceIndex(letter);
    if (index < 0) return E_INVALIDARG;
    // A known letter answers S_OK; the pointer tells whether binding worked.
    *client = BindRecorderClient(index);
    return S_OK;
}

HRESULT CDeviceManager::InitVRControl() {
    ReleaseVRControl();
    HRESULT hr = CoCreateInstance(CLSID_EngineVRControl, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineVRControl, (void**)&m_pVRControl);
    if (FAILED(hr)) m_pVRControl = nullptr;
    return hr;
}

void CDeviceManager::ReleaseVRControl() {
    if (m_pVRControl) {
        m_pVRControl->Release();
        m_pVRControl = nullptr;
    }
}

void CDeviceManager::ReleaseAtUnload(bool processEnding) {
    // At process end, or once COM is gone from this thread, the engine's
    // code may already be unloaded: calling Release would jump into nothing.
    ULONG_PTR token = 0;
    bool comUp = !processEnding && CoGetContextToken(&token) == S_OK;
    if (comUp) {
        ReleaseVRControl();
        if (m_pEngine) m_pEngine->Release();
    }
    // Cleared on both paths. The device table stays for the destructor, whose free needs no COM.
    m_pVRControl = nullptr;
    m_pEngine = nullptr;
}
