/*
 * The abstract base of windows that show a document: a derived class must supply OnDraw, and may
 * keep or override the other virtual members.
 */
#pragma once
// Views: child windows of a frame that show a document.

#include "afx/CFrameWnd.h"
#include "afx/CDocument.h"

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    // Empty here, so an override has no base work to pass on.
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);

    // CDocument is a friend and can set this pointer itself; unrelated classes read it through
    // GetDocument.
    CDocument* m_pDocument;
    DECLARE_MESSAGE_MAP()
    friend class CDocument;
};
