#include "KVSView.h"
#include "UIConfig.h"

IMPLEMENT_DYNCREATE(CKVSView, CView)

CKVSView::CKVSView() {}

CKVSView::~CKVSView() {}

void CKVSView::OnDraw(CDC* pDC)
{
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH brush = CreateSolidBrush(theUIConfig.m_crCustomColor);
    ::FillRect(pDC->m_hDC, &rc, brush);
    DeleteObject(brush);
}
