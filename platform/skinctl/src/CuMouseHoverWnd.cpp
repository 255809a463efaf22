/*
 * Turns mouse messages into OnPointerOver and OnPointerLeave calls once fnStartEvent has been
 * called. OnPointerOver runs on each move, not just on entry.
 */
#include "skinctl/CuMouseHoverWnd.h"

IMPLEMENT_DYNAMIC(CuMouseHoverWnd, CWnd)

CuMouseHoverWnd::CuMouseHoverWnd() : m_ptMouse(0, 0), m_bTracking(FALSE), m_bOver(FALSE) {}

void CuMouseHoverWnd::fnStartEvent() { m_bTracking = TRUE; }

void CuMouseHoverWnd::OnPointerOver() {}
void CuMouseHoverWnd::OnPointerLeave() {}

LRESULT CuMouseHoverWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_bTracking && message == WM_MOUSEMOVE) {
        // The casts to short keep the sign, as client coordinates can be negative while the mouse
        // is captured.
        m_ptMouse = CPoint((short)LOWORD(lParam), (short)HIWORD(lParam));
        if (!m_bOver) {
            m_bOver = TRUE;
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
        }
        OnPointerOver();
    } else if (m_bTracking && message == WM_MOUSELEAVE) {
        m_bOver = FALSE;
        OnPointerLeave();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
