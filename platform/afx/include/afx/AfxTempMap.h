#pragma once
// Temporary wrapper objects: FromHandle of a handle the library does not
// own yields an object kept per thread and freed at the thread's next idle
// time (or when the thread ends).  The wrapper classes (windows, menus, DCs,
// GDI objects) share this store; pfnDetach releases the handle from the
// wrapper without destroying it before the wrapper is deleted.

#include "afx/CObject.h"

CObject* AFXAPI AfxLookupTempObject(const CRuntimeClass* pKind, HANDLE h);
void AFXAPI AfxAddTempObject(const CRuntimeClass* pKind, HANDLE h, CObject* pObject,
                             void (*pfnDetach)(CObject*));
// Frees the current thread's temporary objects.
void AFXAPI AfxDeleteTempObjects();

// Finds or makes the temporary wrapper of class T (run-time class pKind)
// for handle h; T must be default-constructible and keep the handle in
// member pMember, which is cleared before the wrapper is deleted.
template <class T, class H>
T* AfxTempObjectFromHandle(H h, H T::*pMember, const CRuntimeClass* pKind) {
    if (h == nullptr) return nullptr;
    CObject* p = AfxLookupTempObject(pKind, (HANDLE)h);
    if (p != nullptr) return static_cast<T*>(p);
    T* pNew = new T;
    pNew->*pMember = h;
    static H T::*s_pMember = pMember;
    AfxAddTempObject(pKind, (HANDLE)h, pNew, [](CObject* o) { static_cast<T*>(o)->*s_pMember = nullptr; });
    return pNew;
}
