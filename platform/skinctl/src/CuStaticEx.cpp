#include "skinctl/CuStaticEx.h"

#include "skinctl/CuFont.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CuStaticEx, CStatic)

CuStaticEx::CuStaticEx() : m_rcPart() {}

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

void CuStaticEx::Paint(HDC dc) { m_face.PaintWindow(m_hWnd, dc, m_rcPart, false); }

LRESULT CuStaticEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_face.IsLoaded()) {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC dc = ::BeginPaint(m_hWnd, &ps);
            Paint(dc);
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        if (message == WM_ERASEBKGND) return TRUE;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
