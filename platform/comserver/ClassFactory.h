#pragma once
// The class object of a creatable class T (made by createAggregatable<T>)
// and the lookup that DllGetClassObject does over a server's classes.

#include <windows.h>
#include <unknwn.h>

#include <cstddef>
#include <new>

#include "AggregatableObject.h"
#include "ServerModule.h"

namespace comserver {

template <class T>
class ClassFactory : public IClassFactory {
public:
    // Hands out a new class object for T (the getClassObject of its entry).
    static HRESULT getClassObject(REFIID iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        ClassFactory* factory = new (std::nothrow) ClassFactory;
        if (!factory) return E_OUTOFMEMORY;
        factory->AddRef();
        HRESULT hr = factory->QueryInterface(iid, object);
        factory->Release();
        return hr;
    }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory))
            return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&m_refs); }
    STDMETHODIMP_(ULONG) Release() override {
        LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0) delete this;
        return refs;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        return createAggregatable<T>(outer, iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        if (lock)
            serverModule().lock();
        else
            serverModule().unlock();
        return S_OK;
    }

private:
    ClassFactory() = default;
    virtual ~ClassFactory() = default;

    ModuleLock m_moduleLock;
    volatile LONG m_refs = 0;
};

// One creatable class of a server: its class id and its class object.
struct ClassEntry {
    const CLSID* clsid;
    HRESULT (*getClassObject)(REFIID iid, void** object);
};

// DllGetClassObject over a table of classes.
HRESULT getClassObject(const ClassEntry* classes, size_t count, REFCLSID clsid, REFIID iid,
                       void** object);

}  // namespace comserver
