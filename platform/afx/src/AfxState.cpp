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

// Kept through a plain per-thread pointer: a thread_local object with a
// destructor would run it in the thread-exit callbacks, where the runtime
// cannot safely free memory under Wine.
TempStore& ThreadTempStore() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->pTempStore == nullptr) pState->pTempStore = new TempStore;
    return *static_cast<TempStore*>(pState->pTempStore);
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

void AfxTermThreadState() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->pTempStore != nullptr) {
        TempStore* pStore = static_cast<TempStore*>(pState->pTempStore);
        pStore->Clear();
        pState->pTempStore = nullptr;
        delete pStore;
    }
}

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
    for (HINSTANCE h : AfxResourceSearchOrder())
        if (::FindResource(h, lpszName, lpszType) != nullptr) return h;
    return AfxGetResourceHandle();
}
