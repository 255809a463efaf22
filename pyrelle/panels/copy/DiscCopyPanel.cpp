/*
 * Drives the disc copy page, a child dialog that collects a source (drive, image file or folder),
 * a target recorder and the write options, and turns them into a DISC_COPY_JOB for CopyEngineRun.
 * Source and target changes pass through OnSourceChanged and OnTargetChanged, which store the
 * drive in fields the host may share and then renew the dependent options. The source list holds
 * drives first, then the browse entry at m_nFolderEntryIndex, then at most one folder, and much of
 * the code tells them apart by position. Device changes that arrive before set-up has ended are
 * kept and replayed.
 */
#include "DiscCopyPanel.h"

#include <dbt.h>
#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include <algorithm>
#include <cstring>

#include "BrowseDialogs.h"
#include "FolderHelpers.h"
#include "InfoDialogs.h"
#include "EngineQuery.h"
#include "KVSApp.h"
#include "LauncherBusy.h"
#include "PreferenceDlg.h"
#include "PreferenceConfig.h"
#include "RecorderCombo.h"
#include "SpeedCombo.h"
#include "VolumeChange.h"
#include "panels_info_ids.h"
#include "resource.h"

namespace {

// Controls of the page.
enum : UINT {
    IDC_COPY_SOURCE_GROUP = 1267,
    IDC_COPY_DISC_RADIO = 1268,
    IDC_COPY_SOURCE_LIST = 1269,
    IDC_COPY_SOURCE_MENU = 1319,
    IDC_COPY_IMAGE_RADIO = 1272,
    IDC_COPY_IMAGE_PATH = 1044,
    IDC_COPY_BROWSE_IMAGE = 1045,
    IDC_COPY_TARGET_GROUP = 1259,
    IDC_COPY_TARGET_LIST = 1270,
    IDC_COPY_TARGET_MENU = 1318,
    IDC_COPY_ADVANCED = 1276,
    IDC_COPY_BUTTON_LABEL = 1321,
    IDC_COPY_DESCRIPTION = 1201,
    IDC_COPY_READ_LABEL = 1262,
    IDC_COPY_READ_SPEEDS = 1019,
    IDC_COPY_WRITE_LABEL = 1260,
    IDC_COPY_WRITE_SPEEDS = 1012,
    IDC_COPY_COPIES_LABEL = 1261,
    IDC_COPY_COPIES = 1046,
    IDC_COPY_COPIES_SPIN = 1227,
    IDC_COPY_DIRECT = 1281,
    IDC_COPY_TEST_WRITE = 1280,
    IDC_COPY_BURN_PROOF = 1090,
    IDC_LAUNCHER_PAGE_FRAME = 1264,
    // Has the value of IDOK, which is also the id of this page's own copy button, so it has to be
    // looked up on the host.
    IDC_LAUNCHER_START = 1,
};
// Commands of the source and target menus (menu 104).
enum : UINT {
    ID_COPY_EJECT_SOURCE = 1284,
    ID_COPY_SOURCE_DEVICE_INFO = 32837,
    ID_COPY_SOURCE_DISC_INFO = 32838,
    ID_COPY_EJECT_TARGET = 1013,
    ID_COPY_TARGET_DISC_INFO = 1014,
    ID_COPY_TARGET_DEVICE_INFO = 1015,
    ID_COPY_PREFERENCES = 32779,
};

// The failure value has every bit set, so without the first test a missing path would pass as a
// folder.
bool IsFolder(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gives -1 without a selection, 0 for the browse and folder entries and a positive value for a
// drive; callers rely on these three cases.
int SelectionData(const CComboBox& list) {
    int index = list.GetCurSel();
    return index < 0 ? -1 : (int)list.GetItemData(index);
}


}  // namespace

BEGIN_MESSAGE_MAP(CDiscCopyPanel, CDialog)
    ON_BN_CLICKED(IDC_COPY_DISC_RADIO, OnDiscRadio)
    ON_BN_CLICKED(IDC_COPY_IMAGE_RADIO, OnImageRadio)
    ON_CBN_SETFOCUS(IDC_COPY_SOURCE_LIST, OnSourceFocus)
    ON_CBN_DROPDOWN(IDC_COPY_SOURCE_LIST, OnSourceDropDown)
    ON_CBN_SELCHANGE(IDC_COPY_SOURCE_LIST, OnSourceSelChange)
    ON_CBN_SELCHANGE(IDC_COPY_TARGET_LIST, OnTargetSelChange)
    ON_EN_SETFOCUS(IDC_COPY_IMAGE_PATH, OnImageFocus)
    ON_BN_CLICKED(IDC_COPY_BROWSE_IMAGE, OnBrowseImage)
    ON_BN_CLICKED(IDC_COPY_ADVANCED, OnAdvancedButton)
    ON_BN_CLICKED(IDC_COPY_SOURCE_MENU, OnSourceMenu)
    ON_BN_CLICKED(IDC_COPY_TARGET_MENU, OnTargetMenu)
    ON_COMMAND(ID_COPY_EJECT_SOURCE, OnEjectSourceCommand)
    ON_COMMAND(ID_COPY_SOURCE_DISC_INFO, OnSourceDiscInfo)
    ON_COMMAND(ID_COPY_SOURCE_DEVICE_INFO, OnSourceDeviceInfo)
    ON_COMMAND(ID_COPY_EJECT_TARGET, OnEjectTargetCommand)
    ON_COMMAND(ID_COPY_TARGET_DISC_INFO, OnTargetDiscInfo)
    ON_COMMAND(ID_COPY_TARGET_DEVICE_INFO, OnTargetDeviceInfoCommand)
    ON_COMMAND(ID_COPY_PREFERENCES, OnPreferences)
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
END_MESSAGE_MAP()

CDiscCopyPanel::CDiscCopyPanel(CWnd* pParent)
    : CDialog(IDD, pParent),
      m_bHiddenKeyMode(0),
      m_bSpeedsFilled(0),
      m_bAdvancedShown(FALSE),
      m_pHost(nullptr),
      m_pToolTip(nullptr),
      m_nCopies(1),
      m_bInitialised(FALSE),
      m_bDeviceChangePending(FALSE),
      m_pendingWParam(0),
      m_pendingVolume{},
      m_nFolderEntryIndex(-1),
      m_bFolderSource(FALSE),
      m_nSavedSourceIndex(-1),
      m_nOwnRecorder(0),
      m_nOwnSourceDrive(0),
      m_pRecorder(&m_nOwnRecorder),
      m_pSourceDrive(&m_nOwnSourceDrive) {}

// The tool tip is made in OnInitDialog, so the pointer is still null if the page was never
// created.
CDiscCopyPanel::~CDiscCopyPanel() { delete m_pToolTip; }

BOOL CDiscCopyPanel::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

// Lets the host share its recorder and source drive; a null falls back to the page's own field.
// The pointers are kept and written on later selections, so the host's fields must outlive their
// use here. Call it before Create, as the lists are filled from them during set-up.
void CDiscCopyPanel::SetDriveFields(int* pRecorder, int* pSourceDrive) {
    m_pRecorder = pRecorder ? pRecorder : &m_nOwnRecorder;
    m_pSourceDrive = pSourceDrive ? pSourceDrive : &m_nOwnSourceDrive;
}

void CDiscCopyPanel::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COPY_SOURCE_GROUP, m_sourceGroup);
    DDX_Control(pDX, IDC_COPY_DISC_RADIO, m_discRadio);
    DDX_Control(pDX, IDC_COPY_SOURCE_LIST, m_sourceList);
    DDX_Control(pDX, IDC_COPY_SOURCE_MENU, m_sourceMenu);
    DDX_Control(pDX, IDC_COPY_IMAGE_RADIO, m_imageRadio);
    DDX_Control(pDX, IDC_COPY_IMAGE_PATH, m_imagePath);
    DDX_Control(pDX, IDC_COPY_BROWSE_IMAGE, m_browseImage);
    DDX_Control(pDX, IDC_COPY_TARGET_GROUP, m_targetGroup);
    DDX_Control(pDX, IDC_COPY_TARGET_LIST, m_targetList);
    DDX_Control(pDX, IDC_COPY_TARGET_MENU, m_targetMenu);
    DDX_Control(pDX, IDC_COPY_ADVANCED, m_advanced);
    DDX_Control(pDX, IDOK, m_copyButton);
    DDX_Control(pDX, IDC_COPY_BUTTON_LABEL, m_copyLabel);
    DDX_Control(pDX, IDC_COPY_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_COPY_READ_LABEL, m_readLabel);
    DDX_Control(pDX, IDC_COPY_READ_SPEEDS, m_readSpeeds);
    DDX_Control(pDX, IDC_COPY_WRITE_LABEL, m_writeLabel);
    DDX_Control(pDX, IDC_COPY_WRITE_SPEEDS, m_writeSpeeds);
    DDX_Control(pDX, IDC_COPY_COPIES_LABEL, m_copiesLabel);
    DDX_Control(pDX, IDC_COPY_COPIES, m_copiesEdit);
    DDX_Control(pDX, IDC_COPY_COPIES_SPIN, m_copiesSpin);
    DDX_Control(pDX, IDC_COPY_DIRECT, m_directCopy);
    DDX_Control(pDX, IDC_COPY_TEST_WRITE, m_testWrite);
    DDX_Control(pDX, IDC_COPY_BURN_PROOF, m_burnProof);
    DDX_Text(pDX, IDC_COPY_COPIES, m_nCopies);
    // The count is editable only with a usable target, so its range is left unchecked while the
    // field is disabled.
    if (pDX->m_bSaveAndValidate && m_copiesEdit.IsWindowEnabled()) DDV_MinMaxInt(pDX, m_nCopies, 1, 99);
}

