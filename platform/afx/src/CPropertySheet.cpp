// Property sheets over the common controls' sheet.  The sheet is always
// made modeless, so that the library's own modal loop (DoModal) or the
// program's loop runs PreTranslateMessage for it and its pages; a modal
// sheet ends when the common controls leave it without a current page
// (Finish, OK or Cancel).

#include "afx/CPropertySheet.h"
#include "afx/CWinApp.h"
#include "AfxState.h"

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

CPropertySheet::CPropertySheet() { CommonConstruct(nullptr, 0); }

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) {
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption.LoadString(nIDCaption);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) {
    CommonConstruct(pParentWnd, iSelectPage);
    m_strCaption = pszCaption;
}

void CPropertySheet::CommonConstruct(CWnd* pParentWnd, UINT iSelectPage) {
    memset(&m_psh, 0, sizeof(m_psh));
    m_psh.dwSize = sizeof(m_psh);
    m_psh.dwFlags = PSH_DEFAULT;
    m_psh.nStartPage = iSelectPage;
    m_pParentWnd = pParentWnd;
    m_bModeless = FALSE;
    // The value -1 stands for "keep the style the common controls chose"; WindowProc tests for it.
    m_dwCreateStyle = (DWORD)-1;
    m_dwCreateExStyle = 0;
}

CPropertySheet::~CPropertySheet() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

// The sheet keeps just the pointer, so the page must outlive the sheet's window or be removed
// first. Before the window exists the page waits for BuildAndCreate; a live sheet gets it at once.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    m_pages.Add(pPage);
    pPage->m_pSheet = this;
    if (m_hWnd != nullptr && pPage->PreparePage((m_psh.dwFlags & PSH_HASHELP) != 0)) {
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPage(&pPage->m_psp);
        if (hPage != nullptr) ::SendMessage(m_hWnd, PSM_ADDPAGE, 0, (LPARAM)hPage);
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage) {
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0) RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return;
    if (m_hWnd != nullptr) ::SendMessage(m_hWnd, PSM_REMOVEPAGE, nPage, 0);
    // The back pointer is cleared before RemoveAt, after which nPage would name the following
    // page.
    GetPage(nPage)->m_pSheet = nullptr;
    m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const { return (int)m_pages.GetSize(); }

CPropertyPage* CPropertySheet::GetPage(int nPage) const {
    if (nPage < 0 || nPage >= GetPageCount()) return nullptr;
    return static_cast<CPropertyPage*>(m_pages[nPage]);
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const {
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i) == pPage) return i;
    return -1;
}

// Without a window this is the planned start page, or null if that index is out of range. With
// one, the current page is found by its window handle, and null can also mean that the sheet has
// ended.
CPropertyPage* CPropertySheet::GetActivePage() const {
    if (m_hWnd == nullptr) return GetPage((int)m_psh.nStartPage);
    HWND hPage = (HWND)::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
    if (hPage == nullptr) return nullptr;
    for (int i = 0; i < GetPageCount(); ++i)
        if (GetPage(i)->m_hWnd == hPage) return GetPage(i);
    return nullptr;
}

int CPropertySheet::GetActiveIndex() const {
    if (m_hWnd == nullptr) return (int)m_psh.nStartPage;
    return GetPageIndex(GetActivePage());
}

// Without a window the index is only noted as the start page for BuildAndCreate. The overload
// below passes -1 for a page that is not in the sheet, which the range check refuses.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount()) return FALSE;
    if (m_hWnd == nullptr) {
        m_psh.nStartPage = nPage;
        return TRUE;
    }
    return (BOOL)::SendMessage(m_hWnd, PSM_SETCURSEL, nPage, 0);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle) {
    m_strCaption = lpszText;
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != nullptr) ::SendMessage(m_hWnd, PSM_SETTITLE, nStyle, (LPARAM)lpszText);
}

// Must come before the sheet is created, because BuildAndCreate hands the flags over only then.
void CPropertySheet::SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }

void CPropertySheet::SetWizardButtons(DWORD dwFlags) {
    if (m_hWnd != nullptr) ::SendMessage(m_hWnd, PSM_SETWIZBUTTONS, 0, dwFlags);
}

void CPropertySheet::SetFinishText(LPCTSTR lpszText) {
    if (m_hWnd != nullptr) ::SendMessage(m_hWnd, PSM_SETFINISHTEXT, 0, (LPARAM)lpszText);
}

void CPropertySheet::PressButton(int nButton) {
    if (m_hWnd != nullptr) ::SendMessage(m_hWnd, PSM_PRESSBUTTON, nButton, 0);
}

void CPropertySheet::EndDialog(int nEndID) {
    m_nModalResult = nEndID;
    // In a modal sheet only the loop is told to end, and DoModal destroys the window afterwards; a
    // modeless sheet is destroyed here.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nEndID);
    else if (m_hWnd != nullptr)
        DestroyWindow();
}

