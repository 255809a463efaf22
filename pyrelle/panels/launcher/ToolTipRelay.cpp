/*
 * Filters window messages for one tool tip: mouse moves are relayed, while both press and release
 * of the left button force an update.
 */
#include "ToolTipRelay.h"

#include "skinctl/SkinCtl.h"

void gfnRelayToolTipMessage(CuToolTip* pToolTip, MSG* pMsg) {
    if (!pToolTip || !pToolTip->m_hWnd || !pMsg) return;
    if (pMsg->message == WM_MOUSEMOVE) gfnToolTipRelayEvent(pToolTip->m_hWnd, pMsg);
    if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
        pToolTip->m_bRefreshing = TRUE;
        pToolTip->m_bHideTip = TRUE;
        // The current reshow delay is kept here so it can be put back after Update.
        const int delay = pToolTip->GetDelayTime(TTDT_RESHOW);
        pToolTip->SetDelayTime(TTDT_RESHOW, 1);
        pToolTip->Activate(TRUE);
        pToolTip->Update();
        pToolTip->SetDelayTime(TTDT_RESHOW, delay);
        pToolTip->m_bRefreshing = FALSE;
        pToolTip->m_bHideTip = FALSE;
    }
}
