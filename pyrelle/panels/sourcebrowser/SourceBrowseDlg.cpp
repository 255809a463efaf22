/*
 * Shows a folder and file browser under a bar of eight buttons and keeps the buttons and menu
 * marks in step with it. OnInitDialog creates the browser, the button images and the tool tips,
 * then reads the starting state back. Button and menu commands arrive in OnCommand and are passed
 * to the browser, whose notifications come back through WindowProc and refresh the same state. The
 * browser is the source of truth; the m_n...Cmd fields only remember which menu items to mark.
 */
#include "SourceBrowseDlg.h"

#include "KVSApp.h"
#include "ToolTipPop.h"
#include "audioproj_ids.h"
#include "resource.h"
#include "skinctl/SkinBitmap.h"

BEGIN_MESSAGE_MAP(CSourceBrowseDlg, CDialog)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
END_MESSAGE_MAP()

namespace {

// This table, kButtonLeft, kImages and m_buttons share one index, so a change of order must be
// made in all of them.
const UINT kButtonIds[8] = {IDC_SB_BACK, IDC_SB_FORWARD, IDC_SB_UP, IDC_SB_LAYOUT,
                            IDC_SB_TREE, IDC_SB_SORT,    IDC_SB_SIZE, IDC_SB_REFRESH};
// Buttons are 22 wide and start 25 apart, except after the third: it ends at 75, the separator
// takes 78 to 80 and the next starts at 83.
const int kButtonLeft[8] = {3, 28, 53, 83, 108, 133, 158, 183};
const char* const kImages[8] = {
    "IGNITA\\SlidershowModule\\AddPhoto\\back.png",         "IGNITA\\SlidershowModule\\AddPhoto\\Next.png",
    "IGNITA\\SlidershowModule\\AddPhoto\\Up.png",           "IGNITA\\SlidershowModule\\AddPhoto\\ModeSwitch.png",
    "IGNITA\\SlidershowModule\\AddPhoto\\TreeShowHide.png", "IGNITA\\SlidershowModule\\AddPhoto\\Sort.png",
    "IGNITA\\SlidershowModule\\AddPhoto\\Size.png",         "IGNITA\\SlidershowModule\\AddPhoto\\Fresh.png"};
const char kMask[] = "IGNITA\\SlidershowModule\\AddPhoto\\ShellBrowse_M.png";
// In the order of the ID_SB_SIZE_ commands, which must be consecutive: index 2 is 64 pixels and
// belongs to ID_SB_SIZE_32 + 2.
const int kSizes[6] = {32, 48, 64, 80, 96, 128};

}  // namespace

CSourceBrowseDlg::CSourceBrowseDlg(CWnd* pParent)
    : CDialog(IDD_SOURCE_BROWSER, pParent), m_pBrowser(nullptr), m_nSizeCmd(0), m_nSortDirCmd(0),
      m_nSortModeCmd(0), m_rcPlacement(0, 0, 0, 0), m_pToolTip(nullptr) {
    m_hIcon = AfxGetApp() ? AfxGetApp()->LoadIcon(101) : nullptr;
}

CSourceBrowseDlg::~CSourceBrowseDlg() {
    if (m_pToolTip) {
        if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
    delete m_pBrowser;
    // Members are destroyed before the CDialog base, so button windows that still exist are
    // destroyed here while their objects are whole.
    for (CuButtonEx& b : m_buttons)
        if (b.m_hWnd) b.DestroyWindow();
}

// Only stores the rectangle; OnInitDialog applies it, so call this before the dialog is created.
// Left 10 and width 300 give a right edge of 310. A zero width or height makes the dialog centre
// itself instead.
void CSourceBrowseDlg::SetInitialRect(int left, int top, int width, int height) {
    m_rcPlacement.SetRect(left, top, left + width, top + height);
}

void CSourceBrowseDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 8; ++i) DDX_Control(pDX, kButtonIds[i], m_buttons[i]);
}

