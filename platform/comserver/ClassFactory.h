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

// IUnknown and LockServer of a class object, which holds the module loaded
// while it lives; CreateInstance is the class's own.
class ClassFactoryBase : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP LockServer(BOOL lock) override;

protected:
    ClassFactoryBase() = default;
    virtual ~ClassFactoryBase() = default;
    ClassFactoryBase(const ClassFactoryBase&) = delete;
    ClassFactoryBase& operator=(const ClassFactoryBase&) = delete;

    // Hands out a newly made class object (null when it could not be made)
    // as iid; the object goes when nothing takes it.
    static HRESULT handOut(ClassFactoryBase* factory, REFIID iid, void** object);

private:
    ModuleLock m_moduleLock;
    volatile LONG m_refs = 0;
};

template <class T>
class ClassFactory : public ClassFactoryBase {
public:
    // Hands out a new class object for T (the getClassObject of its entry).
    static HRESULT getClassObject(REFIID iid, void** object) {
        if (!object) return E_POINTER;
        *object = nullptr;
        return handOut(new (std::nothrow) ClassFactory, iid, object);
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        return createAggregatable<T>(outer, iid, object);
    }

private:
    ClassFactory() = default;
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
