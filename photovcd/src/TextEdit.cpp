/*
 * Reports edits to the parent by posting instead of sending, so the parent acts after the edit has
 * finished the change. A flag, off until the first quiet text, decides whether a change is
 * reported.
 */
#include "TextEdit.h"

BEGIN_MESSAGE_MAP(CTextEdit, CEdit)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
    ON_WM_ENABLE()
END_MESSAGE_MAP()

namespace {
// The code a change is posted with.
const WORD kChangedCode = 1;
}  // namespace

void CTextEdit::SetTextQuiet(LPCSTR lpszText) {
    // EN_CHANGE arrives while SetWindowText runs, so the flag must cover the call.
    m_bNotify = FALSE;
    SetWindowText(lpszText);
    m_bNotify = TRUE;
}

CString CTextEdit::GetText() const {
    CString strText;
    GetWindowText(strText);
    return strText;
}

void CTextEdit::OnChange() {
    if (m_bNotify)
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kChangedCode), (LPARAM)m_hWnd);
}

void CTextEdit::OnEnable(BOOL bEnable) {
    Default();
    if (!bEnable || m_nCommandId == 0) return;
    CString strText = GetText();
    // A field of spaces counts as empty.
    strText.Trim();
    if (strText.IsEmpty()) ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, m_nCommandId, 0);
}

BOOL CTextEdit::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        const WPARAM key = pMsg->wParam;
        const BOOL bControl = ::GetKeyState(VK_CONTROL) < 0;
        const BOOL bEditKey = key == VK_BACK || key == VK_INSERT || key == VK_DELETE ||
                              (bControl && (key == 'C' || key == 'V' || key == 'X' || key == 'Z'));
        // An editing key the field does not take falls through to the usual handling.
        if (bEditKey && PreTranslateInput(pMsg)) return TRUE;
    }
    return CEdit::PreTranslateMessage(pMsg);
}
