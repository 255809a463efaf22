// The test seam's hooks (see AfxTestSeam.h).

#include "afx/AfxTestSeam.h"
#include "AfxState.h"
#include <mutex>

namespace {
struct SeamHooks {
    std::mutex lock;
    AFX_MSGBOX_HOOK pfnMsgBox = nullptr;
    void* pMsgBoxContext = nullptr;
    AFX_MODAL_HOOK pfnModal = nullptr;
    void* pModalContext = nullptr;
    AFX_FILEDLG_HOOK pfnFile = nullptr;
    void* pFileContext = nullptr;
};
SeamHooks& Hooks() {
    static SeamHooks hooks;
    return hooks;
}
}  // namespace

AFX_MSGBOX_HOOK AFXAPI AfxSetMessageBoxHook(AFX_MSGBOX_HOOK pfnHook, void* pContext) {
    SeamHooks& h = Hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    AFX_MSGBOX_HOOK pfnOld = h.pfnMsgBox;
    h.pfnMsgBox = pfnHook;
    h.pMsgBoxContext = pContext;
    return pfnOld;
}

AFX_MODAL_HOOK AFXAPI AfxSetModalDialogHook(AFX_MODAL_HOOK pfnHook, void* pContext) {
    SeamHooks& h = Hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    AFX_MODAL_HOOK pfnOld = h.pfnModal;
    h.pfnModal = pfnHook;
    h.pModalContext = pContext;
    return pfnOld;
}

AFX_FILEDLG_HOOK AFXAPI AfxSetFileDialogHook(AFX_FILEDLG_HOOK pfnHook, void* pContext) {
    SeamHooks& h = Hooks();
    std::lock_guard<std::mutex> guard(h.lock);
    AFX_FILEDLG_HOOK pfnOld = h.pfnFile;
    h.pfnFile = pfnHook;
    h.pFileContext = pContext;
    return pfnOld;
}

int AfxCallFileDialogHook(CFileDialog* pDialog) {
    AFX_FILEDLG_HOOK pfn;
    void* pContext;
    {
        SeamHooks& h = Hooks();
        std::lock_guard<std::mutex> guard(h.lock);
        pfn = h.pfnFile;
        pContext = h.pFileContext;
    }
    return pfn != nullptr ? pfn(pContext, pDialog) : 0;
}

int AfxCallMessageBoxHook(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType, UINT nIDPrompt) {
    AFX_MSGBOX_HOOK pfn;
    void* pContext;
    {
        SeamHooks& h = Hooks();
        std::lock_guard<std::mutex> guard(h.lock);
        pfn = h.pfnMsgBox;
        pContext = h.pMsgBoxContext;
    }
    return pfn != nullptr ? pfn(pContext, hWndOwner, lpszText, lpszCaption, nType, nIDPrompt) : 0;
}

void AfxCallModalDialogHook(CDialog* pDialog) {
    AFX_MODAL_HOOK pfn;
    void* pContext;
    {
        SeamHooks& h = Hooks();
        std::lock_guard<std::mutex> guard(h.lock);
        pfn = h.pfnModal;
        pContext = h.pModalContext;
    }
    if (pfn != nullptr) pfn(pContext, pDialog);
}
