#pragma once
// Base of a COM object that may be aggregated.  The object's own interfaces
// forward IUnknown to the controlling unknown: the outer object when
// aggregated, else the object's inner (non-delegating) unknown, which holds
// the reference count and answers QueryInterface through findInterface.

#include <windows.h>
#include <unknwn.h>

#include <new>

#include "ServerModule.h"

namespace comserver {

class AggregatableObject {
public:
    AggregatableObject(const AggregatableObject&) = delete;
    AggregatableObject& operator=(const AggregatableObject&) = delete;

    // The non-delegating unknown; the outer object keeps this one.
    IUnknown* innerUnknown() { return &m_inner; }

protected:
    // outer is the controlling unknown, or null when not aggregated.
    explicit AggregatableObject(IUnknown* outer);
    virtual ~AggregatableObject() = default;

    // The interface the object serves under iid (IUnknown is answered
    // here), without a reference; null when it serves none.
    virtual void* findInterface(REFIID iid) = 0;

    // What the object's interfaces call for their IUnknown slots.
    HRESULT outerQueryInterface(REFIID iid, void** object) { return m_outer->QueryInterface(iid, object); }
    ULONG outerAddRef() { return m_outer->AddRef(); }
    ULONG outerRelease() { return m_outer->Release(); }

private:
    class Inner : public IUnknown {
    public:
        explicit Inner(AggregatableObject* owner) : m_owner(owner) {}
        STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
        STDMETHODIMP_(ULONG) AddRef() override;
        STDMETHODIMP_(ULONG) Release() override;

    private:
        AggregatableObject* m_owner;
    };

    ModuleLock m_moduleLock;
    Inner m_inner;
    IUnknown* m_outer;
    volatile LONG m_refs = 0;
};

// Makes an object of class T (constructed from the outer unknown) and hands
// out its interface iid; aggregation is only possible when asking for
// IUnknown, as COM requires.
template <class T>
HRESULT createAggregatable(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer && !IsEqualIID(iid, IID_IUnknown)) return CLASS_E_NOAGGREGATION;
    T* created = new (std::nothrow) T(outer);
    if (!created) return E_OUTOFMEMORY;
    IUnknown* inner = created->innerUnknown();
    inner->AddRef();
    HRESULT hr = inner->QueryInterface(iid, object);
    inner->Release();
    return hr;
}

}  // namespace comserver

// The IUnknown slots of an aggregatable object's interfaces.
#define COMSERVER_FORWARD_UNKNOWN()                                              \
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {            \
        return outerQueryInterface(iid, object);                                 \
    }                                                                            \
    STDMETHODIMP_(ULONG) AddRef() override { return outerAddRef(); }            \
    STDMETHODIMP_(ULONG) Release() override { return outerRelease(); }
