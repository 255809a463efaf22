#pragma once
// A view that is a list-view control: the control paints itself, and
// GetListCtrl gives its operations.

#include "afx/CListCtrl.h"
#include "afx/CView.h"

class CListView : public CView {
    DECLARE_DYNCREATE(CListView)
public:
    CListView();
    CListCtrl& GetListCtrl() const { return *reinterpret_cast<CListCtrl*>(const_cast<CListView*>(this)); }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
