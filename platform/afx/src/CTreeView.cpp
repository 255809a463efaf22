/*
 * Makes a view of the system tree control: the window class is named before CView can supply its
 * own, and painting is left to the control.
 */
#include "afx/Afx.h"
#include "afx/CTreeView.h"

IMPLEMENT_DYNCREATE(CTreeView, CView)

BEGIN_MESSAGE_MAP(CTreeView, CView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CTreeView::CTreeView() {}

BOOL CTreeView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = WC_TREEVIEW;
    return CView::PreCreateWindow(cs);
}

void CTreeView::OnPaint() { Default(); }
