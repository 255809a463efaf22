// The test seam's hooks (see AfxTestSeam.h).

#include "afx/AfxTestSeam.h"
#include "AfxState.h"
#include <mutex>
#include <utility>

namespace {
// One installed hook and its context, read and replaced under a lock so
// any thread may show a box while a test installs or removes the hook.
template <class PFN>
class Hook {
public:
    PFN Set(PFN pfn, void* pContext) {
        std::lock_guard<std::mutex> guard(m_lock);
        PFN pfnOld = m_pfn;
        m_pfn = pfn;
        m_pContext = pContext;
        return pfnOld;
    }
    std::pair<PFN, void*> Get() {
        std::lock_guard<std::mutex> guard(m_lock);
        return {m_pfn, m_pContext};
    }

private:
    std::mutex m_lock;
    PFN m_pfn = nullptr;
    void* m_pContext = nullptr;
};

Hook<AFX_MSGBOX_HOOK> g_msgBoxHook;
Hook<AFX_MODAL_HOOK> g_modalHook;
Hook<AFX_FILEDLG_HOOK> g_fileHook;
}  // namespace

AFX_MSGBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook, void* pContext) {
    return g_msgBoxHook.Set(pfnHook, pContext);
}

AFX_MODAL_HOOK AFXAPI AfxSetModalDialogHook(AFX_MODAL_HOOK pfnHook, void* pContext) {
    return g_modalHook.Set(pfnHook, pContext);
}

AFX_FILEDLG_HOOK AFXAPI AfxSetFileDialogHook(AFX_FILEDLG_HOOK pfnHook, void* pContext) {
    return g_fileHook.Set(pfnHook, pContext);
}

int AfxCallMessageBoxHook(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, UINT nIDPrompt) {
    auto hook = g_msgBoxHook.Get();
    return hook.first != nullptr ? hook.first(hook.second, hWndOwner, lpszText, lpszCaption, nType, nIDPrompt) : 0;
}

void AfxCallModalDialogHook(CDialog* pDialog) {
    auto hook = g_modalHook.Get();
    if (hook.first != nullptr) hook.first(hook.second, pDialog);
}

int AfxCallFileDialogHook(CFileDialog* pDialog) {
    auto hook = g_fileHook.Get();
    return hook.first != nullptr ? hook.first(hook.second, pDialog) : 0;
}
