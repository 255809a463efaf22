/*
 * Shows a static control as a skin image, as text with its own colour or the parent's background,
 * or as a plain CStatic. WindowProc picks the mode at each message from the current state, and a
 * loaded image takes precedence over the text settings. The setters only store values and
 * invalidate, so they may be called before the window exists, while fnSetRealSize needs the
 * window.
 */
#include "skinctl/CuStaticEx.h"

#include "skinctl/CuFont.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CuStaticEx, CStatic)

CuStaticEx::CuStaticEx() : m_rcPart(), m_textColor(0), m_bOwnColor(FALSE), m_bTransparent(FALSE) {}

void CuStaticEx::fnInit(int) {
    if (m_hWnd) ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)CuFont::fnGetSharedFont(), TRUE);
}

BOOL CuStaticEx::fnSetImageFile(LPCTSTR lpszImage, LPCTSTR lpszMask, int x, int y, int cx, int cy, int, int) {
    BOOL loaded = m_face.LoadCell(lpszImage, lpszMask, x, y, cx, cy, &m_rcPart);
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
    return loaded;
}

void CuStaticEx::fnSetRealSize() {
    if (!m_hWnd) return;
    SIZE size = {m_rcPart.right - m_rcPart.left, m_rcPart.bottom - m_rcPart.top};
    // Without an image the caption measured on one line gives the size. An empty result fails the
    // test below and leaves the control as it is.
    if (!m_face.IsLoaded()) {
        char text[512] = "";
        ::GetWindowTextA(m_hWnd, text, sizeof(text));
        RECT rc = {0, 0, 0, 0};
        gfnGetTextRect(m_hWnd, &rc, text, NULL, DT_SINGLELINE | DT_NOPREFIX);
        size.cx = rc.right - rc.left;
        size.cy = rc.bottom - rc.top;
    }
    if (size.cx > 0 && size.cy > 0)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CuStaticEx::fnSetTextColor(COLORREF color) {
    m_textColor = color;
    // A separate flag is needed because colour 0 is black, a valid choice.
    m_bOwnColor = TRUE;
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CuStaticEx::fnSetTransparent(BOOL bTransparent) {
    m_bTransparent = bTransparent;
    if (m_hWnd) ::InvalidateRect(m_hWnd, NULL, TRUE);
}

void CuStaticEx::Paint(HDC dc) { m_face.PaintWindow(m_hWnd, dc, m_rcPart, false); }

void CuStaticEx::PaintText(HDC dc) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HWND parent = ::GetParent(m_hWnd);
    if (m_bTransparent && parent) {
        // The parent's background under the control: the parent paints its
        // ground into this DC, moved to the control's place.
        POINT origin = {0, 0};
        ::MapWindowPoints(m_hWnd, parent, &origin, 1);
        POINT old;
        ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
        ::SendMessage(parent, WM_ERASEBKGND, (WPARAM)dc, 0);
        ::SetViewportOrgEx(dc, old.x, old.y, NULL);
    } else {
        // The parent is asked for a brush as it would be for a system static. A text colour it
        // sets in the DC is replaced further down.
        HBRUSH brush = parent ? (HBRUSH)::SendMessage(parent, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)m_hWnd) : NULL;
        if (!brush || brush == (HBRUSH)::GetStockObject(NULL_BRUSH)) brush = ::GetSysColorBrush(COLOR_BTNFACE);
        ::FillRect(dc, &rc, brush);
    }
    char text[512] = "";
    ::GetWindowTextA(m_hWnd, text, sizeof(text));
    const LONG style = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    UINT format = DT_NOPREFIX | DT_WORDBREAK;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER; break;
    case SS_RIGHT: format |= DT_RIGHT; break;
    // Assigned rather than added, so that word breaking is dropped.
    case SS_LEFTNOWORDWRAP: format = DT_NOPREFIX | DT_SINGLELINE; break;
    default: break;
    }
    // DT_VCENTER works only on single-line text, so word breaking has to go.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    HFONT font = (HFONT)::SendMessage(m_hWnd, WM_GETFONT, 0, 0);
    // A control that was never given a font returns NULL here, and the DC's default font is used.
    HGDIOBJ oldFont = font ? ::SelectObject(dc, font) : NULL;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, m_bOwnColor ? m_textColor : ::GetSysColor(COLOR_WINDOWTEXT));
    // The disabled look overrides even a colour set by fnSetTextColor.
    if (!::IsWindowEnabled(m_hWnd)) ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextA(dc, text, -1, &rc, format);
    if (oldFont) ::SelectObject(dc, oldFont);
}

LRESULT CuStaticEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_face.IsLoaded()) {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            Paint(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        // Paint covers the whole client area, so erasing first would only cause flicker.
        if (message == WM_ERASEBKGND) return TRUE;
    } else if (m_bOwnColor || m_bTransparent) {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            PaintText(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        // PaintText lays its own ground before drawing the text.
        if (message == WM_ERASEBKGND) return TRUE;
        if (message == WM_SETTEXT) {
            // The new text replaces the old one on its ground.
            LRESULT result = CStatic::WindowProc(message, wParam, lParam);
            ::InvalidateRect(m_hWnd, NULL, TRUE);
            return result;
        }
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
