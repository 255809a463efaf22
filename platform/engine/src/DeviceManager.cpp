/*
 * Lists the recorders that were present when the manager was constructed and hands out their
 * names, addresses and device objects by index. The list does not change afterwards, so an index
 * keeps its meaning for the manager's lifetime. Calls by index go through entry(), which checks
 * the recorder against the current world before its stored data is used. Results, good or bad, are
 * then logged.
 */
#include "DeviceManager.h"

#include "AboutBox.h"
#include "EngineDevice.h"

namespace txengine {

DeviceManager::DeviceManager(std::shared_ptr<World> world) : m_world(std::move(world)) {
    // The session is open while its recorder list is walked; the fields needed later are copied
    // into the entries.
    WorldSession session(*m_world);
    for (const RecorderState& r : session.recorders())
        if (r.present) m_entries.push_back(Entry{r.letter, r.name, {r.address[0], r.address[1], r.address[2]}});
}

HRESULT STDMETHODCALLTYPE DeviceManager::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDeviceManager>(this, riid, IID_IEngineDeviceManager, ppv);
}

// Checks in order: index range, recorder still present, then a fault set for op. Because out is
// cleared first, callers may test it for null after a failure.
HRESULT DeviceManager::entry(int index, const Entry** out, const char* op) {
    *out = nullptr;
    if (index < 0 || index >= (int)m_entries.size()) return E_INVALIDARG;
    const Entry& e = m_entries[(size_t)index];
    WorldSession session(*m_world);
    RecorderState r;
    if (!session.findRecorder(e.letter, &r) || !r.present) return ENGINE_E_DEVICE_GONE;
    Fault f;
    if (session.takeFault(op, e.letter, &f)) return f.hr;
    *out = &e;
    return S_OK;
}

// Counts the stored entries, including a recorder that has been detached since; asking for that
// one by index gives ENGINE_E_DEVICE_GONE.
HRESULT STDMETHODCALLTYPE DeviceManager::GetDeviceCount(int* count) {
    if (!count) return E_POINTER;
    *count = 0;
    HRESULT hr = S_OK;
    {
        // The inner block ends the session before the result is logged.
        WorldSession session(*m_world);
        Fault f;
        if (session.takeFault("GetDeviceCount", 0, &f)) hr = f.hr;
    }
    if (SUCCEEDED(hr)) *count = (int)m_entries.size();
    m_world->log(0, "GetDeviceCount", std::to_string(*count), hr);
    return hr;
}

// The name points into the manager's own entry: it stays valid while the manager lives, and the
// caller must not free or change it.
HRESULT STDMETHODCALLTYPE DeviceManager::GetDeviceName(int index, char** name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    const Entry* e;
    HRESULT hr = entry(index, &e, "GetDeviceName");
    if (SUCCEEDED(hr)) *name = const_cast<char*>(e->name.c_str());
    // After a failed lookup e is null, so the line is logged under letter 0.
    m_world->log(e ? e->letter : 0, "GetDeviceName", std::to_string(index), hr);
    return hr;
}

// Each output may be null when the caller does not want that part.
HRESULT STDMETHODCALLTYPE DeviceManager::GetDeviceAddress(int index, int* a1, int* a2, int* a3) {
    const Entry* e;
    HRESULT hr = entry(index, &e, "GetDeviceAddress");
    if (SUCCEEDED(hr)) {
        if (a1) *a1 = e->address[0];
        if (a2) *a2 = e->address[1];
        if (a3) *a3 = e->address[2];
    }
    m_world->log(e ? e->letter : 0, "GetDeviceAddress", std::to_string(index), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DeviceManager::GetDevice(int index, IUnknown** device) {
    if (!device) return E_POINTER;
    *device = nullptr;
    const Entry* e;
    HRESULT hr = entry(index, &e, "GetDevice");
    if (SUCCEEDED(hr)) {
        EngineDevice* d = new (std::nothrow) EngineDevice(m_world, e->letter);
        if (!d) hr = E_OUTOFMEMORY;
        else *device = static_cast<IEngineDevice*>(d);
    }
    m_world->log(e ? e->letter : 0, "GetDevice", std::to_string(index), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE DeviceManager::ShowAboutBox(HWND parent) {
    HRESULT hr = showAboutBox(parent, (int)m_entries.size());
    m_world->log(0, "ShowAboutBox", "", hr);
    return hr;
}

}  // namespace txengine
