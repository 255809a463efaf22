#include "skinctl/CuSpinEx.h"

IMPLEMENT_DYNAMIC(CuSpinEx, CSpinButtonCtrl)

CuSpinEx::CuSpinEx() {}

void CuSpinEx::fnInit() {
    // Setting the buddy again makes an attached spin take its place beside it.
    HWND buddy = m_hWnd ? (HWND)::SendMessage(m_hWnd, UDM_GETBUDDY, 0, 0) : NULL;
    if (buddy) ::SendMessage(m_hWnd, UDM_SETBUDDY, (WPARAM)buddy, 0);
}
