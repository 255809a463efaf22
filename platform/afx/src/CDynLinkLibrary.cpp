// The resource chain (see CDynLinkLibrary.h).

#include "afx/CDynLinkLibrary.h"
#include "afx/CWinApp.h"
#include "AfxState.h"
#include <algorithm>
#include <mutex>
#include <vector>

// Keeps one shared list of live library objects: each constructor appends its object and the
// destructor takes it out, both under one lock. AfxResourceSearchOrder turns that list into the
// order in which modules are searched for resources. AfxTermExtensionModule deletes the objects
// that belong to one module.
IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {
std::mutex& ChainLock() {
    static std::mutex m;
    return m;
}
std::vector<CDynLinkLibrary*>& Chain() {
    static std::vector<CDynLinkLibrary*> chain;
    return chain;
}
}  // namespace

BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL) {
    // Matches are gathered under the lock and deleted after it is released, because each
    // destructor takes the same non-recursive mutex and erases from the vector being walked.
    std::vector<CDynLinkLibrary*> doomed;
    {
        std::lock_guard<std::mutex> lock(ChainLock());
        for (CDynLinkLibrary* p : Chain())
            if (p->m_hModule == state.hModule) doomed.push_back(p);
    }
    for (CDynLinkLibrary* p : doomed) delete p;
    state.bInitialized = FALSE;
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem) {
    std::lock_guard<std::mutex> lock(ChainLock());
    Chain().push_back(this);
}

CDynLinkLibrary::CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource)
    : m_hModule(hModule), m_hResource(hResource), m_bSystem(FALSE) {
    std::lock_guard<std::mutex> lock(ChainLock());
    Chain().push_back(this);
}

CDynLinkLibrary::~CDynLinkLibrary() {
    std::lock_guard<std::mutex> lock(ChainLock());
    auto& chain = Chain();
    chain.erase(std::remove(chain.begin(), chain.end(), this), chain.end());
}

// Lists the current resource handle, then non-system libraries, system ones and the instance
// handle. Null and repeated handles are dropped, so handles A, B, A give A, B.
std::vector<HINSTANCE> AfxResourceSearchOrder() {
    std::vector<HINSTANCE> order;
    auto add = [&order](HINSTANCE h) {
        if (h != nullptr && std::find(order.begin(), order.end(), h) == order.end()) order.push_back(h);
    };
    add(AfxGetResourceHandle());
    {
        std::lock_guard<std::mutex> lock(ChainLock());
        for (CDynLinkLibrary* p : Chain())
            if (!p->m_bSystem) add(p->m_hResource);
        for (CDynLinkLibrary* p : Chain())
            if (p->m_bSystem) add(p->m_hResource);
    }
    add(AfxGetInstanceHandle());
    return order;
}
