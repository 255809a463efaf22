/*
 * Wraps the system tooltip window: the calls after Create become TTM_ messages to m_hWnd, so the
 * window must exist first. A tool is named by a window plus an optional ID, and FillInToolInfo
 * turns that pair into the key that the add, delete, text and rectangle calls send. Tip text may
 * be a string, a string resource ID or LPSTR_TEXTCALLBACK; for an ID, StringModule finds the
 * module to load it from.
 */
#include "afx/CToolTipCtrl.h"

#include "afx/CWinApp.h"
#include "AfxState.h"

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// The module of the resource chain that holds string nID (strings live in
// bundles of 16).
HINSTANCE StringModule(LPCTSTR lpszId) {
    // String 100 is in block 100 / 16 + 1 = 7, which holds IDs 96 to 111. RT_STRING resources are
    // looked up by block number, not by string ID.
    return AfxFindResourceHandle(MAKEINTRESOURCE(LOWORD((UINT_PTR)lpszId) / 16 + 1), RT_STRING);
}
}  // namespace

CToolTipCtrl::CToolTipCtrl() {}

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // Owned pop-up windows: CreateEx with the parent as owner.
    return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          pParentWnd ? pParentWnd->m_hWnd : NULL, NULL);
}

// With nIDTool 0 the tool is the whole window pWnd: its handle becomes uId and its parent the
// owner. Another ID names an area inside pWnd, which is then the owner itself. The memset leaves
// hinst, lpszText and rect null for callers that do not fill them.
void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    memset(&ti, 0, sizeof(ti));
    // The size the common controls of every version accept.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    HWND hWnd = pWnd ? pWnd->m_hWnd : NULL;
    if (nIDTool == 0) {
        ti.hwnd = ::GetParent(hWnd);
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hWnd;
    } else {
        ti.hwnd = hWnd;
        ti.uId = nIDTool;
    }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (!ti.hwnd) ti.hwnd = pWnd->m_hWnd;  // a top-level window names itself
    // Lets the tooltip subclass the tool's window and see its mouse messages, so these tools need
    // no RelayEvent calls.
    ti.uFlags |= TTF_SUBCLASS;
    // Without a rectangle, an ID tool covers the client area. A whole-window tool needs none,
    // since TTF_IDISHWND makes the control ignore rect.
    if (lpRectTool) ti.rect = *lpRectTool;
    else if (nIDTool != 0) ::GetClientRect(pWnd->m_hWnd, &ti.rect);
    ti.lpszText = (LPTSTR)lpszText;
    if (!IS_INTRESOURCE(lpszText) || lpszText == LPSTR_TEXTCALLBACK) ti.hinst = NULL;
    else ti.hinst = StringModule(lpszText);
    return (BOOL)::SendMessage(m_hWnd, TTM_ADDTOOL, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    return AddTool(pWnd, MAKEINTRESOURCE(nIDText), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ::SendMessage(m_hWnd, TTM_DELTOOL, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = (LPTSTR)lpszText;
    if (IS_INTRESOURCE(lpszText) && lpszText != LPSTR_TEXTCALLBACK) ti.hinst = StringModule(lpszText);
    ::SendMessage(m_hWnd, TTM_UPDATETIPTEXT, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    UpdateTipText(MAKEINTRESOURCE(nIDText), pWnd, nIDTool);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRect) ti.rect = *lpRect;
    ::SendMessage(m_hWnd, TTM_NEWTOOLRECT, 0, (LPARAM)&ti);
}

int CToolTipCtrl::GetToolCount() const { return (int)::SendMessage(m_hWnd, TTM_GETTOOLCOUNT, 0, 0); }

void CToolTipCtrl::GetText(LPTSTR buf, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // Gives an empty string if the control finds no such tool. No length is passed, so the
    // caller's buffer must have room for the whole tip.
    buf[0] = 0;
    ti.lpszText = buf;
    ::SendMessage(m_hWnd, TTM_GETTEXT, 0, (LPARAM)&ti);
}

void CToolTipCtrl::Activate(BOOL bActivate) { ::SendMessage(m_hWnd, TTM_ACTIVATE, bActivate, 0); }
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { ::SendMessage(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
void CToolTipCtrl::Update() { ::SendMessage(m_hWnd, TTM_UPDATE, 0, 0); }
void CToolTipCtrl::Pop() { ::SendMessage(m_hWnd, TTM_POP, 0, 0); }
void CToolTipCtrl::SetDelayTime(UINT nDelay) { ::SendMessage(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, nDelay); }
// Sets the delay picked by a TTDT_ code, in milliseconds. MAKELPARAM keeps the low 16 bits of
// iTime: 70000 would arrive as 4464.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    ::SendMessage(m_hWnd, TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return (int)::SendMessage(m_hWnd, TTM_GETDELAYTIME, dwDuration, 0);
}
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return (int)::SendMessage(m_hWnd, TTM_SETMAXTIPWIDTH, 0, iWidth); }
void CToolTipCtrl::SetTipBkColor(COLORREF clr) { ::SendMessage(m_hWnd, TTM_SETTIPBKCOLOR, clr, 0); }
void CToolTipCtrl::SetTipTextColor(COLORREF clr) { ::SendMessage(m_hWnd, TTM_SETTIPTEXTCOLOR, clr, 0); }
