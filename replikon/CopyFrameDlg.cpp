/*
 * Runs a dialog frame whose client area is fitted to a background bitmap. OnInitDialog loads the
 * icons, caption and bitmap, resizes the window, then places the controls from the resulting
 * client size, so sizing has to come before layout. The bitmap and both icons stay in members for
 * painting and are released by the destructor. The settings button and F6 open the same target
 * size dialog.
 */
#include "CopyFrameDlg.h"
#include "TargetSizeDlg.h"
#include "replikon_ids.h"
#include "skinctl/SkinBitmap.h"

IMPLEMENT_DYNAMIC(CCopyFrameDlg, CDialog)

BEGIN_MESSAGE_MAP(CCopyFrameDlg, CDialog)
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_WM_ERASEBKGND()
    ON_WM_CLOSE()
    ON_BN_CLICKED(IDC_REPLIKON_CLOSE, OnCloseButton)
    ON_BN_CLICKED(IDC_REPLIKON_SETTINGS, OnSettings)
END_MESSAGE_MAP()

CCopyFrameDlg::CCopyFrameDlg(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_nTargetDrive(-1), m_nSourceDrive(-1), m_clientSize{}, m_hBackground(nullptr),
      m_hIcon(nullptr), m_hSmallIcon(nullptr), m_nIDCaption(nIDCaption)
{
}

CCopyFrameDlg::~CCopyFrameDlg()
{
    // The handles start as null and a load can fail, so each one is tested before it is released.
    if (m_toolTip.GetSafeHwnd())
        m_toolTip.DestroyWindow();
    if (m_hBackground)
        DeleteObject(m_hBackground);
    if (m_hIcon)
        DestroyIcon(m_hIcon);
    if (m_hSmallIcon)
        DestroyIcon(m_hSmallIcon);
}

BOOL CCopyFrameDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The icon is the program's own, not the resource library's.
    HINSTANCE exe = AfxGetInstanceHandle();
    m_hIcon = (HICON)LoadImageA(exe, MAKEINTRESOURCEA(101), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                GetSystemMetrics(SM_CYICON), 0);
    m_hSmallIcon = (HICON)LoadImageA(exe, MAKEINTRESOURCEA(101), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                     GetSystemMetrics(SM_CYSMICON), 0);
    SendMessage(WM_SETICON, ICON_BIG, (LPARAM)m_hIcon);
    SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)m_hSmallIcon);
    CString caption;
    if (caption.LoadString(m_nIDCaption))
        SetWindowText(caption);

    // FALSE yields this window's own copy of the system menu, so the deletions leave other
    // windows' menus alone.
    if (HMENU menu = ::GetSystemMenu(m_hWnd, FALSE)) {
        ::DeleteMenu(menu, SC_SIZE, MF_BYCOMMAND);
        ::DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND);
    }

    // The client area takes the background's size; the borders and the
    // caption stay as they are.
    m_hBackground = gfnLoadBitmap(nullptr, "IGNITA\\CopyBG.png");
    RECT window, client;
    ::GetWindowRect(m_hWnd, &window);
    ::GetClientRect(m_hWnd, &client);
    SIZE bitmap = {};
    if (m_hBackground && gfnGetBitmapSize(m_hBackground, bitmap)) {
        // Thickness of the frame: a 406 wide window with a 400 wide client gives 6, so a 500 wide
        // bitmap needs a 506 wide window.
        const int extraX = (window.right - window.left) - client.right;
        const int extraY = (window.bottom - window.top) - client.bottom;
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, bitmap.cx + extraX, bitmap.cy + extraY,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::GetWindowRect(m_hWnd, &window);
        ::GetClientRect(m_hWnd, &client);
    }
    // Read after the resize; without a usable bitmap this is the size from the dialog template.
    m_clientSize.cx = client.right;
    m_clientSize.cy = client.bottom;

    m_settingsButton.SubclassDlgItem(IDC_REPLIKON_SETTINGS, this);
    m_settingsButton.fnInit(0);
    m_settingsButton.fnSetMainBitmapFile("IGNITA\\SettingBt.png", "IGNITA\\SettingBt-M.png", 0, 0, 28, 28, 0);

    const int w = client.right, h = client.bottom;
    POINT origin = {0, 0};
    ::ClientToScreen(m_hWnd, &origin);
    const int border = origin.x - window.left;
    if (HWND settings = ::GetDlgItem(m_hWnd, IDC_REPLIKON_SETTINGS))
        ::MoveWindow(settings, 9, h - 32, 28, 28, TRUE);
    // Keeps a 47 pixel strip free for the buttons: with h at 400 the area ends at 353 and the
    // settings button starts at 368.
    if (HWND area = ::GetDlgItem(m_hWnd, IDC_REPLIKON_PAGE_AREA))
        ::MoveWindow(area, 0, 0, w, h - 47, TRUE);
    if (HWND close = ::GetDlgItem(m_hWnd, IDC_REPLIKON_CLOSE))
        ::MoveWindow(close, border + w - 87, border + h - 35, 78, 26, TRUE);

    if (m_toolTip.fnCreate(this)) {
        m_toolTip.fnAddTool(GetDlgItem(IDC_REPLIKON_CLOSE), AfxGetResourceHandle(), IDS_TIP_CLOSE);
        m_toolTip.fnAddTool(GetDlgItem(IDC_REPLIKON_SETTINGS), AfxGetResourceHandle(), IDS_TIP_SETTINGS);
    }
    CenterWindow();
    return TRUE;
}

BOOL CCopyFrameDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_toolTip.GetSafeHwnd()) {
        gfnToolTipRelayEvent(m_toolTip.GetSafeHwnd(), pMsg);
        if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP)
            m_toolTip.Pop();
    }
    // Caught before dispatch, so F6 works whichever control of the dialog has the focus; TRUE
    // stops further handling.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F6) {
        OpenTargetSize();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CCopyFrameDlg::OpenTargetSize()
{
    CTargetSizeDlg dlg(this);
    dlg.DoModal();
}

// Left empty so that Enter does not end the dialog through the base class.
void CCopyFrameDlg::OnOK() {}

void CCopyFrameDlg::OnCancel()
{
    // Esc closes nothing: the close button and the close box do.
}

void CCopyFrameDlg::OnCloseButton()
{
    // Calls the base class directly, because this class's own OnCancel does nothing.
    CDialog::OnCancel();
}

void CCopyFrameDlg::OnClose()
{
    // The default handling of WM_CLOSE would end up in the empty OnCancel and leave the window
    // open.
    CDialog::OnCancel();
}

void CCopyFrameDlg::OnSettings()
{
    OpenTargetSize();
}

void CCopyFrameDlg::OnPaint()
{
    // Default must run before a CPaintDC exists, since BeginPaint would validate the region and
    // leave it nothing to paint.
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.GetSafeHdc(), 0);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    const int x = (rc.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rc.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CCopyFrameDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}

BOOL CCopyFrameDlg::OnEraseBkgnd(CDC* pDC)
{
    if (!m_hBackground)
        return (BOOL)Default();
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    gfnFillRectWithBitmap(pDC->GetSafeHdc(), &rc, m_hBackground, SRCCOPY);
    return TRUE;
}
