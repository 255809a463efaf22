/*
 * Takes over the drawing of a static control. The window procedure answers the erase, paint and
 * print messages itself, and both drawing messages end in Paint, which reads the window text
 * afresh each time, so no copy of it is kept. Other messages go on to the base class.
 */
#include "DescriptionStatic.h"
#include "skinctl/CuFont.h"

#include <string>

IMPLEMENT_DYNAMIC(CDescriptionStatic, CStatic)

CDescriptionStatic::CDescriptionStatic() {}

RECT CDescriptionStatic::TextRect(const RECT& client)
{
    RECT rc = client;
    InflateRect(&rc, -4, 0);
    rc.top += 2;
    return rc;
}

void CDescriptionStatic::Paint(HDC dc)
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    FillRect(dc, &client, (HBRUSH)GetStockObject(WHITE_BRUSH));
    int length = ::GetWindowTextLengthA(m_hWnd);
    std::string text(length + 1, '\0');
    ::GetWindowTextA(m_hWnd, &text[0], length + 1);
    // The extra character only made room for the terminating zero GetWindowTextA writes.
    text.resize(length);
    HGDIOBJ oldFont = SelectObject(dc, CuFont::fnGetSharedFont());
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldColor = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT rc = TextRect(client);
    DrawTextA(dc, text.c_str(), length, &rc, DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    // The shared font must not stay selected in a context that belongs to the caller.
    SelectObject(dc, oldFont);
}

LRESULT CDescriptionStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so a separate erase would only add flicker.
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(m_hWnd, &ps);
        Paint(dc);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        // Here the sender supplies the device context, so BeginPaint is not used.
        Paint((HDC)wParam);
        return 0;
    case WM_SETTEXT: {
        // The system's static paints the new text in its own look; repaint
        // ours over it.
        LRESULT result = CStatic::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return result;
    }
    }
    return CStatic::WindowProc(message, wParam, lParam);
}
