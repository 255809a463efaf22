/*
 * Draws a push button from one cell of a skin image, with the looks for hover, pressed and
 * disabled taken from the cells below it. fnSetMainBitmapFile loads the image and fixes the first
 * cell; each paint asks fnGetFaceRect for the cell of the current state, and m_face paints it with
 * the window text. WindowProc keeps the hover flag and paints again after messages on which the
 * system button draws itself. Until an image is loaded, messages go straight to CButton.
 */
#include "skinctl/CuButtonEx.h"

#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CuButtonEx, CButton)

namespace {
// The values are multiplied by the cell height, so their order must match the image from top to
// bottom.
enum { kRowNormal, kRowHover, kRowPressed, kRowDisabled };
}

CuButtonEx::CuButtonEx() : m_rcCell(), m_bHover(FALSE) {}

void CuButtonEx::fnInit(int) {
    if (m_hWnd) ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)CuFont::fnGetSharedFont(), FALSE);
}

BOOL CuButtonEx::fnSetMainBitmapFile(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, int) {
    BOOL loaded = m_face.LoadCell(lpszImage, lpszMask, x, y, cx, cy, &m_rcCell);
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
    return loaded;
}

void CuButtonEx::fnSetRealSize() {
    // An empty cell leaves the size alone, so the image has to be set first.
    if (m_hWnd && m_rcCell.right > m_rcCell.left)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, m_rcCell.right - m_rcCell.left, m_rcCell.bottom - m_rcCell.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CuButtonEx::StateRow() const {
    // Disabled wins over pressed, and pressed over hover. A checked button shares the pressed row.
    if (!::IsWindowEnabled(m_hWnd)) return kRowDisabled;
    UINT state = (UINT)::SendMessage(m_hWnd, BM_GETSTATE, 0, 0);
    if ((state & BST_PUSHED) || (state & BST_CHECKED)) return kRowPressed;
    return m_bHover ? kRowHover : kRowNormal;
}

RECT CuButtonEx::fnGetFaceRect() const {
    RECT rc = m_rcCell;
    int cy = rc.bottom - rc.top;
    // A row the image does not have falls back to the normal look.
    int row = StateRow();
    // With a cell 20 high at the top of an image 60 high, pressed (row 2) fits as 20 + 40 <= 60,
    // but disabled (row 3) would need 80 and stays on row 0.
    if (cy > 0 && rc.bottom + row * cy <= m_face.Height()) OffsetRect(&rc, 0, row * cy);
    return rc;
}

void CuButtonEx::Paint(HDC dc) { m_face.PaintWindow(m_hWnd, dc, fnGetFaceRect(), true); }

LRESULT CuButtonEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_face.IsLoaded()) return CButton::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_MOUSEMOVE:
        // Windows drops a TME_LEAVE request once it has sent WM_MOUSELEAVE, so each new entry has
        // to ask again.
        if (!m_bHover) {
            m_bHover = TRUE;
            TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, m_hWnd, 0};
            ::TrackMouseEvent(&tme);
            ::InvalidateRect(m_hWnd, NULL, FALSE);
        }
        break;
    case WM_MOUSELEAVE:
        m_bHover = FALSE;
        ::InvalidateRect(m_hWnd, NULL, FALSE);
        break;
    case BM_SETSTATE:
    case BM_SETCHECK:
    case BM_SETSTYLE:
    case BM_CLICK:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_CAPTURECHANGED:
    case WM_UPDATEUISTATE: {
        // The system button paints itself on these; paint the skin over it.
        // A click may close the window (and delete this object) meanwhile.
        // A paint still pending stays pending: the panel below may not have
        // painted yet, and its background would cover this face.
        HWND hWnd = m_hWnd;
        LRESULT result = CButton::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd)) {
            HDC dc = ::GetDC(hWnd);
            Paint(dc);
            ::ReleaseDC(hWnd, dc);
        }
        return result;
    }
    default:
        break;
    }
    return CButton::WindowProc(message, wParam, lParam);
}
