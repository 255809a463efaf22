#pragma once
// How the copier reaches the recording engine: recorders by drive letter
// through the device manager the host program keeps (TXDEVMGR), engine
// classes by class id.

#include <windows.h>
#include <objbase.h>

namespace copyengine {

// The drive's device object; nullptr when the drive is not a known recorder.
IUnknown* DeviceOf(int drive);
// An engine object of the class with the interface; nullptr on failure.
void* CreateEngineObject(REFCLSID clsid, REFIID iid);

template <class I>
I* Query(IUnknown* object, REFIID iid) {
    void* out = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &out))) return static_cast<I*>(out);
    return nullptr;
}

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
    explicit operator bool() const { return m_p != nullptr; }

private:
    I* m_p;
};

}  // namespace copyengine
