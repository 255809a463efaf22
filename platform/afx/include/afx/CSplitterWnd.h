#pragma once
// A static splitter: a fixed grid of one row of panes (views) side by side,
// with bars between them that the user drags.  The active pane is the
// frame's active view when it is one of the panes.

#include "afx/CFrameWnd.h"

#include <vector>

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    CSplitterWnd();
    // Only one row is supported; nCols panes side by side.
    BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                      UINT nID = AFX_IDW_PANE_FIRST);
    // The pane at (row, col) made from a view class; `sizeInit.cx` is its
    // first width.
    BOOL CreateView(int row, int col, const CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);
    CWnd* GetPane(int row, int col) const;
    // The active pane and its place; NULL when none of the panes is active.
    CWnd* GetActivePane(int* pRow = NULL, int* pCol = NULL);
    void SetActivePane(int row, int col, CWnd* pWnd = NULL);
    int GetColumnCount() const { return m_nCols; }
    void SetColumnInfo(int col, int cxIdeal, int cxMin);
    void RecalcLayout();
    // The pane id of (row, col).
    static UINT IdFromRowCol(int row, int col) { return AFX_IDW_PANE_FIRST + row * 16 + col; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnPaint();
    // The bar (column to its left) under the point, or -1.
    int HitBar(CPoint point) const;

    int m_nCols;
    std::vector<int> m_widths;
    int m_nTracking;
    enum { kBar = 5 };
    DECLARE_MESSAGE_MAP()
};