BOOL CSourceBrowseDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the eight buttons; they cannot be set up
    // or moved before it.
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    m_pBrowser = new CSNVBwsWnd;
    if (!m_pBrowser->fnCreate(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 100), this, IDC_SB_BROWSER,
                              "SourceBrowse", 180))
        return FALSE;
    CStringList filter;
    filter.AddTail("*");
    m_pBrowser->fnSetFormatFilter(filter);
    CKVSApp* app = KVSGetApp();
    char documents[MAX_PATH] = "";
    if (app && app->m_szMyDocuments[0])
        lstrcpynA(documents, app->m_szMyDocuments, MAX_PATH);
    else
        ::GetCurrentDirectoryA(MAX_PATH, documents);
    m_pBrowser->fnSetInitPath(documents);
    m_pBrowser->fnSetThumbnailSizeBound(4, 5);
    m_pBrowser->SetLayoutMode(1);

    for (int i = 0; i < 8; ++i) {
        m_buttons[i].fnInit(0);
        m_buttons[i].MoveWindow(kButtonLeft[i], 3, 22, 22);
        m_buttons[i].fnSetMainBitmapFile(kImages[i], kMask, 0, 0, 22, 22, 0);
    }
    if (CWnd* separator = GetDlgItem(IDC_SB_SEPARATOR)) separator->MoveWindow(78, 3, 2, 22);
    LayoutBrowser();
    m_pToolTip = new CuToolTip;
    if (m_pToolTip->fnCreate(this)) {
        for (int i = 0; i < 8; ++i) m_pToolTip->fnAddTool(&m_buttons[i], AfxGetResourceHandle(), kButtonIds[i]);
    } else {
        // Tool tips are optional: the pointer goes back to null, which PreTranslateMessage and the
        // destructor test for.
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    UpdateNavButtons();
    UpdateSizeButton();
    ReadSortChecks();
    ReadSizeCheck();
    if (m_rcPlacement.IsRectEmpty())
        CenterWindow();
    else
        SetWindowPos(nullptr, m_rcPlacement.left, m_rcPlacement.top, m_rcPlacement.Width(), m_rcPlacement.Height(),
                     SWP_NOZORDER);
    return TRUE;
}

