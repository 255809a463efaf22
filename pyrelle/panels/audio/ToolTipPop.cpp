/*
 * Pops a tool tip on a mouse click, reading its reshow delay first and putting it back afterwards;
 * a missing tip or window is ignored.
 */
#include "ToolTipPop.h"

void gfnPopToolTipOnClick(CuToolTip* tip, const MSG* msg) {
    if (!tip || !tip->m_hWnd || (msg->message != WM_LBUTTONDOWN && msg->message != WM_LBUTTONUP)) return;
    tip->m_bRefreshing = tip->m_bHideTip = TRUE;
    const int delay = (int)tip->SendMessage(TTM_GETDELAYTIME, TTDT_RESHOW);
    tip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, 1);
    tip->SendMessage(TTM_ACTIVATE, TRUE);
    tip->SendMessage(TTM_POP);
    tip->SendMessage(TTM_SETDELAYTIME, TTDT_RESHOW, delay);
    tip->m_bRefreshing = tip->m_bHideTip = FALSE;
}
