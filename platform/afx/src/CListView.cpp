/*
 * Turns a view into a list-view common control, which does its own painting through the default
 * handler.
 */
#include "afx/Afx.h"
#include "afx/CListView.h"

IMPLEMENT_DYNCREATE(CListView, CView)

BEGIN_MESSAGE_MAP(CListView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CListView::CListView() {}

BOOL CListView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = WC_LISTVIEW;
    return CView::PreCreateWindow(cs);
}

void CListView::OnPaint() { Default(); }
