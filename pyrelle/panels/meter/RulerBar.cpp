/*
 * Places the capacity meter in a control bar that follows the frame's width. CreateBar makes the
 * bar window first, because the meter is created as its child, and then turns on the scale and
 * both limits. Later sizing goes through CalcDynamicLayout, which moves the bar and then lays out
 * the meter inside it.
 */
#include "RulerBar.h"
#include "MainFrm.h"

IMPLEMENT_DYNAMIC(CRulerBar, CControlBar)

CRulerBar::CRulerBar() : m_nRequestedWidth(400), m_nRequestedHeight(50) {}

CRulerBar::~CRulerBar() {}

BOOL CRulerBar::CreateBar(CFrameWnd* pFrame) {
    CRect rect;
    ::GetClientRect(pFrame->GetSafeHwnd(), &rect);
    rect.bottom = rect.top + m_meter.GetHeight() + 6;
    if (!CWnd::Create("STATIC", "", WS_CHILD | WS_VISIBLE, rect, pFrame, RULER_BAR_ID)) return FALSE;
    AttachToFrame(pFrame, CBRS_ALIGN_BOTTOM);
    if (!m_meter.Create(METER_SKINNED | METER_SIZE_SCALE | METER_CD, rect.left, rect.top, rect.Width(), this))
        return FALSE;
    m_meter.LoadSkin();
    m_meter.ShowScale(TRUE);
    m_meter.ShowSafeLimit(TRUE);
    m_meter.ShowDangerLimit(TRUE);
    return TRUE;
}

BOOL CRulerBar::PreCreateWindow(CREATESTRUCT& cs) {
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return CControlBar::PreCreateWindow(cs);
}

CSize CRulerBar::CalcDynamicLayout(int nLength, DWORD nMode) {
    // A length counts as height with LM_LENGTHY and as width without it; zero or a negative length
    // keeps the earlier requests.
    if (nLength > 0) {
        if (nMode & LM_LENGTHY) m_nRequestedHeight = nLength;
        else m_nRequestedWidth = nLength;
    }
    int width = m_nRequestedWidth;
    CFrameWnd* frame = GetParentFrame();
    if (frame && frame == CMainFrame::GetMainFrame()) {
        CRect client;
        ::GetClientRect(frame->m_hWnd, &client);
        width = client.Width();
    }
    // The meter and the bar's edge always fit: a smaller requested height
    // would cut the meter's track or scale.
    const int edge = ::GetSystemMetrics(SM_CYEDGE) * 2;
    int height = m_nRequestedHeight;
    if (height < m_meter.GetHeight() + edge) height = m_meter.GetHeight() + 6;
    MoveWindow(0, 0, width, height, TRUE);
    m_meter.Layout(0, 0, width - 8);
    return CSize(width, height);
}

BOOL CRulerBar::PreTranslateMessage(MSG* pMsg) { return CWnd::PreTranslateMessage(pMsg); }

// CControlBar declares this pure virtual, so it must be defined even though the bar has no command
// items to update.
void CRulerBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}
