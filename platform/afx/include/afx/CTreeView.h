#pragma once
// A view that is a tree-view control: the control paints itself, and
// GetTreeCtrl gives its operations.

#include "afx/CTreeCtrl.h"
#include "afx/CView.h"

class CTreeView : public CView {
    DECLARE_DYNCREATE(CTreeView)
public:
    CTreeView();
    CTreeCtrl& GetTreeCtrl() const { return *reinterpret_cast<CTreeCtrl*>(const_cast<CTreeView*>(this)); }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {}

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
