// The library's export: the one burn page of the process.

#include <new>

#include "BurnPageSingleton.h"
#include "CHostBurnPage.h"

namespace {
CHostBurnPage* g_pPage = nullptr;
}

void ForgetBurnPage(CHostBurnPage* page) {
    if (g_pPage == page) g_pPage = nullptr;
}

extern "C" __declspec(dllexport) IBurnPageInstance* __cdecl gfnGetBurnPageInstance(CWnd* pParent,
                                                                                    IBurnPageHost* pHost,
                                                                                    IBurnPageEventReceiver* pReceiver,
                                                                                    const RECT* place, int nCmdShow) {
    if (!pParent || !pParent->GetSafeHwnd()) return nullptr;
    // A page whose window went with its parent (a host that ended without
    // Shutdown) is ended, not handed out.
    if (g_pPage && !::IsWindow(g_pPage->GetSafeHwnd())) g_pPage->Shutdown();
    if (!g_pPage) {
        CHostBurnPage* page = new (std::nothrow) CHostBurnPage(pParent, pHost, pReceiver);
        if (!page) return nullptr;
        // The page becomes the process's only after its window exists: a
        // page that could not be made is not handed out later.
        if (!page->CreatePage(pParent)) {
            delete page;
            return nullptr;
        }
        g_pPage = page;
    }
    g_pPage->SetLayout(place);
    // Above whatever the host keeps in that place (a frame around it, say).
    ::SetWindowPos(g_pPage->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    g_pPage->ShowWindow(nCmdShow);
    return g_pPage;
}