void CSourceBrowseDlg::LayoutBrowser() {
    // WM_SIZE can arrive while the dialog is being created, before there is a browser to place.
    if (!m_pBrowser || !m_pBrowser->m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    // Room below the button bar, or the browser keeps its last place.
    if (client.Height() >= 29 && client.Width() > 0) {
        // The buttons end at 25 (3 + 22) and the browser starts at 28, so a client height of 29
        // leaves it a single row.
        client.top += 28;
        m_pBrowser->SetSNVBwsWndPos(client);
    }
}

void CSourceBrowseDlg::OnSize(UINT nType, int cx, int cy) {
    CDialog::OnSize(nType, cx, cy);
    if (cx > 0 && cy > 0) LayoutBrowser();
}

// Empty so that Enter does not end the dialog, as the base method would.
void CSourceBrowseDlg::OnOK() {}

// Hides the window instead of ending it, so the browser keeps its folder and settings for the next
// showing.
void CSourceBrowseDlg::OnCancel() { ShowWindow(SW_HIDE); }

// A button changes only when its query succeeds; otherwise it keeps its earlier state.
void CSourceBrowseDlg::UpdateNavButtons() {
    if (!m_pBrowser) return;
    BOOL can = FALSE;
    if (m_pBrowser->CanMove2Parent(&can, nullptr)) m_buttons[2].EnableWindow(can);
    if (m_pBrowser->CanForward(&can, nullptr)) m_buttons[1].EnableWindow(can);
    if (m_pBrowser->CanBack(&can, nullptr)) m_buttons[0].EnableWindow(can);
}

// Picture size does not apply in layout mode 1, so its button is off there and on in the other
// modes.
void CSourceBrowseDlg::UpdateSizeButton() {
    int mode = 1;
    if (m_pBrowser && m_pBrowser->GetLayoutMode(&mode, nullptr)) m_buttons[6].EnableWindow(mode != 1);
}

// The browser pointer is not tested here or in ReadSizeCheck; callers must make sure it is set.
// Values outside the known range leave the remembered command as it was.
void CSourceBrowseDlg::ReadSortChecks() {
    int value = 0;
    if (m_pBrowser->GetFileSortDir(&value, nullptr) && (value == 0 || value == 1))
        m_nSortDirCmd = value == 0 ? ID_SB_SORT_UP : ID_SB_SORT_DOWN;
    // Indexed by the browser's sort value, so 1 gives ID_SB_SORT_TYPE. The menu ids run in another
    // order (name, size, date, type), which is why OnMenuCommand has a table of its own.
    static const UINT modes[4] = {ID_SB_SORT_NAME, ID_SB_SORT_TYPE, ID_SB_SORT_SIZE, ID_SB_SORT_DATE};
    if (m_pBrowser->GetFileSortMode(&value, nullptr) && value >= 0 && value <= 3) m_nSortModeCmd = modes[value];
}

void CSourceBrowseDlg::ReadSizeCheck() {
    SIZE size = {0, 0};
    if (!m_pBrowser->GetThumbnailSize(&size, nullptr)) return;
    // Only the width is compared. A width of 80 matches index 3 and gives ID_SB_SIZE_32 + 3; a
    // width not in the table keeps the last mark.
    for (int i = 0; i < 6; ++i)
        if (kSizes[i] == size.cx) m_nSizeCmd = ID_SB_SIZE_32 + i;
}

// Shows one submenu at the cursor with up to two radio groups marked; a checked id of 0 leaves its
// group unmarked. The choice is not returned here but arrives as a WM_COMMAND in OnCommand.
void CSourceBrowseDlg::ShowMenu(int index, UINT first, UINT last, UINT checked, UINT first2, UINT last2,
                                UINT checked2) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(index);
    if (!popup) return;
    if (checked) ::CheckMenuRadioItem(popup->m_hMenu, first, last, checked, MF_BYCOMMAND);
    if (checked2) ::CheckMenuRadioItem(popup->m_hMenu, first2, last2, checked2, MF_BYCOMMAND);
    POINT at;
    ::GetCursorPos(&at);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y, this);
}

void CSourceBrowseDlg::OnMenuCommand(UINT nID) {
    if (nID >= ID_SB_SORT_NAME && nID <= ID_SB_SORT_TYPE) {
        // Choosing the marked item again ends here, without a browser call or a focus message; the
        // direction and size branches do the same.
        if (nID == m_nSortModeCmd) return;
        m_nSortModeCmd = nID;
        static const int modes[4] = {SNVBWS_SORT_NAME, SNVBWS_SORT_SIZE, SNVBWS_SORT_DATE, SNVBWS_SORT_TYPE};
        m_pBrowser->SetFileSortMode(modes[nID - ID_SB_SORT_NAME]);
    } else if (nID == ID_SB_SORT_UP || nID == ID_SB_SORT_DOWN) {
        if (nID == m_nSortDirCmd) return;
        m_nSortDirCmd = nID;
        m_pBrowser->SetFileSortDir(nID == ID_SB_SORT_UP ? 0 : 1);
    } else if (nID == ID_SB_SELECT_ALL) {
        m_pBrowser->SelectAll();
    } else if (nID >= ID_SB_SIZE_32 && nID <= ID_SB_SIZE_128) {
        if (nID == m_nSizeCmd) return;
        m_nSizeCmd = nID;
        const int px = kSizes[nID - ID_SB_SIZE_32];
        m_pBrowser->SetThumbnailSize(SIZE{px, px});
    } else {
        return;
    }
    PostMessage(UM_SB_FOCUS_VIEW);
}