// Set-up runs with m_bInitialised FALSE, so that a device change in the meantime is parked and
// does not touch half-filled lists. Layout comes first because it skins the controls that the
// later steps fill.
BOOL CDiscCopyPanel::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bInitialised = FALSE;
    m_bDeviceChangePending = FALSE;
    m_pendingWParam = 0;
    m_pHost = GetParent();
    // Without a host's fields the page starts at the current recorder.
    if (m_pRecorder == &m_nOwnRecorder && m_nOwnRecorder == 0)
        if (CKVSApp* app = KVSGetApp()) m_nOwnRecorder = app->m_nRecorder > 0 ? app->m_nRecorder : 0;
    Layout();
    CString description;
    description.LoadString(IDS_COPY_DESCRIPTION);
    m_description.SetWindowText(description);
    m_burnProof.SetCheck(1);

    FillRecorderCombos();
    m_sourceList.SetFocus();
    // Called directly as well, so the source mode is set even if the focus change brings no
    // notification.
    OnSourceFocus();
    RefreshTarget();
    ShowAdvanced();
    if (m_pHost)
        if (HWND start = ::GetDlgItem(m_pHost->m_hWnd, IDC_LAUNCHER_START))
            if (start != m_hWnd && ::GetParent(start) == m_pHost->m_hWnd) ::ShowWindow(start, SW_HIDE);

    m_pToolTip = new CuToolTip;
    if (m_pToolTip->fnCreate(this)) {
        const std::pair<CWnd*, UINT> tools[] = {
            {&m_sourceList, 1269},  {&m_targetList, 1270}, {&m_sourceMenu, 1318},  {&m_targetMenu, 1318},
            {&m_browseImage, 1045}, {&m_copyButton, 1},    {&m_advanced, 1276},    {&m_discRadio, 1268},
            {&m_imageRadio, 1272},  {&m_imagePath, 1044},  {&m_readSpeeds, 1019},  {&m_writeSpeeds, 1012},
            {&m_copiesEdit, 1046},  {&m_directCopy, 1281}, {&m_testWrite, 1280},   {&m_burnProof, 1090}};
        for (const auto& tool : tools) m_pToolTip->fnAddTool(tool.first, AfxGetResourceHandle(), tool.second);
    }

    m_bInitialised = TRUE;
    // A stored size of 0 means that the last parked event was not about a volume, and nothing is
    // replayed. m_bInitialised has to be TRUE by now, or OnDeviceChange would park the event
    // again.
    if (m_bDeviceChangePending && m_pendingWParam && m_pendingVolume.dbcv_size) {
        DEV_BROADCAST_VOLUME volume = m_pendingVolume;
        SendMessage(WM_DEVICECHANGE, m_pendingWParam, (LPARAM)&volume);
    }
    m_bDeviceChangePending = FALSE;
    m_pendingWParam = 0;
    return FALSE;
}

