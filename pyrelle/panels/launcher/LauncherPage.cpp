/*
 * Provides the two base classes of the launcher's pages. The first finds the launcher and the
 * page's rectangle, paints the skin behind the controls, and passes Enter and Esc up to the
 * launcher. The second adds the recorder list with its drive menu and refreshes the list when
 * volumes come or go. A derived page calls the base OnInitDialog first, lays out and fills its
 * controls, and then sets m_bInitialised, without which device changes are not acted on.
 */
#include "LauncherPage.h"

#include <dbt.h>

#include <algorithm>

#include <kvs/TxDevMgr.h>

#include "KVSApp.h"
#include "LauncherDlg.h"
#include "InfoDialogs.h"
#include "PreferenceDlg.h"
#include "ToolTipRelay.h"
#include "launcher_ids.h"
#include "resource.h"

namespace {

// The page area of the launcher's skin, behind the system-drawn radios and
// group boxes.
const COLORREF kPageColour = RGB(0xE8, 0xEE, 0xF5);
const COLORREF kPageTextColour = RGB(0x1E, 0x2A, 0x3A);

}  // namespace

IMPLEMENT_DYNAMIC(CLauncherPage, CDialog)

BEGIN_MESSAGE_MAP(CLauncherPage, CDialog)
    ON_WM_ERASEBKGND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CLauncherPage::CLauncherPage(UINT nIDTemplate)
    : CDialog(nIDTemplate), m_pParentDlg(nullptr), m_pToolTip(nullptr), m_hBackBrush(nullptr) {}

CLauncherPage::~CLauncherPage() {
    if (m_pToolTip) {
        if (m_pToolTip->m_hWnd) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
    }
    if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
}

BOOL CLauncherPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // Stays null when the parent is not a CLauncherDlg, so code that uses it has to test it.
    m_pParentDlg = DYNAMIC_DOWNCAST(CLauncherDlg, GetParent());
    m_rcPage.SetRectEmpty();
    CWnd* parent = GetParent();
    if (HWND frame = parent ? ::GetDlgItem(parent->m_hWnd, IDC_LAUNCHER_PAGE_FRAME) : nullptr) {
        RECT rc;
        ::GetWindowRect(frame, &rc);
        // Only the frame's size is kept and its origin moved to (0, 0), because the controls are
        // placed in the page's own coordinates. A frame from (500, 300) to (760, 713) gives (0, 0,
        // 260, 413).
        m_rcPage.SetRect(0, 0, rc.right - rc.left, rc.bottom - rc.top);
    } else {
        GetClientRect(&m_rcPage);
    }
    return TRUE;
}

CWnd* CLauncherPage::StartButton() const {
    return m_pParentDlg ? m_pParentDlg->GetDlgItem(IDOK) : nullptr;
}

// Does not call the base class, whose EndDialog would hide this child page. The launcher decides
// what start means for the current task.
void CLauncherPage::OnOK() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDOK, 0);
}

