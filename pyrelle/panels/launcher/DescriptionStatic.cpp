/*
 * Paints the whole control itself: a white background, then the text inside a small margin.
 */
#include "DescriptionStatic.h"

#include "skinctl/CuFont.h"

BEGIN_MESSAGE_MAP(CDescriptionStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CDescriptionStatic::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(dc, &rc, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    ::SetBkMode(dc, TRANSPARENT);
    // Without a kit font the DC keeps its default one, and old stays null so that nothing is
    // selected back.
    HGDIOBJ old = CuFont::m_hFont ? ::SelectObject(dc, CuFont::m_hFont) : nullptr;
    ::InflateRect(&rc, -4, -2);
    ::DrawTextA(dc, m_strText, -1, &rc, DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    if (old) ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}