void CDiscCopyPanel::SetEnabled(std::initializer_list<CWnd*> controls, BOOL enable) {
    for (CWnd* control : controls) control->EnableWindow(enable);
}

// Skins the controls first and measures them afterwards, then places them from top to bottom:
// source group, target group, the two buttons, and an area that the description and the advanced
// options share.
void CDiscCopyPanel::Layout() {
    // The template is shared with the disc-copy program, whose page also
    // shows two disc-status lines, a shrink option and a target label; this
    // panel has no place for them.
    for (int id : {1501, 1502, 1503, 1320})
        if (CWnd* only = GetDlgItem(id)) only->ShowWindow(SW_HIDE);
    CRect page;
    HWND frame = m_pHost ? ::GetDlgItem(m_pHost->m_hWnd, IDC_LAUNCHER_PAGE_FRAME) : nullptr;
    if (frame) {
        ::GetWindowRect(frame, &page);
        // Moved to the origin, so the page takes the frame's size but sits at the top left of its
        // host.
        page.OffsetRect(-page.left, -page.top);
    } else if (m_pHost) {
        m_pHost->GetClientRect(&page);  // a page without the launcher's frame fills its host
    } else {
        GetClientRect(&page);
    }
    MoveWindow(page.left, page.top, page.Width(), page.Height(), FALSE);

    for (CuComboBoxEx* list : {&m_sourceList, &m_targetList, &m_readSpeeds, &m_writeSpeeds}) list->fnInit(4, 0);
    for (CuButtonEx* button : {&m_sourceMenu, &m_browseImage, &m_targetMenu, &m_advanced, &m_copyButton})
        button->fnInit(0);
    m_sourceGroup.fnInit(0);
    m_targetGroup.fnInit(0);
    for (CuStaticEx* label : {&m_copyLabel, &m_readLabel, &m_writeLabel, &m_copiesLabel, &m_description})
        label->fnInit(0);
    m_imagePath.fnInit(0, 2, nullptr);
    m_copiesEdit.fnInit(0, 2, nullptr);
    m_copiesSpin.fnInit();
    for (CuCheckBox* box : {static_cast<CuCheckBox*>(&m_discRadio), static_cast<CuCheckBox*>(&m_imageRadio),
                            &m_directCopy, &m_testWrite, &m_burnProof})
        box->fnInit();
    m_sourceMenu.fnSetMainBitmapFile("IGNITA\\DevMenu.png", "IGNITA\\DevMenu-M.png", 0, 0, 21, 21, 0);
    m_targetMenu.fnSetMainBitmapFile("IGNITA\\DevMenu.png", "IGNITA\\DevMenu-M.png", 0, 0, 21, 21, 0);
    m_browseImage.fnSetMainBitmapFile("IGNITA\\OE.png", "IGNITA\\OE-M.png", 0, 0, 23, 20, 0);
    m_copyButton.fnSetMainBitmapFile("IGNITA\\FinishBT.png", "IGNITA\\FinishBT-M.png", 32, 0, 32, 32, 0);

    auto size = [](CWnd& w) {
        CRect rc;
        w.GetWindowRect(&rc);
        return rc.Size();
    };
    // Heights come from the current windows, so the layout follows the size the dialog template
    // and the skin gave them.
    const int hr = size(m_discRadio).cy, he = size(m_imagePath).cy, hc = size(m_sourceList).cy;
    const int width = page.Width();
    // The 52 are 20 above the first radio button, three gaps of 6 and 14 below the path. With
    // radio buttons of 16 and fields of 20 the group is 124 high and its last field ends at 110.
    CRect source(page.left, page.top, page.right, page.top + 2 * hr + he + hc + 52);
    m_sourceGroup.MoveWindow(source);
    CRect target(page.left, source.bottom + 14, page.right, source.bottom + 14 + hc + 34);
    m_targetGroup.MoveWindow(target);

    CSize radio = size(m_discRadio);
    m_discRadio.MoveWindow(page.left + 10, page.top + 20, radio.cx, radio.cy);
    // The 39 to the right of the list are a gap of 6, the 21-wide menu button and a margin of 12;
    // the target list below subtracts the same 49 in one number.
    const int listWidth = width - 10 - 39;
    int y = page.top + 20 + radio.cy + 6;
    m_sourceList.MoveWindow(page.left + 10, y, listWidth, hc);
    m_sourceMenu.MoveWindow(page.left + 10 + listWidth + 6, y, 21, 21);
    y += hc + 6;
    CSize imageRadio = size(m_imageRadio);
    m_imageRadio.MoveWindow(page.left + 10, y, imageRadio.cx, imageRadio.cy);
    y += imageRadio.cy + 6;
    m_imagePath.MoveWindow(page.left + 10, y, listWidth, he);
    m_browseImage.MoveWindow(page.left + 10 + listWidth + 6, y, 23, 20);

    m_targetList.MoveWindow(target.left + 10, target.top + 20, target.Width() - 49, hc);
    m_targetMenu.MoveWindow(target.right - 33, target.top + 20, 21, 21);

    const int buttonsTop = target.bottom + 14;
    m_advanced.MoveWindow(target.right - 36, buttonsTop, 36, 32);
    CSize copy = size(m_copyButton);
    // A skinned button takes the size of its picture, whatever the template gave it.
    if (m_copyButton.fnIsSkinned()) copy = CSize(32, 32);
    const int copyRight = target.right - 36 - 12;
    m_copyButton.MoveWindow(copyRight - copy.cx, buttonsTop, copy.cx, copy.cy);
    CSize label = size(m_copyLabel);
    // target.bottom + 30 is the middle of the 32-high button row, which starts 14 below the group.
    m_copyLabel.MoveWindow(copyRight - copy.cx - 6 - label.cx, target.bottom + 30 - label.cy / 2, label.cx, label.cy);

    const int descriptionTop = buttonsTop + copy.cy + 14;
    m_description.MoveWindow(page.left, descriptionTop, page.right - page.left, page.bottom - descriptionTop);

    int widest = 0;
    // The widest label decides where the fields start, so the three rows line up.
    for (CuStaticEx* l : {&m_readLabel, &m_writeLabel, &m_copiesLabel}) widest = std::max(widest, (int)size(*l).cx);
    const int fieldX = page.left + 6 + widest + 6;
    const int fieldWidth = page.right - fieldX - 6;
    CuStaticEx* labels[] = {&m_readLabel, &m_writeLabel, &m_copiesLabel};
    for (int row = 0; row < 3; ++row) {
        // Rows are one list height plus 6 apart, and a label is centred in its row: with lists of
        // 20 the tops are at 0, 26 and 52, and a label of 12 sits 4 lower.
        const int top = descriptionTop + row * (hc + 6);
        CSize l = size(*labels[row]);
        labels[row]->MoveWindow(page.left + 6, top + (hc - l.cy) / 2, l.cx, l.cy);
        if (row == 0) m_readSpeeds.MoveWindow(fieldX, top, fieldWidth, hc);
        if (row == 1) m_writeSpeeds.MoveWindow(fieldX, top, fieldWidth, hc);
        if (row == 2) {
            m_copiesEdit.MoveWindow(fieldX, top, 40, hc);
            m_copiesSpin.MoveWindow(fieldX + 40, top, 10, hc);
        }
    }
    m_copiesEdit.SetWindowText("1");
    m_copiesEdit.LimitText(2);
    m_copiesSpin.SetBuddy(&m_copiesEdit);
    m_copiesSpin.SetRange(1, 99);
    // Placed again: a spin that aligns itself to its buddy would cover it.
    const int copiesTop = descriptionTop + 2 * (hc + 6);
    m_copiesEdit.MoveWindow(fieldX, copiesTop, 40, hc);
    m_copiesSpin.MoveWindow(fieldX + 40, copiesTop, 10, hc);
    // Starts below the three rows, at 78 with lists of 20.
    int boxTop = descriptionTop + 3 * (hc + 6);
    for (CuCheckBox* box : {&m_directCopy, &m_testWrite, &m_burnProof}) {
        CSize b = size(*box);
        box->MoveWindow(page.left + 6, boxTop, b.cx, b.cy);
        boxTop += b.cy + 6;
    }
}