// Kept from the base class for the same reason: Esc would otherwise hide the page inside an open
// launcher.
void CLauncherPage::OnCancel() {
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Can be called more than once, as the tip window is created only the first time. Controls the
// page does not have are skipped, and if the window cannot be created the page goes without tips.
void CLauncherPage::AddToolTips(std::initializer_list<std::pair<UINT, UINT>> tools) {
    if (!m_pToolTip) m_pToolTip = new CuToolTip;
    if (!m_pToolTip->m_hWnd && !m_pToolTip->fnCreate(this)) return;
    for (const auto& tool : tools)
        if (CWnd* control = GetDlgItem(tool.first)) m_pToolTip->fnAddTool(control, AfxGetResourceHandle(), tool.second);
}

BOOL CLauncherPage::PreTranslateMessage(MSG* pMsg) {
    gfnRelayToolTipMessage(m_pToolTip, pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

// The box always ends at the page's bottom. With a bottom of 400, a height of 100 and above at
// 200, it starts at 300; with above at 330 it starts at 350 and is cut to a height of 50.
void CLauncherPage::PlaceDescription(CWnd& box, int above, int height) {
    const int top = std::max(above + 20, (int)m_rcPage.bottom - height);
    box.MoveWindow(m_rcPage.left, top, m_rcPage.Width(), m_rcPage.bottom - top, TRUE);
}

void CLauncherPage::PrepareRadios(std::initializer_list<CuRadioButton*> radios) {
    for (CuRadioButton* radio : radios) {
        radio->fnInit();
        radio->fnSetRealSize();
    }
}

BOOL CLauncherPage::OnEraseBkgnd(CDC* pDC) {
    CWnd* parent = GetParent();
    HBITMAP background = parent ? gfnGetWindowBkBitmap(parent, this) : nullptr;
    if (!background || !pDC) return (BOOL)Default();
    RECT rc;
    GetClientRect(&rc);
    gfnBitblt(pDC, 0, 0, rc.right, rc.bottom, background, 0, 0, SRCCOPY);
    return TRUE;
}

// Edit fields and lists keep their default colours. The brush is made on first use and kept until
// the destructor, since Windows does not free a brush returned from this message.
HBRUSH CLauncherPage::OnCtlColor(CDC* pDC, CWnd*, UINT nCtlColor) {
    if (nCtlColor != CTLCOLOR_STATIC && nCtlColor != CTLCOLOR_BTN && nCtlColor != CTLCOLOR_DLG)
        return (HBRUSH)Default();
    if (!m_hBackBrush) m_hBackBrush = ::CreateSolidBrush(kPageColour);
    pDC->SetTextColor(kPageTextColour);
    pDC->SetBkColor(kPageColour);
    return m_hBackBrush;
}

// ---------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CRecorderPage, CLauncherPage)

BEGIN_MESSAGE_MAP(CRecorderPage, CLauncherPage)
    ON_CBN_SELCHANGE(IDC_PAGE_RECORDER, OnSelChange)
    ON_BN_CLICKED(IDC_PAGE_DEVICE_MENU, OnDeviceMenu)
    ON_COMMAND(ID_DRIVE_EJECT, OnEject)
    ON_COMMAND(ID_DRIVE_DISC_INFO, OnDiscInfo)
    ON_COMMAND(ID_DRIVE_DEVICE_INFO, OnDeviceInfo)
    ON_COMMAND(ID_DRIVE_PREFERENCES, OnPreferences)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

CRecorderPage::CRecorderPage(UINT nIDTemplate)
    : CLauncherPage(nIDTemplate), m_bInitialised(FALSE), m_bDeviceChangePending(FALSE), m_nPendingEvent(0),
      m_pendingData(0), m_bEjectNeedsRecorder(TRUE) {}

void CRecorderPage::DoDataExchange(CDataExchange* pDX) {
    CLauncherPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_RECORDER_LABEL, m_label);
    DDX_Control(pDX, IDC_PAGE_RECORDER, m_recorders);
    DDX_Control(pDX, IDC_PAGE_DEVICE_MENU, m_deviceMenu);
}

// Clears the flag again for a page whose window is created anew; the derived page sets it once its
// own setup is done.
BOOL CRecorderPage::OnInitDialog() {
    m_bInitialised = FALSE;
    m_bDeviceChangePending = FALSE;
    return CLauncherPage::OnInitDialog();
}

// The list leaves 27 pixels at the right for the menu button, 21 wide, and a gap of 6. On a page
// 260 wide the list ends at 233 and the button starts at 239.
int CRecorderPage::LayoutRecorderRow() {
    m_label.fnInit(0);
    m_label.fnSetRealSize();
    CRect label;
    m_label.GetWindowRect(&label);
    m_label.MoveWindow(m_rcPage.left, m_rcPage.top, m_rcPage.Width(), label.Height(), FALSE);
    m_recorders.fnInit(4, 0);
    CRect list;
    m_recorders.GetWindowRect(&list);
    const int listTop = m_rcPage.top + label.Height() + 6;
    m_recorders.MoveWindow(m_rcPage.left, listTop, m_rcPage.Width() - 27, list.Height(), FALSE);
    m_deviceMenu.fnInit(0);
    m_deviceMenu.fnSetMainBitmapFile("IGNITA\\DevMenu.png", "IGNITA\\DevMenu-M.png", 0, 0, 21, 21, 0);
    m_deviceMenu.MoveWindow(m_rcPage.right - 21, listTop, 21, 21, FALSE);
    return listTop + list.Height();
}

// The letter is the item data of the selected entry. It can be 0 or less for an entry that is no
// recorder letter, so callers must not test for -1 alone if they need a drive.
int CRecorderPage::SelectedLetter() const {
    const int index = m_recorders.m_hWnd ? m_recorders.GetCurSel() : -1;
    return index < 0 ? -1 : (int)m_recorders.GetItemData(index);
}

void CRecorderPage::OnSelChange() { OnRecorderChanged(); }

void CRecorderPage::OnDeviceMenu() {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* drive = menu.GetSubMenu(4);
    if (!drive) return;
    CRect rc;
    m_deviceMenu.GetWindowRect(&rc);
    // The page is the menu's owner, so the chosen command arrives at this class's ON_COMMAND
    // entries.
    drive->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rc.CenterPoint().x, rc.CenterPoint().y, this);
}

void CRecorderPage::OnEject() {
    const int letter = SelectedLetter();
    // An entry with the value 0 is refused while m_bEjectNeedsRecorder is TRUE and accepted when a
    // page has set it to FALSE.
    if (m_bEjectNeedsRecorder ? letter <= 0 : letter == -1) return;
    CWaitCursor wait;
    kvsAutoEject(letter);
}

void CRecorderPage::OnDiscInfo() {
    const int letter = SelectedLetter();
    if (letter != -1) gfnShowDiscInfo(letter, this);
}

void CRecorderPage::OnDeviceInfo() {
    const int letter = SelectedLetter();
    if (letter != -1) gfnShowDeviceInfo(letter, this, 0);
}

void CRecorderPage::OnPreferences() {
    CPreferenceDlg dlg(this);
    dlg.DoModal();
}

// Refreshes the list when a volume arrives or has gone. A disc put into or taken out of a drive
// carries DBTF_MEDIA and is ignored, as the set of drives stays the same.
BOOL CRecorderPage::OnDeviceChange(UINT nEventType, DWORD_PTR dwData) {
    if (!m_bInitialised) {
        // Not handled later: the system's block behind dwData is gone then.
        m_bDeviceChangePending = TRUE;
        m_nPendingEvent = nEventType;
        m_pendingData = dwData;
        return TRUE;
    }
    const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
    // The type has to be tested before the cast, because only a volume block has dbcv_flags.
    if ((nEventType == DBT_DEVICEARRIVAL || nEventType == DBT_DEVICEREMOVECOMPLETE) && header &&
        header->dbch_devicetype == DBT_DEVTYP_VOLUME &&
        reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_flags != DBTF_MEDIA) {
        CWaitCursor wait;
        // The device list is renewed before the combo is filled from it. OnRecorderChanged is then
        // called by hand, since a selection set by code sends no CBN_SELCHANGE.
        if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
        FillRecorders();
        OnRecorderChanged();
    }
    m_bDeviceChangePending = FALSE;
    return TRUE;
}
