#include "skinctl/CCuProgBar.h"

IMPLEMENT_DYNAMIC(CCuProgBar, CProgressCtrl)

CCuProgBar::CCuProgBar() {}

void CCuProgBar::fnInit() {
    if (!m_hWnd) return;
    SetRange32(0, 100);
    SetPos(0);
}
