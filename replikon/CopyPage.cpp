#include "CopyPage.h"
#include "CopyFrameDlg.h"
#include "copypage_ids.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CCopyPage, CDialog)

BEGIN_MESSAGE_MAP(CCopyPage, CDialog)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCopyPage::CCopyPage()
    : CDialog(IDD_COPY_PAGE), m_pOwner(nullptr), m_nOwnTarget(-1), m_nOwnSource(-1) {}

CCopyPage::~CCopyPage()
{
}

BOOL CCopyPage::Create(CWnd* pOwner)
{
    m_pOwner = pOwner;
    return CDialog::Create(IDD_COPY_PAGE, pOwner);
}

BOOL CCopyPage::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_description.SubclassDlgItem(IDC_COPY_DESCRIPTION, this)) {
        CString text;
        text.LoadString(IDS_COPY_DESCRIPTION);
        m_description.SetWindowText(text);
    }
    CCopyFrameDlg* owner = DYNAMIC_DOWNCAST(CCopyFrameDlg, m_pOwner);
    if (owner)
        m_choices.Attach(this, CCopyChoices::kPage, &owner->m_nTargetDrive, &owner->m_nSourceDrive);
    else
        m_choices.Attach(this, CCopyChoices::kPage, &m_nOwnTarget, &m_nOwnSource);
    m_choices.Init();
    return FALSE;
}

BOOL CCopyPage::PreTranslateMessage(MSG* pMsg)
{
    if (m_choices.m_pHost && m_choices.PreTranslate(pMsg))
        return TRUE;
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F6 && m_pOwner && m_pOwner->PreTranslateMessage(pMsg))
        return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CCopyPage::OnOK()
{
    if (m_pOwner)
        m_pOwner->SendMessage(WM_COMMAND, IDOK, 0);
}

void CCopyPage::OnCancel()
{
    if (m_pOwner)
        m_pOwner->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

void CCopyPage::OnCopy()
{
    m_choices.OnCopy();
}

BOOL CCopyPage::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    if (m_choices.m_pHost && m_choices.OnMessage(message, wParam, lParam, &result)) {
        if (pResult)
            *pResult = result;
        return TRUE;
    }
    return CDialog::OnWndMsg(message, wParam, lParam, pResult);
}

void CCopyPage::DoDataExchange(CDataExchange* pDX)
{
    m_choices.Exchange(pDX);
}

BOOL CCopyPage::OnEraseBkgnd(CDC* pDC)
{
    HBITMAP under = m_pOwner ? gfnGetWindowBkBitmap(m_pOwner->GetSafeHwnd(), m_hWnd) : nullptr;
    if (!under)
        return (BOOL)Default();
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    gfnBitblt(pDC->GetSafeHdc(), 0, 0, rc.right, rc.bottom, under, 0, 0, SRCCOPY);
    return TRUE;
}

