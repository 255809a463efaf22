/*
 * Sets a combo box's font and row height, and widens its list to the longest entry whenever it
 * drops down. The width is measured in OnChildNotify, so entries added since the last opening are
 * counted.
 */
#include "skinctl/CuComboBoxEx.h"

#include <algorithm>

#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CuComboBoxEx, CComboBox)

CuComboBoxEx::CuComboBoxEx() {}

void CuComboBoxEx::fnInit(int nItemMargin, int) {
    if (!m_hWnd) return;
    HFONT font = CuFont::fnGetSharedFont();
    ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)font, TRUE);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    // A negative margin counts as zero, so a row is never lower than the font.
    int height = tm.tmHeight + std::max(0, nItemMargin);
    // Index -1 sets the selection field and index 0 the rows of the list.
    SetItemHeight(-1, height);
    SetItemHeight(0, height);
}

void CuComboBoxEx::fnFitDroppedWidth() {
    if (!m_hWnd) return;
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    // Starting from the control's own width keeps the list from becoming narrower than the box.
    int width = rc.right - rc.left;
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)::SendMessage(m_hWnd, WM_GETFONT, 0, 0));
    CString text;
    for (int i = 0, n = GetCount(); i < n; ++i) {
        GetLBText(i, text);
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
        width = std::max<int>(width, size.cx + GetSystemMetrics(SM_CXVSCROLL) + 8);
    }
    SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    SetDroppedWidth(width);
}

BOOL CuComboBoxEx::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Fit the list as it opens; the parent still gets the notification.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) fnFitDroppedWidth();
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}
