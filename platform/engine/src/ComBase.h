#pragma once
// Reference counting and interface lookup shared by the engine's objects.
// Objects are free-threaded: counts are interlocked and state lives in the
// world file, so any thread may call any object.  Each live object holds
// the module loaded.

#include <windows.h>
#include <objbase.h>

#include "comserver/ServerModule.h"

namespace txengine {

class ObjectBase {
public:
    ObjectBase() = default;
    virtual ~ObjectBase() = default;
    ObjectBase(const ObjectBase&) = delete;
    ObjectBase& operator=(const ObjectBase&) = delete;

protected:
    ULONG addRef() { return (ULONG)InterlockedIncrement(&m_ref); }
    ULONG release() {
        LONG n = InterlockedDecrement(&m_ref);
        if (n == 0) delete this;
        return (ULONG)n;
    }

private:
    comserver::ModuleLock m_moduleLock;
    LONG m_ref = 1;
};

// Answers riid with the face I of self when the ids match.
template <class I, class T>
bool answerInterface(REFIID riid, REFIID iid, T* self, void** ppv) {
    if (!IsEqualIID(riid, iid)) return false;
    *ppv = static_cast<I*>(self);
    static_cast<I*>(self)->AddRef();
    return true;
}

// QueryInterface of an object with one interface I (besides IUnknown).
template <class I, class T>
HRESULT answerSingle(T* self, REFIID riid, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<I>(riid, IID_IUnknown, self, ppv) || answerInterface<I>(riid, iid, self, ppv)) return S_OK;
    return E_NOINTERFACE;
}

}  // namespace txengine

#define TXENGINE_REFCOUNT                                                   \
    ULONG STDMETHODCALLTYPE AddRef() override { return addRef(); }          \
    ULONG STDMETHODCALLTYPE Release() override { return release(); }