// The description and the advanced controls occupy the same area, so exactly one of the two sets
// is shown. RefreshTarget and the other update methods change enabling, not visibility.
void CDiscCopyPanel::ShowAdvanced() {
    m_advanced.fnSetMainBitmapFile("IGNITA\\advanced.png", "IGNITA\\advanced-m.png", m_bAdvancedShown ? 36 : 0, 0, 36,
                                   32, 0);
    m_advanced.Invalidate();
    const int show = m_bAdvancedShown ? SW_SHOW : SW_HIDE;
    for (CWnd* control : std::initializer_list<CWnd*>{&m_readLabel, &m_writeLabel, &m_copiesLabel, &m_readSpeeds,
                                                      &m_writeSpeeds, &m_copiesEdit, &m_copiesSpin, &m_directCopy,
                                                      &m_testWrite, &m_burnProof})
        control->ShowWindow(show);
    m_description.ShowWindow(m_bAdvancedShown ? SW_HIDE : SW_SHOW);
}

// The speed lists are left until the options are first opened. The flag must be set before
// RefreshTarget, which fills the write speeds only when it sees it.
void CDiscCopyPanel::OnToggleAdvanced() {
    if (!m_bSpeedsFilled) {
        m_bSpeedsFilled = 1;
        RefreshTarget();
        RefreshReadSpeeds();
    }
    m_bAdvancedShown = !m_bAdvancedShown;
    ShowAdvanced();
}

void CDiscCopyPanel::OnAdvancedButton() { OnToggleAdvanced(); }

