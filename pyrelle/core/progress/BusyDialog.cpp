/*
 * Shows a modeless busy window that a worker updates through ShowText and ends through Close,
 * while the Cancel button just sets a flag that ShowText hands back. Close is sent to the window's
 * own thread, where destroying the window also deletes the object, so the pointer is dead once
 * Close returns.
 */
#include "BusyDialog.h"

#include "ProgressDialog.h"
#include "progress_ids.h"

namespace {
// Close from a worker: windows are destroyed by the thread that made them.
const UINT kCloseOnOwnThread = WM_APP + 0x103;
}  // namespace

BEGIN_MESSAGE_MAP(CBusyDlg, CDialog)
    ON_BN_CLICKED(IDC_BUSY_CANCEL, OnCancelButton)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CBusyDlg::CBusyDlg(CWnd* pParent, BOOL enableMessage)
    : CDialog(IDD, pParent), m_bCancel(FALSE), m_bEnableMessage(enableMessage) {}

BOOL CBusyDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

BOOL CBusyDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (HWND text = ::GetDlgItem(m_hWnd, IDC_BUSY_TEXT)) ::EnableWindow(text, m_bEnableMessage);
    return TRUE;
}

HRESULT CBusyDlg::ShowText(const char* text, BOOL* cancel) {
    // Filled in before the text is checked, so even a call that fails with E_INVALIDARG reports
    // the cancel request.
    if (cancel) *cancel = m_bCancel;
    if (!text) return E_INVALIDARG;
    if (!::IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_SHOW);
    ::SetDlgItemTextA(m_hWnd, IDC_BUSY_TEXT, text);
    return S_OK;
}

HRESULT CBusyDlg::Close() {
    ::SendMessage(m_hWnd, kCloseOnOwnThread, 0, 0);
    // The object is already deleted here, so no member may be touched.
    return 0;
}

LRESULT CBusyDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Hiding first lets OnShowWindow enable and focus the parent before the window is destroyed.
    if (message == kCloseOnOwnThread) {
        ::ShowWindow(m_hWnd, SW_HIDE);
        DestroyWindow();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

void CBusyDlg::PostNcDestroy() { delete this; }

void CBusyDlg::OnCancelButton() {
    HWND button = ::GetDlgItem(m_hWnd, IDC_BUSY_CANCEL);
    if (button && ::IsWindowEnabled(button)) m_bCancel = TRUE;
}

void CBusyDlg::OnShowWindow(BOOL bShow, UINT) {
    Default();
    gfnSwapEnabledWithParent(m_hWnd, bShow);
}
