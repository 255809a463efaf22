/*
 * Gives a group box the shared font, provided its window already exists.
 */
#include "skinctl/CuGroupBox.h"

#include "skinctl/CuFont.h"

IMPLEMENT_DYNAMIC(CuGroupBox, CButton)

CuGroupBox::CuGroupBox() {}

void CuGroupBox::fnInit(int) {
    if (m_hWnd) ::SendMessage(m_hWnd, WM_SETFONT, (WPARAM)CuFont::fnGetSharedFont(), TRUE);
}
