/*
 * Gives a check box the shared font and sizes it to its caption on one line.
 */
#include "skinctl/CuCheckBox.h"

#include <algorithm>

#include "skinctl/CuFont.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CuCheckBox, CButton)

CuCheckBox::CuCheckBox() {}

void CuCheckBox::fnInit() {
    if (m_hWnd) ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)CuFont::fnGetSharedFont(), TRUE);
}

void CuCheckBox::fnSetRealSize() {
    if (!m_hWnd) return;
    char text[512] = "";
    ::GetWindowTextA(m_hWnd, text, sizeof(text));
    RECT rc = {0, 0, 0, 0};
    gfnGetTextRect(m_hWnd, &rc, text, NULL, DT_SINGLELINE);
    // A caption 50 wide and 13 high gives 13 + 6 + 50 + 2 = 71 across and max(15, 15) = 15 down.
    const int box = 13, gap = 6;
    int cx = box + gap + (rc.right - rc.left) + 2;
    int cy = std::max<int>(box + 2, rc.bottom - rc.top + 2);
    ::SetWindowPos(m_hWnd, NULL, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
