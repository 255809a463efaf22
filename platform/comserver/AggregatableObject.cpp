/*
 * Implements the non-delegating unknown, which counts references in its owner and deletes the
 * owner at zero.
 */
#include "AggregatableObject.h"

namespace comserver {

// Without an outer object, m_outer points at m_inner, so forwarding needs no null check.
AggregatableObject::AggregatableObject(IUnknown* outer)
    : m_inner(this), m_outer(outer ? outer : &m_inner) {}

STDMETHODIMP AggregatableObject::Inner::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) {
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    void* found = m_owner->findInterface(iid);
    if (!found) return E_NOINTERFACE;
    *object = found;
    // Through the interface itself, so that an aggregated object's
    // reference lands on the outer object.
    static_cast<IUnknown*>(found)->AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) AggregatableObject::Inner::AddRef() {
    return InterlockedIncrement(&m_owner->m_refs);
}

STDMETHODIMP_(ULONG) AggregatableObject::Inner::Release() {
    LONG refs = InterlockedDecrement(&m_owner->m_refs);
    if (refs == 0) delete m_owner;
    // Returns the local copy, because this Inner is part of the owner and is gone after the
    // delete.
    return refs;
}

}  // namespace comserver
