// Dialogs from templates: modeless Create and modal DoModal with the
// library's own modal loop.

#include "afx/CDialog.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

// Creates dialogs from templates and, for modal ones, disables the owner, runs a message loop and
// hands back a result. Modeless and modal dialogs alike pass through CreateDlg and CreateIndirect,
// which hook window creation so that AfxDlgProc can find the object when WM_INITDIALOG arrives.
// OnInitDialog loads the controls, OnOK saves them, and EndDialog records the result. m_bModal and
// the WF_ flags tell these steps which kind of dialog is running, so DoModal sets them before the
// window exists.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

// A modal dialog (its owner disabled, or no owner) that is still hidden
// and was not placed by its own initialisation opens centred on its owner,
// not at the corner its template names.
void CenterNewDialog(CDialog* pDlg, const RECT& rcBefore, DWORD dwStyleBefore) {
    if (dwStyleBefore & WS_VISIBLE) return;
    // OnInitDialog may have shown the window itself, and a child dialog keeps its place in its
    // parent.
    if (pDlg->GetStyle() & (WS_VISIBLE | WS_CHILD)) return;
    RECT rc;
    ::GetWindowRect(pDlg->m_hWnd, &rc);
    // Only the top left corner is compared: a dialog that OnInitDialog merely resized is still
    // centred.
    if (rc.left != rcBefore.left || rc.top != rcBefore.top) return;
    HWND hOwner = ::GetWindow(pDlg->m_hWnd, GW_OWNER);
    // DoModal disables the owner before creating the window, so an enabled owner means a modeless
    // dialog.
    if (hOwner != nullptr && ::IsWindowEnabled(hOwner)) return;
    pDlg->CenterWindow();
}

}  // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    // FALSE leaves every other message to the system's default dialog handling.
    if (message != WM_INITDIALOG) return FALSE;
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    if (pDlg == nullptr) return TRUE;
    RECT rcBefore;
    ::GetWindowRect(hWnd, &rcBefore);
    // Position and style are taken before OnInitDialog runs, for CenterNewDialog to tell what it
    // changed.
    const DWORD dwStyleBefore = pDlg->GetStyle();
    // Called from the system's dialog procedure: nothing may unwind through it.
    try {
        const BOOL bFocus = pDlg->OnInitDialog();
        // OnInitDialog may already have destroyed or detached the window.
        if (::IsWindow(hWnd) && pDlg->m_hWnd == hWnd) CenterNewDialog(pDlg, rcBefore, dwStyleBefore);
        // TRUE lets the system set the first focus; FALSE keeps the focus OnInitDialog chose.
        return bFocus;
    } catch (CException* e) {
        e->Delete();
    } catch (...) {
    }
    // An exception during initialisation ends the dialog with -1, the value DoModal also starts
    // from.
    pDlg->EndDialog(-1);
    return FALSE;
}

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_lpDialogTemplate(nullptr), m_hDialogTemplate(nullptr),
      m_pParentWnd(nullptr), m_bModal(FALSE) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

// Only the pointer is kept, so the name must stay valid until the window is created. It may also
// be a resource ID packed into a pointer; a real name leaves m_nIDHelp at 0.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog() {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog() {
    // The window is destroyed only if the permanent map still ties it to this object.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    return CreateDlg(pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    return CreateDlg(pParentWnd);
}

BOOL CDialog::CreateDlg(CWnd* pParentWnd) {
    // A template in memory takes precedence over a named one.
    if (m_lpDialogTemplate != nullptr) return CreateIndirect(m_lpDialogTemplate, pParentWnd);
    if (m_lpszTemplateName == nullptr) return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
    HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
    LPCDLGTEMPLATE lpTemplate = hTemplate ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
    if (lpTemplate == nullptr) return FALSE;
    return CreateIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    // For a modal dialog PreModal has already chosen the owner, and null then means none.
    if (pParentWnd == nullptr && !m_bModal) pParentWnd = m_pParentWnd;
    HWND hWndParent = pParentWnd->GetSafeHwnd();
    if (hWndParent == nullptr && !m_bModal) {
        // A modeless popup belongs to the main window, as a child needs one.
        CWnd* pMainWnd = AfxGetMainWnd();
        hWndParent = pMainWnd->GetSafeHwnd();
    }
    if (hInst == nullptr) hInst = AfxGetResourceHandle();
    // WM_INITDIALOG arrives before CreateDialogIndirectParam returns, so the object must be tied
    // to the window by the hook, not afterwards.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, hWndParent, AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        // Creation can fail after the hook attached the handle, which would then be stale.
        if (m_hWnd != nullptr) Detach();
        return FALSE;
    }
    return TRUE;
}

HWND AfxModalOwner(CWnd* pParentWnd) {
    HWND hWnd = pParentWnd->GetSafeHwnd();
    if (hWnd == nullptr) {
        CWnd* pMainWnd = AfxGetMainWnd();
        hWnd = pMainWnd->GetSafeHwnd();
        if (hWnd != nullptr && !::IsWindow(hWnd)) hWnd = nullptr;
    }
    // Owned by the top-level window of the parent.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    if (hWnd != nullptr) {
        // With another dialog already open on the owner, the new one is owned by that dialog,
        // provided it is enabled.
        HWND hPopup = ::GetLastActivePopup(hWnd);
        if (hPopup != nullptr && ::IsWindowEnabled(hPopup)) hWnd = hPopup;
    }
    return hWnd;
}

HWND CDialog::PreModal() { return AfxModalOwner(m_pParentWnd); }

INT_PTR CDialog::DoModal() {
    HWND hWndParent = PreModal();
    // Set only if the owner is disabled here, so an owner that was disabled already is not enabled
    // at the end.
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    m_bModal = TRUE;
    // Result and flag are set before creation because OnInitDialog may call EndDialog; setting
    // them later would lose its result.
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    CWnd* pParentSaved = m_pParentWnd;
    BOOL bCreated = CreateDlg(CWnd::FromHandle(hWndParent));
    m_pParentWnd = pParentSaved;
    if (bCreated && m_hWnd != nullptr) {
        if (ContinueModal()) {
            // Visible before the test seam or the user sees it.
            if (!(GetStyle() & WS_VISIBLE)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
            }
            AfxCallModalDialogHook(this);
            // Tested again because the hook may have ended the dialog.
            if (ContinueModal() && m_hWnd != nullptr) {
                DWORD dwFlags = 0;
                if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
        }
        if (m_hWnd != nullptr)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    // The owner is enabled before the dialog is destroyed. Windows cannot activate a disabled
    // window and would otherwise bring some other window to the front.
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

// For a modal dialog this only stops the loop; DoModal then hides and destroys the window.
void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) {
        EndModalLoop(nResult);
    } else {
        m_nModalResult = nResult;
    }
    if (m_hWnd != nullptr && !m_bModal) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    // This first pass also attaches the controls bound with DDX_Control.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // On bad input the dialog stays open, with the prompt already shown.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// Ends without UpdateData, so edits still in the controls do not reach the variables.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) { return PreTranslateInput(pMsg); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The dialog's own handlers come first. IDs from 0xF000 up, and codes other than commands and
    // their updates, go no further.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    // Commands a dialog does not handle go to its thread (the application).
    if ((nCode != CN_COMMAND && nCode != (int)CN_UPDATE_COMMAND_UI) || nID >= 0xF000) return FALSE;
    CWinThread* pThread = AfxGetThread();
    return pThread != nullptr && pThread->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