// Refills both lists from the stored drives and writes back what ended up selected, 0 if no drive
// was. It must run again after the device list changes.
void CDiscCopyPanel::FillRecorderCombos() {
    gfnFillRecorderCombo(&m_targetList, *m_pRecorder, 0x8FFF0000u);
    *m_pRecorder = std::max(0, SelectionData(m_targetList));
    gfnFillRecorderCombo(&m_sourceList, *m_pSourceDrive, 0x0FFF0FFFu);
    *m_pSourceDrive = std::max(0, SelectionData(m_sourceList));
    CString browse;
    browse.LoadString(IDS_COPY_BROWSE_FOLDER);
    // With two drives at 0 and 1 the browse entry gets index 2 and the remembered folder 3. The
    // comparisons with m_nFolderEntryIndex rest on this order, so new entries must not be put in
    // between.
    m_nFolderEntryIndex = m_sourceList.AddString(browse);
    // Both folder entries carry 0, which keeps them apart from drives and from the -1 of an empty
    // selection.
    m_sourceList.SetItemData(m_nFolderEntryIndex, 0);
    if (!thePreferenceConfig.m_strBrowseVideoFolder.IsEmpty())
        m_sourceList.SetItemData(m_sourceList.AddString(thePreferenceConfig.m_strBrowseVideoFolder), 0);
}

int CDiscCopyPanel::SourceLetter() const { return SelectionData(m_sourceList); }

int CDiscCopyPanel::TargetLetter() const { return SelectionData(m_targetList); }

// The radio buttons are set before UpdateDirectCopyOption, because that method reads them to learn
// the mode.
void CDiscCopyPanel::SetSourceMode(BOOL disc) {
    if (disc) {
        m_imageRadio.SetCheck(0);
        m_discRadio.SetCheck(1);
        UpdateDirectCopyOption();
        m_readLabel.EnableWindow(TRUE);
        // No selection is -1, which lies below the browse entry and so does not count as a folder.
        m_bFolderSource = !(m_sourceList.GetCurSel() < m_nFolderEntryIndex);
        m_readSpeeds.EnableWindow(!m_bFolderSource);
    } else {
        m_imageRadio.SetCheck(1);
        m_discRadio.SetCheck(0);
        SetEnabled({&m_readSpeeds, &m_readLabel}, FALSE);
        m_bFolderSource = FALSE;
        UpdateDirectCopyOption();
    }
}

// Only moves the focus; the list's focus notification then runs OnSourceFocus, which switches the
// mode. The image radio button works the same way through OnImageFocus.
void CDiscCopyPanel::OnDiscRadio() { m_sourceList.SetFocus(); }

void CDiscCopyPanel::OnImageRadio() { m_imagePath.SetFocus(); }

void CDiscCopyPanel::OnSourceFocus() {
    // An empty list leaves the image file as the source.
    SetSourceMode(m_sourceList.GetCount() > 0);
    m_sourceMenu.EnableWindow(!m_bFolderSource);
}

void CDiscCopyPanel::OnSourceDropDown() {
    m_sourceList.SetFocus();
    // Remembered so that OnSourceChanged can go back to this entry when the folder dialog is
    // cancelled.
    m_nSavedSourceIndex = m_sourceList.GetCurSel();
}

void CDiscCopyPanel::OnImageFocus() { SetSourceMode(FALSE); }

void CDiscCopyPanel::OnSourceSelChange() { OnSourceChanged(); }

// Handles the three parts of the source list in turn: a drive stores its letter and fills the read
// speeds, the browse entry asks for a folder, and the folder entry is taken as it is, since the
// preference already holds its path.
void CDiscCopyPanel::OnSourceChanged() {
    UpdateDirectCopyOption();
    if (m_sourceList.GetCount() == 0) {
        SetEnabled({&m_readSpeeds, &m_readLabel}, FALSE);
        return;
    }
    const int index = m_sourceList.GetCurSel();
    if (index < m_nFolderEntryIndex) {
        m_bFolderSource = FALSE;
        const int letter = SourceLetter();
        if (letter > 0) {
            // In image mode a drive may still be selected, but its read speed and menu stay
            // disabled.
            const BOOL disc = m_discRadio.GetCheck() != 0;
            SetEnabled({&m_readSpeeds, &m_readLabel, &m_sourceMenu}, disc);
            *m_pSourceDrive = letter;
            gfnFillDriveSpeedCombo(letter, &m_readSpeeds);
        } else {
            SetEnabled({&m_sourceMenu, &m_readSpeeds, &m_readLabel}, FALSE);
        }
        UpdateDirectCopyOption();
        return;
    }
    m_bFolderSource = TRUE;
    if (index == m_nFolderEntryIndex) {
        CString title;
        title.LoadString(IDS_COPY_BROWSE_TITLE);
        char folder[MAX_PATH] = "";
        if (!gfnBrowseFolder(folder, title, m_hWnd, thePreferenceConfig.m_strBrowseVideoFolder, 0x11, "")) {
            // SetCurSel sends no selection notification, so the folder flag and the controls are
            // put right by hand. With the browse entry at 2, going back to 1 is a drive and going
            // back to 3 is a folder.
            if (m_nSavedSourceIndex != index) m_sourceList.SetCurSel(m_nSavedSourceIndex);
            m_bFolderSource = m_nFolderEntryIndex < m_nSavedSourceIndex;
            SetEnabled({&m_sourceMenu, &m_readSpeeds, &m_readLabel}, !m_bFolderSource);
            UpdateDirectCopyOption();
            return;
        }
        // One folder entry at most, after the browse entry.
        if (m_sourceList.GetCount() > m_nFolderEntryIndex + 1) m_sourceList.DeleteString(m_sourceList.GetCount() - 1);
        // Added at the end, after an older folder entry has been deleted. With the browse entry at
        // 2 a count of 4 means entry 3 was the old folder.
        int added = m_sourceList.AddString(folder);
        m_sourceList.SetItemData(added, 0);
        m_sourceList.SetCurSel(added);
        // FillJob takes the folder from this preference and not from the list, so the two must
        // change together.
        thePreferenceConfig.m_strBrowseVideoFolder = folder;
    }
    SetEnabled({&m_sourceMenu, &m_readSpeeds, &m_readLabel}, FALSE);
    UpdateDirectCopyOption();
}

