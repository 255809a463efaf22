#include "CopyPage.h"
#include "copypage_ids.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CCopyPage, CDialog)

BEGIN_MESSAGE_MAP(CCopyPage, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {
// Light text on the skin's dark window colour (the palette's "text, light"
// and "window background").
const COLORREF kSkinText = RGB(0xE8, 0xEE, 0xF5);
const COLORREF kSkinWindow = RGB(0x1E, 0x2A, 0x3A);
}

CCopyPage::CCopyPage() : CDialog(IDD_COPY_PAGE), m_pOwner(nullptr), m_hSkinBrush(CreateSolidBrush(kSkinWindow)) {}

CCopyPage::~CCopyPage()
{
    DeleteObject(m_hSkinBrush);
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
    return TRUE;
}

BOOL CCopyPage::PreTranslateMessage(MSG* pMsg)
{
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
    // The copy road drives the copy engine with the page's choices; the
    // page's lists and the road are not part of this window yet.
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

HBRUSH CCopyPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    // Labels, frames and option buttons stand on the skin's window colour.
    if (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN) {
        pDC->SetBkColor(kSkinWindow);
        pDC->SetTextColor(kSkinText);
        return m_hSkinBrush;
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CCopyPage::OnDeviceChange(UINT, DWORD_PTR)
{
    return TRUE;
}
