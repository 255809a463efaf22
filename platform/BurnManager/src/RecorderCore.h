#pragma once
// The recorders as the engine serves them, for both layouts of the
// engine-client classes: the list, each recorder's device object, its disc,
// speeds, lock and the engine's about box.

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

#include <engine/EngineInterfaces.h>

namespace burnmgr {

// Releases an interface pointer when it goes out of scope.
template <class I>
class Ref {
public:
    explicit Ref(I* p = nullptr) : m_p(p) {}
    ~Ref() {
        if (m_p) m_p->Release();
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    I* operator->() const { return m_p; }
    I* get() const { return m_p; }
    I** out() { return &m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    I* m_p;
};

template <class I>
I* Query(IUnknown* object, REFIID iid) {
    void* out = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &out))) return static_cast<I*>(out);
    return nullptr;
}

// An engine object of the class with the interface; nullptr on failure.
template <class I>
I* CreateEngineObject(REFCLSID clsid, REFIID iid) {
    void* out = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &out))) return nullptr;
    return static_cast<I*>(out);
}

struct RecorderInfo {
    int index = -1;
    char letter = 0;
    std::string name;     // "<E:> VENDOR MODEL REVISION"
    std::string address;  // "1:0:0"
    int addr[3] = {0, 0, 0};
    DWORD caps = 0;       // ENGINE_CAP_*
};

// The disc in a recorder.
struct DiscInfo {
    HRESULT hr = E_FAIL;   // of the query; ENGINE_E_NO_MEDIUM without a disc
    DWORD raw = 0;         // ENGINE_DISC_*
    DWORD freeBlocks = 0;
    DWORD capacity = 0;
};

struct WriteSpeed {
    DWORD kbps;
    std::string text;  // "8x"
};

// Every recorder the engine lists now.
HRESULT ListRecorders(std::vector<RecorderInfo>* recorders);
// The recorder at the index of the engine's list (its device object, one
// reference for the caller); nullptr when there is none.
IUnknown* OpenRecorder(int index);
DiscInfo ReadDisc(int index);
// Write speeds of the disc loaded, highest first.
std::vector<WriteSpeed> ReadWriteSpeeds(int index);
// KB/s of 1x for the disc kind.
DWORD KBpsPerX(bool dvd);
HRESULT LockRecorder(int index, bool lock);
HRESULT ShowEngineAbout(HWND owner);

// The option and capability masks of the engine-client classes, from the
// engine's disc flags and recorder capabilities (one table each).
DWORD DiscStateMask(DWORD rawDiscFlags);
DWORD RecorderCapsMask(DWORD engineCaps);

}  // namespace burnmgr