void CDiscCopyPanel::OnTargetSelChange() { OnTargetChanged(); }

// Also called from OnDeviceChange, when a refilled list ends up on another recorder.
void CDiscCopyPanel::OnTargetChanged() {
    RefreshTarget();
    *m_pRecorder = std::max(0, TargetLetter());
}

// Enables the target's controls as a group first; the two update calls after that narrow down
// direct copy, test write and burn proof. In the other order the group call would undo them.
void CDiscCopyPanel::RefreshTarget() {
    const int target = TargetLetter();
    // A selected drive must still be known to the device list, or the whole group is disabled and
    // its ticks are cleared.
    const BOOL on = target > 0 && kvsGetDeviceIndex(target) != -1;
    SetEnabled({&m_targetMenu, &m_writeLabel, &m_writeSpeeds, &m_directCopy, &m_copiesLabel, &m_copiesEdit,
                &m_copiesSpin, &m_testWrite, &m_burnProof},
               on);
    if (on) {
        if (m_bSpeedsFilled) CopyEngineFillWriteSpeeds(target, &m_writeSpeeds);
        UpdateDirectCopyOption();
        UpdateTargetOptions(target);
    } else {
        m_directCopy.SetCheck(0);
        m_burnProof.SetCheck(0);
        m_testWrite.SetCheck(0);
    }
}

void CDiscCopyPanel::RefreshReadSpeeds() {
    const int source = SourceLetter();
    if (source > 0) CopyEngineFillReadSpeeds(source, &m_readSpeeds);
    else SetEnabled({&m_readSpeeds, &m_readLabel}, FALSE);
}

// Direct copy needs a disc in one drive and a different drive as target: 68 to 69 ticks and
// enables the box, 69 to 69 clears and disables it. Each completed call sets the tick anew, so a
// user's own choice lasts until the next source or target change.
void CDiscCopyPanel::UpdateDirectCopyOption() {
    BOOL value = FALSE;
    if (m_discRadio.GetCheck()) {
        const int source = SourceLetter(), target = TargetLetter();
        // Without a source or target there is nothing to compare, so the box stays as it was.
        if (m_sourceList.GetCount() == 0 || source < 0 || target <= 0) return;
        // A folder is never copied straight from a drive.
        const bool folder = m_sourceList.GetCurSel() >= m_nFolderEntryIndex;
        value = !folder && source != target;
    }
    m_directCopy.SetCheck(value ? 1 : 0);
    m_directCopy.EnableWindow(value);
}

// Asks the target drive what it can do and sets the burn proof and test write boxes to match. If
// the drive is busy or fails CopyEngineCheckTarget, the boxes keep their state; without a device
// interface both are cleared and disabled.
void CDiscCopyPanel::UpdateTargetOptions(int target) {
    IUnknown* device = nullptr;
    if (FAILED(kvsGetDeviceInterface(target, &device)) || !device) {
        m_burnProof.SetCheck(0);
        m_burnProof.EnableWindow(FALSE);
        m_testWrite.SetCheck(0);
        m_testWrite.EnableWindow(FALSE);
        return;
    }
    IEngineDeviceControl* control = gfnQueryEngine<IEngineDeviceControl>(device, IID_IEngineDeviceControl);
    if (control && !control->IsBusy() && CopyEngineCheckTarget(target)) {
        // Both start at 0, so a failed query leaves burn proof and test write off.
        DWORD caps = 0, flags = 0;
        if (IEngineDevice* dev = gfnQueryEngine<IEngineDevice>(device, IID_IEngineDevice)) {
            dev->GetCapabilities(&caps);
            dev->GetDiscFlags(&flags, nullptr);
            dev->Release();
        }
        // Flags 0x148 tick the box even without capability 0x10, but then it cannot be changed.
        // Capabilities 0x18 with flags 0x200 give burn proof ticked and enabled, and test write
        // cleared and disabled.
        m_burnProof.SetCheck((flags & 0x148) || (caps & 0x10) ? 1 : 0);
        m_burnProof.EnableWindow((caps & 0x10) != 0);
        const BOOL allowed = (caps & 0x8) && !(flags & 0x600);
        // Keeps a tick the user made only while the drive and disc allow it; it never adds one.
        m_testWrite.SetCheck(m_testWrite.GetCheck() && allowed ? 1 : 0);
        m_testWrite.EnableWindow(allowed);
    }
    // The interfaces obtained here are released on the way out, including after a busy drive;
    // control can be null when the query failed.
    if (control) control->Release();
    device->Release();
}