BOOL CSourceBrowseDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (!m_pBrowser) return CDialog::OnCommand(wParam, lParam);
    BOOL can = FALSE;
    // Back, forward and up ask the browser again before moving, since the enabled state of a
    // button may be out of date by the time it is clicked.
    switch (id) {
    case IDC_SB_BACK:
        if (m_pBrowser->CanBack(&can, nullptr) && can) m_pBrowser->Back();
        UpdateNavButtons();
        break;
    case IDC_SB_FORWARD:
        if (m_pBrowser->CanForward(&can, nullptr) && can) m_pBrowser->Forward();
        UpdateNavButtons();
        break;
    case IDC_SB_UP:
        if (m_pBrowser->CanMove2Parent(&can, nullptr) && can) m_pBrowser->Move2Parent();
        UpdateNavButtons();
        break;
    case IDC_SB_LAYOUT: {
        int mode = 0;
        // Mode 1 switches to 0, and any other mode switches to 1.
        if (m_pBrowser->GetLayoutMode(&mode, nullptr)) m_pBrowser->SetLayoutMode(mode == 1 ? 0 : 1);
        UpdateSizeButton();
        break;
    }
    case IDC_SB_TREE: {
        BOOL shown = FALSE;
        if (m_pBrowser->GetTreeCtrlShowHide(&shown, nullptr)) m_pBrowser->SetTreeCtrlShowHide(!shown);
        break;
    }
    case IDC_SB_SORT:
        // Read again just before the menu opens, so that its marks show the browser's present
        // order.
        ReadSortChecks();
        ShowMenu(6, ID_SB_SORT_NAME, ID_SB_SORT_TYPE, m_nSortModeCmd, ID_SB_SORT_UP, ID_SB_SORT_DOWN, m_nSortDirCmd);
        break;
    case IDC_SB_SIZE:
        ReadSizeCheck();
        ShowMenu(7, ID_SB_SIZE_32, ID_SB_SIZE_128, m_nSizeCmd);
        break;
    case IDC_SB_REFRESH:
        m_pBrowser->Refresh();
        break;
    default:
        // Relies on the sort, select-all and size ids lying between these two. OnMenuCommand posts
        // the focus message itself, so this returns before the post below.
        if (id >= ID_SB_SORT_NAME && id <= ID_SB_SIZE_128) {
            OnMenuCommand(id);
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }
    PostMessage(UM_SB_FOCUS_VIEW);
    return TRUE;
}

LRESULT CSourceBrowseDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SNVBWS_NAV_CHANGED:
        UpdateSizeButton();
        UpdateNavButtons();
        return 1;
    case SNVBWS_SELECTION:
        return 1;
    case SNVBWS_SORT_CHANGED:
        if (m_pBrowser) ReadSortChecks();
        return 1;
    case SNVBWS_SIZE_CHANGED:
        if (m_pBrowser) ReadSizeCheck();
        return 1;
    case SNVBWS_LAYOUT_CHANGED:
        UpdateSizeButton();
        return 1;
    // Handled as a posted message so that the focus moves after the click or menu command has
    // finished.
    case UM_SB_FOCUS_VIEW:
        if (m_pBrowser) m_pBrowser->fnSetFocus2BwsView();
        return 0;
    }
    return CDialog::WindowProc(message, wParam, lParam);
}

BOOL CSourceBrowseDlg::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->m_hWnd) {
        // Mouse moves over the buttons go to the button windows, not to this dialog, so they are
        // relayed from here, before dispatch.
        if (pMsg->message == WM_MOUSEMOVE) gfnToolTipRelayEvent(m_pToolTip, pMsg);
        gfnPopToolTipOnClick(m_pToolTip, pMsg);
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CSourceBrowseDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        SendMessage(WM_ICONERASEBKGND, (WPARAM)dc.m_hDC, 0);
        CRect rc;
        GetClientRect(&rc);
        const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
        ::DrawIcon(dc.m_hDC, (rc.Width() - cx + 1) / 2, (rc.Height() - cy + 1) / 2, m_hIcon);
        return;
    }
    CDialog::OnPaint();
}

HCURSOR CSourceBrowseDlg::OnQueryDragIcon() { return (HCURSOR)m_hIcon; }
