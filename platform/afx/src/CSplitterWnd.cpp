/*
 * Lays out one row of up to 16 panes side by side and lets the user drag the bars between them.
 * CreateStatic fixes the column count, then CreateView fills each column with a child window whose
 * control ID encodes its place. Column widths are kept in m_widths, and RecalcLayout turns them
 * into window positions after a resize, a drag or a new pane. A drag runs from button down through
 * mouse moves to button up, with m_nTracking holding the bar's index, or -1 when idle.
 */
#include "afx/Afx.h"
#include "afx/CSplitterWnd.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_PAINT()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd() : m_nCols(0), m_nTracking(-1) {}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    if (!pParentWnd || nRows != 1 || nCols < 1 || nCols > 16) return FALSE;
    // The count and widths are set before CreateEx because creating the window can already send
    // WM_SIZE, which runs RecalcLayout.
    m_nCols = nCols;
    m_widths.assign(nCols, 100);
    CRect rect;
    pParentWnd->GetClientRect(&rect);
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    return CreateEx(0, cls, NULL, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext) {
    // A column that already has a pane is refused, since GetPane finds panes by control ID and two
    // children would share one.
    if (row != 0 || col < 0 || col >= m_nCols || !pViewClass || GetPane(row, col)) return FALSE;
    CObject* object = pViewClass->CreateObject();
    if (!object || !object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return FALSE;
    }
    CWnd* pane = static_cast<CWnd*>(object);
    m_widths[col] = sizeInit.cx;
    CCreateContext context;
    if (!pContext) pContext = &context;
    // A pane that cannot be made deletes itself.
    if (!pane->Create(NULL, NULL, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, sizeInit.cx, sizeInit.cy), this,
                      IdFromRowCol(row, col), pContext))
        return FALSE;
    RecalcLayout();
    return TRUE;
}

CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (!m_hWnd) return NULL;
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IdFromRowCol(row, col)));
}

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CFrameWnd* frame = GetParentFrame();
    CWnd* active = frame ? (CWnd*)frame->GetActiveView() : NULL;
    // Only direct panes are compared. If the active view is none of them the result is NULL, and
    // pRow and pCol keep their old values.
    for (int c = 0; c < m_nCols; ++c)
        if (active && GetPane(0, c) == active) {
            if (pRow) *pRow = 0;
            if (pCol) *pCol = c;
            return active;
        }
    return NULL;
}

void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    // An explicit pWnd takes precedence over row and col.
    CWnd* pane = pWnd ? pWnd : GetPane(row, col);
    if (!pane) return;
    CFrameWnd* frame = GetParentFrame();
    if (frame && pane->IsKindOf(RUNTIME_CLASS(CView))) frame->SetActiveView(static_cast<CView*>(pane));
    else pane->SetFocus();
}

// This only stores the width. The panes move at the next RecalcLayout.
void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int) {
    if (col >= 0 && col < m_nCols) m_widths[col] = cxIdeal;
}

void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    int x = 0;
    for (int c = 0; c < m_nCols; ++c) {
        // The last pane takes what is left.
        int w = c == m_nCols - 1 ? client.Width() - x : m_widths[c];
        if (w < 0) w = 0;
        // Columns without a pane yet still take up their width, so later panes keep their places.
        if (CWnd* pane = GetPane(0, c)) pane->MoveWindow(x, 0, w, client.Height(), TRUE);
        x += w + kBar;
    }
    Invalidate();
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

int CSplitterWnd::HitBar(CPoint point) const {
    int x = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        x += m_widths[c];
        // The range is half open. With a first width of 100, bar 0 covers x from 100 up to but not
        // including 100 + kBar.
        if (point.x >= x && point.x < x + kBar) return c;
        x += kBar;
    }
    return -1;
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint point) {
    m_nTracking = HitBar(point);
    // Capture keeps mouse messages coming here while the pointer is over a pane or outside the
    // window.
    if (m_nTracking >= 0) SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint point) {
    if (m_nTracking < 0) return;
    int left = 0;
    for (int c = 0; c < m_nTracking; ++c) left += m_widths[c] + kBar;
    CRect client;
    GetClientRect(&client);
    // The dragged pane's width is the pointer's distance from its left edge. With left at 0 and a
    // client width of 500, the result is held between 20 and 480.
    int w = point.x - left;
    if (w < 20) w = 20;
    if (w > client.Width() - left - 20) w = client.Width() - left - 20;
    m_widths[m_nTracking] = w;
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint) {
    if (m_nTracking >= 0) ::ReleaseCapture();
    m_nTracking = -1;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    POINT pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    // Child windows pass WM_SETCURSOR up to their parent, so the pWnd test leaves the cursor over
    // a pane to the base handling.
    if (pWnd == this && HitBar(CPoint(pt.x, pt.y)) >= 0) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
        return TRUE;
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// WS_CLIPCHILDREN, added in CreateStatic, keeps this fill off the panes, so it colours just the
// bars and uncovered areas.
void CSplitterWnd::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    ::EndPaint(m_hWnd, &ps);
}