// Returns FALSE with the job untouched when the page's values fail validation. Otherwise the whole
// structure is cleared first, so fields not set below are 0.
BOOL CDiscCopyPanel::FillJob(DISC_COPY_JOB* job) {
    if (!UpdateData(TRUE)) return FALSE;
    std::memset(job, 0, sizeof *job);
    job->cbSize = sizeof *job;
    const int sourceIndex = m_sourceList.GetCurSel();
    // -1 stands for no selection and 0 for the browse or folder entry, so the drive letter is
    // passed on for a real drive only.
    job->nSource = sourceIndex < 0 ? -1 : (sourceIndex >= m_nFolderEntryIndex ? 0 : SourceLetter());
    job->nTarget = TargetLetter();
    job->bImageSource = m_imageRadio.GetCheck() ? 1 : 0;
    job->bFolderSource = m_bFolderSource ? 1 : 0;
    CString path;
    if (m_bFolderSource) path = thePreferenceConfig.m_strBrowseVideoFolder;
    else if (job->bImageSource) m_imagePath.GetWindowText(path);
    // The path stays empty for a disc source. A longer path is cut to fit the field and still gets
    // its terminator.
    lstrcpynA(job->szSourcePath, path, sizeof job->szSourcePath);
    job->nReadSpeed = SelectionData(m_readSpeeds);
    // Refilling the list gives the speed unit for the job; the speed is read after it so that it
    // belongs to the list as it now stands.
    job->fWriteUnit = (float)gfnFillWriteSpeedCombo(job->nTarget, &m_writeSpeeds);
    job->nWriteSpeed = SelectionData(m_writeSpeeds);
    job->bDirectCopy = m_directCopy.GetCheck() ? 1 : 0;
    job->bTestWrite = m_testWrite.GetCheck() ? 1 : 0;
    job->bBurnProof = m_burnProof.GetCheck() ? 1 : 0;
    job->bAutoEject = thePreferenceConfig.m_bAutoEject ? 1 : 0;
    job->nCopies = m_nCopies;
    // The job points back at this page and its speed list, so it must not be used after the page
    // is gone.
    job->pOwner = this;
    job->pWriteSpeedList = &m_writeSpeeds;
    CString working;
    gfnGetWorkingFolder(&working);
    lstrcpynA(job->szWorkingFolder, working, sizeof job->szWorkingFolder);
    job->bFeature1 = job->bFeature2 = 1;
    CKVSApp* app = KVSGetApp();
    job->bFirstUse = app && app->m_bFirstFileDialog ? 1 : 0;
    if (app) lstrcpynA(job->szMyDocuments, app->m_szMyDocuments, sizeof job->szMyDocuments);
    job->bFeature3 = job->bFeature4 = job->bFeature5 = 1;
    return TRUE;
}

void CDiscCopyPanel::OnCopy() {
    // If the advanced options were never opened, the speeds are filled now, before FillJob reads
    // the selections.
    if (!m_bSpeedsFilled) {
        m_bSpeedsFilled = 1;
        RefreshTarget();
        RefreshReadSpeeds();
    }
    DISC_COPY_JOB job;
    if (!FillJob(&job)) return;
    // The folder may be one remembered from earlier and no longer exist, so it is checked just
    // before the run.
    if (job.bFolderSource && !IsFolder(job.szSourcePath)) {
        CString text;
        AfxFormatString1(text, IDS_COPY_FOLDER_MISSING, job.szSourcePath);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        return;
    }
    {
        // The copy runs here, on this thread, and CopyEngine holds this page
        // until it returns: the launcher takes no input meanwhile.
        CLauncherBusy busy(m_pHost);
        CopyEngineRun(&job);
    }
    // FillJob took this flag from the application; whatever value the job holds after the run goes
    // back there.
    if (CKVSApp* app = KVSGetApp()) app->m_bFirstFileDialog = job.bFirstUse;
}

// Ejects the target disc. When armed by Alt+K, a drive whose name contains the text tested below
// gets an extra engine step first; the arming is used up whether the name matches or not.
void CDiscCopyPanel::OnEjectTarget() {
    const int target = TargetLetter();
    if (target <= 0) {
        UpdateDirectCopyOption();
        return;
    }
    if (m_bHiddenKeyMode) {
        m_bHiddenKeyMode = 0;
        char name[300] = "";
        if (!kvsGetDeviceName(kvsGetDeviceIndex(target), name, sizeof name)) {
            // Without a name the drive letter stands in, which cannot match the text below, so
            // just the plain eject follows.
            name[0] = (char)target;
            name[1] = 0;
        }
        if (strstr(name, "RICOH DVD+RW")) CopyEngineBeforeEject(target);
    }
    CWaitCursor wait;
    kvsAutoEject(target);
}

void CDiscCopyPanel::OnEjectSource() {
    const int source = SourceLetter();
    if (source <= 0) return;
    {
        CWaitCursor wait;
        kvsAutoEject(source);
    }
    // Returns to disc mode, which also brings the read speed and direct copy controls up to date.
    SetSourceMode(TRUE);
}

// Normally shows the device information. When armed by Alt+K it sends a tray command to the drive
// instead.
void CDiscCopyPanel::OnTargetDeviceInfo() {
    const int target = TargetLetter();
    if (target == -1) return;
    if (!m_bHiddenKeyMode) {
        gfnShowDeviceInfo(target, this, 0);
        return;
    }
    IUnknown* client = nullptr;
    if (FAILED(kvsGetDeviceClient(target, &client)) || !client) return;
    // Disarmed only once the drive's client is at hand, so a failure above leaves the command
    // armed for another try.
    m_bHiddenKeyMode = 0;
    if (IEngineDeviceControl* control = gfnQueryEngine<IEngineDeviceControl>(client, IID_IEngineDeviceControl)) {
        CWaitCursor wait;
        // Unlock is paired with a successful Lock; if the lock is refused, the tray is left alone.
        if (control->Lock() == S_OK) {
            control->SetTray(0);
            control->Unlock();
        }
        control->Release();
    }
    client->Release();
}

void CDiscCopyPanel::OnEjectTargetCommand() { OnEjectTarget(); }

void CDiscCopyPanel::OnEjectSourceCommand() { OnEjectSource(); }

void CDiscCopyPanel::OnTargetDeviceInfoCommand() { OnTargetDeviceInfo(); }

void CDiscCopyPanel::OnSourceDiscInfo() {
    if (m_sourceList.GetCurSel() != -1) gfnShowDiscInfo(SourceLetter(), this);
}

