// Per-process and per-thread state of the library, and the store of
// temporary wrapper objects.

#include "AfxState.h"
#include <map>
#include <utility>

AFX_THREAD_STATE* AfxGetThreadState() {
    static thread_local AFX_THREAD_STATE state;
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    static AFX_MODULE_STATE state;
    return &state;
}

namespace {
struct TempEntry {
    CObject* pObject;
    void (*pfnDetach)(CObject*);
};

// Temporary objects of one thread, freed at its idle time or its end.
struct TempStore {
    std::map<std::pair<const CRuntimeClass*, HANDLE>, TempEntry> objects;
    bool bDeleting = false;
    ~TempStore() { Clear(); }
    void Clear() {
        bDeleting = true;
        auto objectsNow = std::move(objects);
        objects.clear();
        for (auto& kv : objectsNow) {
            kv.second.pfnDetach(kv.second.pObject);
            delete kv.second.pObject;
        }
        bDeleting = false;
    }
};

TempStore& ThreadTempStore() {
    static thread_local TempStore store;
    return store;
}
}  // namespace

CObject* AFXAPI AfxLookupTempObject(const CRuntimeClass* pKind, HANDLE h) {
    auto& objects = ThreadTempStore().objects;
    auto it = objects.find({pKind, h});
    return it == objects.end() ? nullptr : it->second.pObject;
}

void AFXAPI AfxAddTempObject(const CRuntimeClass* pKind, HANDLE h, CObject* pObject, void (*pfnDetach)(CObject*)) {
    ThreadTempStore().objects[{pKind, h}] = TempEntry{pObject, pfnDetach};
}

void AFXAPI AfxDeleteTempObjects() {
    TempStore& store = ThreadTempStore();
    if (!store.bDeleting) store.Clear();
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    HINSTANCE hRes = AfxGetResourceHandle();
    if (::FindResource(hRes, lpszName, lpszType) != nullptr) return hRes;
    HINSTANCE hApp = AfxGetInstanceHandle();
    if (hApp != hRes && ::FindResource(hApp, lpszName, lpszType) != nullptr) return hApp;
    return hRes;
}
