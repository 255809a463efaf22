// Pages of property sheets: the common controls make the page's dialog
// when it is first shown; the page object takes the window as it is made
// (PSPCB_CREATE hooks the creation) and answers the sheet's notifications.

#include "afx/CPropertySheet.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

namespace {
// Called by the common controls as the page's window is about to be made:
// the next window made on this thread is the page's.
UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGE ppsp) {
    // PreparePage stored the page in lParam. The result matters for PSPCB_CREATE, where FALSE
    // would keep the page from being made.
    if (message == PSPCB_CREATE) AfxHookWindowCreate(reinterpret_cast<CPropertyPage*>(ppsp->lParam));
    return TRUE;
}

INT_PTR CALLBACK AfxPropPageDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The page has its window by now, so the hook is taken down before the page's own
    // initialization can make further windows.
    if (message == WM_INITDIALOG) AfxUnhookWindowCreate();
    return AfxDlgProc(hWnd, message, wParam, lParam);
}
}  // namespace

CPropertyPage::CPropertyPage() { CommonConstruct(nullptr, 0); }

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) {
    CommonConstruct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) {
    CommonConstruct(lpszTemplateName, nIDCaption);
}

void CPropertyPage::CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption) {
    m_lpszTemplateName = lpszTemplateName;
    // Only a numeric template can serve as help id; a template named by a string leaves m_nIDHelp
    // untouched.
    if (IS_INTRESOURCE(lpszTemplateName)) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    m_pSheet = nullptr;
    m_bFirstSetActive = TRUE;
    memset(&m_psp, 0, sizeof(m_psp));
    m_psp.dwSize = sizeof(m_psp);
    // The title flag is set only if the string was loaded; otherwise the tab shows the title from
    // the dialog template.
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption)) {
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

CPropertyPage::~CPropertyPage() {}

// Fills m_psp for CreatePropertySheetPage. The sheet calls this for each page before making its
// handle, and FALSE, when no template can be found, keeps the page from being created.
BOOL CPropertyPage::PreparePage(BOOL bHelp) {
    LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
    HINSTANCE hInst = AfxGetResourceHandle();
    // A template in memory goes before a resource. Resource memory needs no unlocking and lasts as
    // long as its module is loaded, so m_psp can keep the bare pointer.
    if (lpTemplate == nullptr) {
        if (m_lpszTemplateName == nullptr) return FALSE;
        hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
        HGLOBAL hTemplate = hResource ? ::LoadResource(hInst, hResource) : nullptr;
        lpTemplate = hTemplate ? (LPCDLGTEMPLATE)::LockResource(hTemplate) : nullptr;
        if (lpTemplate == nullptr) return FALSE;
    }
    m_bFirstSetActive = TRUE;
    m_psp.dwSize = sizeof(m_psp);
    m_psp.dwFlags |= PSP_DLGINDIRECT | PSP_USECALLBACK;
    if (bHelp) m_psp.dwFlags |= PSP_HASHELP;
    m_psp.hInstance = hInst;
    m_psp.pResource = lpTemplate;
    m_psp.pfnDlgProc = AfxPropPageDlgProc;
    m_psp.pfnCallback = AfxPropPageCallback;
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    if (m_psp.dwFlags & PSP_USETITLE) m_psp.pszTitle = m_strCaption;
    return TRUE;
}

// The first activation only clears the flag; later ones load the controls from the members again,
// so values changed meanwhile by another page show up. PreparePage sets the flag anew for each
// creation.
BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE;
    else
        UpdateData(FALSE);
    return TRUE;
}

// Leaving a page stores its controls in the members. If that fails, OnNotify turns the FALSE into
// a refusal and the page stays active.
BOOL CPropertyPage::OnKillActive() { return UpdateData(TRUE); }
LRESULT CPropertyPage::OnWizardBack() { return 0; }
LRESULT CPropertyPage::OnWizardNext() { return 0; }
BOOL CPropertyPage::OnWizardFinish() { return TRUE; }
BOOL CPropertyPage::OnApply() { return TRUE; }
void CPropertyPage::OnReset() {}
BOOL CPropertyPage::OnQueryCancel() { return TRUE; }
void CPropertyPage::OnOK() {}
void CPropertyPage::OnCancel() {}
// Skips CDialog on the way to CWnd, as the sheet handles dialog keys for its pages with
// PSM_ISDIALOGMESSAGE.
BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

void CPropertyPage::SetModified(BOOL bChanged) {
    HWND hSheet = ::GetParent(m_hWnd);
    if (hSheet != nullptr)
        ::SendMessage(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, (WPARAM)m_hWnd, 0);
}

// Sheet codes run downward from PSN_FIRST (-200) to PSN_LAST (-299), which is why the test below
// seems reversed: PSN_APPLY, -202, lies inside. A result is written only for codes handled here;
// others go to CDialog.
BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Only the sheet's own notifications; the page's controls go the usual
    // way.
    if (pNMHDR->hwndFrom != ::GetParent(m_hWnd) || pNMHDR->code > PSN_FIRST || pNMHDR->code < PSN_LAST)
        return CDialog::OnNotify(wParam, lParam, pResult);
    LRESULT lResult = 0;
    switch (pNMHDR->code) {
    case PSN_SETACTIVE: lResult = OnSetActive() ? 0 : -1; break;
    // The sheet reads nonzero as a refusal while the handlers return TRUE to agree, hence the
    // negation here and for PSN_QUERYCANCEL and PSN_WIZFINISH.
    case PSN_KILLACTIVE: lResult = !OnKillActive(); break;
    case PSN_APPLY:
        lResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        // Only the result is recorded. The loop in CPropertySheet::DoModal ends by itself once the
        // sheet has no current page, and DoModal then returns this value.
        if (lResult == PSNRET_NOERROR && m_pSheet != nullptr) m_pSheet->m_nModalResult = IDOK;
        break;
    case PSN_RESET:
        OnReset();
        if (m_pSheet != nullptr) m_pSheet->m_nModalResult = IDCANCEL;
        break;
    case PSN_QUERYCANCEL: lResult = !OnQueryCancel(); break;
    case PSN_WIZBACK: lResult = OnWizardBack(); break;
    case PSN_WIZNEXT: lResult = OnWizardNext(); break;
    case PSN_WIZFINISH:
        lResult = !OnWizardFinish();
        if (lResult == 0 && m_pSheet != nullptr) m_pSheet->m_nModalResult = ID_WIZFINISH;
        break;
    default: return CDialog::OnNotify(wParam, lParam, pResult);
    }
    // Dialog procedures answer notifications through DWLP_MSGRESULT.
    ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, lResult);
    *pResult = lResult;
    return TRUE;
}