void CDiscCopyPanel::OnSourceDeviceInfo() {
    if (m_sourceList.GetCurSel() != -1) gfnShowDeviceInfo(SourceLetter(), this, 2);
}

void CDiscCopyPanel::OnTargetDiscInfo() {
    if (m_targetList.GetCurSel() != -1) gfnShowDiscInfo(TargetLetter(), this);
}

void CDiscCopyPanel::OnPreferences() {
    CPreferenceDlg dlg(this);
    dlg.DoModal();
}

// Opens the menu at the middle of the button. The page is the owner, so a choice comes back
// through the ON_COMMAND entries of its message map.
void CDiscCopyPanel::TrackMenu(int submenu, CWnd& button) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_POPUP_MENUS)) return;
    CMenu* popup = menu.GetSubMenu(submenu);
    if (!popup) return;
    CRect rc;
    button.GetWindowRect(&rc);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, rc.CenterPoint().x, rc.CenterPoint().y, this);
}

// The numbers are zero-based positions in IDR_POPUP_MENUS, so a submenu inserted before them would
// shift both calls.
void CDiscCopyPanel::OnSourceMenu() { TrackMenu(5, m_sourceMenu); }

void CDiscCopyPanel::OnTargetMenu() { TrackMenu(4, m_targetMenu); }

void CDiscCopyPanel::OnBrowseImage() {
    // Image mode is switched on before the dialog opens and stays on after a cancel, which leaves
    // the old path in place.
    SetSourceMode(FALSE);
    CString filter;
    filter.LoadString(IDS_COPY_IMAGE_FILTER);
    CString path;
    if (gfnBrowseFile(&path, nullptr, filter, ".ixb", m_hWnd, TRUE)) m_imagePath.SetWindowText(path);
}

// Does not call the base class, which would end this modeless page; the host gets the command and
// decides. OnCancel does the same.
void CDiscCopyPanel::OnOK() {
    if (m_pHost) m_pHost->SendMessage(WM_COMMAND, IDOK, 0);
}

void CDiscCopyPanel::OnCancel() {
    if (m_pHost) m_pHost->SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// Feeds the tool tip and pops it on a left click, with its reshow delay cut to 1 ms for that
// moment and then set to 100. A second Alt+K disarms the first. The message always goes on to the
// base class.
BOOL CDiscCopyPanel::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip && m_pToolTip->m_hWnd) {
        gfnToolTipRelayEvent(m_pToolTip, pMsg);
        if (pMsg->message == WM_LBUTTONDOWN || pMsg->message == WM_LBUTTONUP) {
            m_pToolTip->m_bRefreshing = m_pToolTip->m_bHideTip = TRUE;
            m_pToolTip->SetDelayTime(TTDT_RESHOW, 1);
            m_pToolTip->Pop();
            m_pToolTip->SetDelayTime(TTDT_RESHOW, 100);
            m_pToolTip->m_bRefreshing = m_pToolTip->m_bHideTip = FALSE;
        }
    }
    // Alt+K arms the drive steps of the next target eject or information
    // command; plain typing (an image path) leaves them alone.
    if (pMsg->message == WM_SYSCHAR && (pMsg->wParam == 'K' || pMsg->wParam == 'k') &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)))
        m_bHiddenKeyMode = !m_bHiddenKeyMode;
    return CDialog::PreTranslateMessage(pMsg);
}

// Draws the background obtained from the host, so the page blends in with it; without a host or a
// bitmap the default painting is used.
BOOL CDiscCopyPanel::OnEraseBkgnd(CDC* pDC) {
    if (!m_pHost) return (BOOL)Default();
    HBITMAP background = gfnGetWindowBkBitmap(m_pHost, this);
    if (!background) return (BOOL)Default();
    CRect rc;
    GetClientRect(&rc);
    gfnBitblt(pDC, 0, 0, rc.Width(), rc.Height(), background, 0, 0, SRCCOPY);
    return TRUE;
}

LRESULT CDiscCopyPanel::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    // Only the latest event is kept. The volume record is copied because the sender's data need
    // not last beyond this message, and it is zeroed for other devices so that OnInitDialog can
    // tell them apart.
    if (!m_bInitialised) {
        m_pendingWParam = wParam;
        std::memset(&m_pendingVolume, 0, sizeof m_pendingVolume);
        if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME)
            m_pendingVolume = *reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam);
        m_bDeviceChangePending = TRUE;
        return TRUE;
    }
    CWaitCursor wait;
    // Taken before the lists are refilled, so that the comparisons below can tell whether a
    // selection has moved.
    const int source = SourceLetter(), target = TargetLetter();
    int drive = 0;
    BOOL media = FALSE;
    if (gfnDecodeVolumeChange(wParam, lParam, &drive, &media)) {
        if (media) {
            // A new disc changes what its own drive offers, so just the speeds and options of the
            // affected drive are renewed.
            if (drive && drive == source) gfnFillDriveSpeedCombo(source, &m_readSpeeds);
            if (drive && drive == target && *m_pRecorder && drive == *m_pRecorder) {
                gfnFillWriteSpeedCombo(target, &m_writeSpeeds);
                UpdateTargetOptions(target);
            }
        } else {
            // The application's device list has to be current before the combos are filled from
            // it. The change handlers then run only for a list that ended up on another drive.
            if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
            FillRecorderCombos();
            if (TargetLetter() != target) OnTargetChanged();
            if (SourceLetter() != source) OnSourceChanged();
            ShowAdvanced();
        }
    }
    m_bDeviceChangePending = FALSE;
    m_pendingWParam = 0;
    return TRUE;
}
