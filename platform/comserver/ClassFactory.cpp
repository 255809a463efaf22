/*
 * Implements the shared part of class objects and the lookup that finds one by class id. A
 * matching table entry makes its factory, and handOut passes that on with one reference held by
 * the caller.
 */
#include "ClassFactory.h"

namespace comserver {

STDMETHODIMP ClassFactoryBase::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) ClassFactoryBase::AddRef() { return InterlockedIncrement(&m_refs); }

STDMETHODIMP_(ULONG) ClassFactoryBase::Release() {
    LONG refs = InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return refs;
}

STDMETHODIMP ClassFactoryBase::LockServer(BOOL lock) {
    if (lock)
        serverModule().lock();
    else
        serverModule().unlock();
    return S_OK;
}

HRESULT ClassFactoryBase::handOut(ClassFactoryBase* factory, REFIID iid, void** object) {
    if (!factory) return E_OUTOFMEMORY;
    // A new factory starts at zero references, so this one keeps it alive during the query. On
    // success the count runs 1, 2, 1; on failure it runs 1, 0 and Release deletes the factory.
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

HRESULT getClassObject(const ClassEntry* classes, size_t count, REFCLSID clsid, REFIID iid,
                       void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    for (size_t i = 0; i < count; ++i)
        if (IsEqualCLSID(*classes[i].clsid, clsid)) return classes[i].getClassObject(iid, object);
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace comserver
