/*
 * Hosts one CCopyPage over the frame's page area and owns it through m_pPage. OnInitDialog builds
 * the page once the frame is ready, and the destructor removes it through DestroyPage. Enter and
 * device changes are passed down to the page, and both are ignored while m_pPage is null.
 */
#include "CopyMainDlg.h"
#include "CopyPage.h"
#include "replikon_ids.h"

IMPLEMENT_DYNAMIC(CCopyMainDlg, CCopyFrameDlg)

BEGIN_MESSAGE_MAP(CCopyMainDlg, CCopyFrameDlg)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

CCopyMainDlg::CCopyMainDlg() : CCopyFrameDlg(IDD_REPLIKON_MAIN, IDS_REPLIKON_TITLE), m_pPage(nullptr) {}

CCopyMainDlg::~CCopyMainDlg()
{
    DestroyPage();
}

// Destroys the window before the object and clears the pointer, so a second call does nothing.
void CCopyMainDlg::DestroyPage()
{
    if (!m_pPage)
        return;
    if (m_pPage->GetSafeHwnd())
        m_pPage->DestroyWindow();
    delete m_pPage;
    m_pPage = nullptr;
}

BOOL CCopyMainDlg::OnInitDialog()
{
    CCopyFrameDlg::OnInitDialog();
    DestroyPage();
    m_pPage = new CCopyPage;
    if (!m_pPage->Create(this)) {
        delete m_pPage;
        m_pPage = nullptr;
        return TRUE;
    }
    RECT area = {0, 0, m_clientSize.cx, m_clientSize.cy - 47};
    if (HWND placeholder = ::GetDlgItem(m_hWnd, IDC_REPLIKON_PAGE_AREA)) {
        ::GetWindowRect(placeholder, &area);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&area, 2);
    }
    m_pPage->MoveWindow(&area);
    m_pPage->ShowWindow(SW_SHOW);
    m_pPage->SetFocus();
    // FALSE keeps the dialog manager from moving the focus off the page.
    return FALSE;
}

void CCopyMainDlg::OnOK()
{
    if (m_nTargetDrive < 0)
        m_nTargetDrive = 0;
    if (m_pPage)
        m_pPage->OnCopy();
}

BOOL CCopyMainDlg::OnDeviceChange(UINT, DWORD_PTR)
{
    if (m_pPage && m_pPage->GetSafeHwnd()) {
        const MSG* msg = GetCurrentMessage();
        m_pPage->SendMessage(WM_DEVICECHANGE, msg->wParam, msg->lParam);
    }
    return TRUE;
}
