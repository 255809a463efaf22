/*
 * Creates a tooltip window and registers child windows as its tools, with text from a string
 * resource or asked for when needed. The fnAddTool overloads all end in AddWindowTool, which
 * refuses a null tip, so fnCreate has to come first. WindowProc uses two flags to drop relayed
 * mouse events or keep the tip from showing.
 */
#include "skinctl/CuToolTip.h"

IMPLEMENT_DYNAMIC(CuToolTip, CToolTipCtrl)

namespace {
// Tools are child windows identified by handle, subclassed by the tip so
// that it sees their mouse messages without relaying.
BOOL AddWindowTool(HWND tip, HWND owner, HWND tool, HINSTANCE module, LPSTR text) {
    if (!tip || !tool) return FALSE;
    TOOLINFOA ti = {};
    // The V2 size leaves out the last field, which older common controls do not accept.
    ti.cbSize = TTTOOLINFOA_V2_SIZE;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // This window receives the tip's notifications, including requests for text.
    ti.hwnd = owner ? owner : tool;
    ti.uId = (UINT_PTR)tool;
    ti.hinst = module;
    ti.lpszText = text;
    return (BOOL)SendMessageA(tip, TTM_ADDTOOLA, 0, (LPARAM)&ti);
}
}  // namespace

CuToolTip::CuToolTip() : m_bRefreshing(FALSE), m_bHideTip(FALSE) {}

BOOL CuToolTip::fnCreate(CWnd* pParent) {
    if (!Create(pParent, TTS_ALWAYSTIP)) return FALSE;
    // Setting a maximum width also lets long text wrap onto several lines.
    SetMaxTipWidth(400);
    Activate(TRUE);
    return TRUE;
}

BOOL CuToolTip::fnAddTool(HWND hTool, HINSTANCE hModule, UINT nIDString) {
    HWND parent = hTool ? ::GetParent(hTool) : NULL;
    return AddWindowTool(m_hWnd, parent, hTool, hModule, MAKEINTRESOURCEA(nIDString));
}

BOOL CuToolTip::fnAddTool(CWnd* pTool, HINSTANCE hModule, UINT nIDString) {
    return fnAddTool(pTool ? pTool->m_hWnd : NULL, hModule, nIDString);
}

BOOL CuToolTip::fnAddTool(HWND hParent, HWND hChild) {
    return AddWindowTool(m_hWnd, hParent, hChild, NULL, LPSTR_TEXTCALLBACKA);
}

BOOL CuToolTip::fnAddTool(CWnd* pParent, CWnd* pChild) {
    return fnAddTool(pParent ? pParent->m_hWnd : NULL, pChild ? pChild->m_hWnd : NULL);
}

LRESULT CuToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTM_RELAYEVENT && m_bRefreshing) return 0;
    // Clearing the flag stops the window from being shown, while moves and size changes still go
    // through.
    if (message == WM_WINDOWPOSCHANGING && m_bHideTip)
        reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
    return CToolTipCtrl::WindowProc(message, wParam, lParam);
}
