#pragma once
// Pyrelle's view, so far with what start-up needs: it fills the frame's
// client area.

#include "afx/Afx.h"

class CKVSView : public CView {
    DECLARE_DYNCREATE(CKVSView)
public:
    CKVSView();
    ~CKVSView() override;

    void OnDraw(CDC* pDC) override;
};