// Makes a handle for each page, then the sheet itself. The styles are stored before the
// PropertySheet call because WindowProc applies them at WM_INITDIALOG, which arrives while that
// call still runs. Success also requires that the creation hook tied the new window to this
// object.
BOOL CPropertySheet::BuildAndCreate(HWND hWndOwner, DWORD dwStyle, DWORD dwExStyle) {
    const int nPages = GetPageCount();
    if (nPages == 0) return FALSE;
    HPROPSHEETPAGE* phPages = new HPROPSHEETPAGE[nPages];
    BOOL bPages = TRUE;
    for (int i = 0; i < nPages; ++i) {
        CPropertyPage* pPage = GetPage(i);
        phPages[i] = pPage->PreparePage((m_psh.dwFlags & PSH_HASHELP) != 0) ? ::CreatePropertySheetPage(&pPage->m_psp)
                                                                           : nullptr;
        // One failed page gives up the whole sheet, yet the loop runs on so that every slot of
        // phPages is set when the cleanup reads it.
        if (phPages[i] == nullptr) bPages = FALSE;
    }
    HWND hWnd = nullptr;
    if (bPages) {
        // Works on a copy, so m_psh keeps the program's settings for another run.
        // PSH_PROPSHEETPAGE is cleared because phpage holds handles, not structures, and
        // PSH_USECALLBACK because no callback is given. PSH_MODELESS makes PropertySheet return
        // the window handle instead of waiting for the end.
        PROPSHEETHEADER psh = m_psh;
        psh.dwSize = sizeof(psh);
        psh.dwFlags = (psh.dwFlags & ~(PSH_PROPSHEETPAGE | PSH_USECALLBACK)) | PSH_MODELESS;
        psh.hwndParent = hWndOwner;
        psh.hInstance = AfxGetResourceHandle();
        psh.pszCaption = m_strCaption;
        psh.nPages = nPages;
        psh.phpage = phPages;
        // A start page past the end falls back to the first: with 3 pages, a start of 5 becomes 0.
        if (psh.nStartPage >= (UINT)nPages) psh.nStartPage = 0;
        m_dwCreateStyle = dwStyle;
        m_dwCreateExStyle = dwExStyle;
        AfxHookWindowCreate(this);
        hWnd = (HWND)::PropertySheet(&psh);
        AfxUnhookWindowCreate();
    }
    if (hWnd == nullptr || hWnd == (HWND)-1) {
        // Pages the sheet did not take are still ours to free.
        for (int i = 0; i < nPages; ++i)
            if (phPages[i] != nullptr && hWnd == nullptr) ::DestroyPropertySheetPage(phPages[i]);
        delete[] phPages;
        if (m_hWnd != nullptr) Detach();
        return FALSE;
    }
    delete[] phPages;
    return m_hWnd == hWnd;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle) {
    if (pParentWnd == nullptr) pParentWnd = m_pParentWnd;
    m_bModeless = TRUE;
    if (!BuildAndCreate(pParentWnd->GetSafeHwnd(), dwStyle, dwExStyle)) return FALSE;
    ShowWindow(SW_SHOW);
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    HWND hWndOwner = AfxModalOwner(m_pParentWnd);
    BOOL bEnableOwner = FALSE;
    // Only an owner that was enabled is disabled and later enabled again, so one that was already
    // disabled stays so.
    if (hWndOwner != nullptr && ::IsWindowEnabled(hWndOwner)) {
        ::EnableWindow(hWndOwner, FALSE);
        bEnableOwner = TRUE;
    }
    m_bModeless = FALSE;
    m_nModalResult = IDCANCEL;
    // Set before creation, so that an EndDialog during WM_INITDIALOG goes to EndModalLoop rather
    // than destroying a window still being made.
    m_nFlags |= WF_CONTINUEMODAL;
    if (!BuildAndCreate(hWndOwner, (DWORD)-1, 0)) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
        return -1;
    }
    if (!(GetStyle() & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
    if (ContinueModal()) RunModalLoop(0);
    m_nFlags &= ~(WF_CONTINUEMODAL | WF_MODALLOOP);
    if (m_hWnd != nullptr)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // The owner is enabled before the sheet is destroyed; while disabled it could not be
    // activated, and Windows might bring another program's window forward.
    if (bEnableOwner) ::EnableWindow(hWndOwner, TRUE);
    if (hWndOwner != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndOwner);
    if (m_hWnd != nullptr) DestroyWindow();
    return m_nModalResult;
}

BOOL CPropertySheet::ContinueModal() {
    // A modeless sheet that was closed keeps its window but has no current page; this turns that
    // state into the end of the modal loop.
    if (m_hWnd != nullptr && ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) return FALSE;
    return CWnd::ContinueModal();
}

BOOL CPropertySheet::OnInitDialog() { return (BOOL)Default(); }

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg) {
    // The library's own translation goes first, then the sheet's dialog keys. TRUE means the
    // message was handled and must not be dispatched again.
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    return (BOOL)::SendMessage(m_hWnd, PSM_ISDIALOGMESSAGE, 0, (LPARAM)pMsg);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // The common controls do their setup first, and the styles are then laid over the result:
        // the style is replaced outright, while the extended style only gains bits.
        BOOL bResult = OnInitDialog();
        if (m_dwCreateStyle != (DWORD)-1) ::SetWindowLong(m_hWnd, GWL_STYLE, (LONG)m_dwCreateStyle);
        if (m_dwCreateExStyle != 0)
            ::SetWindowLong(m_hWnd, GWL_EXSTYLE, ::GetWindowLong(m_hWnd, GWL_EXSTYLE) | (LONG)m_dwCreateExStyle);
        return bResult;
    }
    // A sheet that ended (Finish, OK or Cancel) takes no further button:
    // closing it from the system menu also posts it a Cancel, which would
    // ask and reset its page a second time.
    if (message == WM_COMMAND && lParam != 0 && ::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0) == 0) return 0;
    return CWnd::WindowProc(message, wParam, lParam);
}

void CPropertySheet::PostNcDestroy() {
    for (int i = 0; i < GetPageCount(); ++i) {
        // The pages' windows went with the sheet.
        CPropertyPage* pPage = GetPage(i);
        // Detaching drops the dead handle, so the page object can take a new window when a sheet
        // shows it again.
        if (pPage->m_hWnd != nullptr && !::IsWindow(pPage->m_hWnd)) pPage->Detach();
    }
    CWnd::PostNcDestroy();
}
