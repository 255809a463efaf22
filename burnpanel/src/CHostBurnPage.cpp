// The burn page: the host's face, the settings records, the size slots and
// the meter.

#include "CHostBurnPage.h"

#include <shlwapi.h>

#include "BurnPageSingleton.h"
#include "BurnPanelModule.h"
#include "BurnPanelResIds.h"
#include "SpaceText.h"

namespace {

// Runs the page from the making of its window to its own deletion, and keeps the host's settings
// records, the controls and the space meter in step. OnInitDialog reads the records, fills the
// controls from them and builds the meter; the controls stay grey until Refresh finds items in the
// host. After that the controls lead: EnableControls and SaveToProject copy them back into the
// records through ReadOutputs, so a changed record must be shown before either runs. Sizes go from
// the host into the slots and on to the meter, which draws through the page's view methods.
const COLORREF kBlack = RGB(0, 0, 0);

// Drive of the work path before the host has told one.
const char kDefaultWork[] = "C:\\";

// Prefixes of the default output name by disc kind.
const char* const kNamePrefix[] = {"PVCD", "SVCD", "PDVD"};

// The null module handle stands for the running program, not this library; the folder comes back
// without a trailing backslash, so callers add their own.
CString HostProgramFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    ::PathRemoveFileSpecA(path);
    return path;
}

}  // namespace

// Makes no window: CreatePage does that, and the controls held by pointer stay null until
// OnInitDialog.
CHostBurnPage::CHostBurnPage(CWnd* pParent, IBurnPageHost* pHost, IBurnPageEventReceiver* pReceiver)
    : CuDialog(IDD_BURN_PAGE, GDLG_STYLE_CHILD, pParent), m_pHost(pHost), m_bAlive(FALSE), m_bInitFailed(FALSE),
      m_nRecorders(0), m_bCustomName(FALSE), m_bRefreshedOnce(FALSE), m_pReceiver(pReceiver), m_nState(kIdle),
      m_bHostEnabled(FALSE), m_pDrawer(nullptr) {}

// Releases the picture of a page that is deleted without Shutdown, as when CreatePage fails after
// set-up began; Shutdown nulls the pointer, so it is not released twice.
CHostBurnPage::~CHostBurnPage() {
    if (m_pDrawer) m_pDrawer->Release();
}

BOOL CHostBurnPage::CreatePage(CWnd* pParent) {
    if (!BurnPanelResource()) return FALSE;
    if (!fnCreate(pParent, BurnPanelResource())) return FALSE;
    // The FALSE that OnInitDialog returns only tells the dialog manager about the focus and does
    // not stop the window from being made, so a failed set-up is seen through these flags and the
    // window is taken down here.
    if (m_bInitFailed || !m_bAlive) {
        if (GetSafeHwnd()) DestroyWindow();
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Set-up.

BOOL CHostBurnPage::OnInitDialog() {
    fnSetBGBitmap("BurnPage\\BurnPageBG.png");
    CuDialog::OnInitDialog();
    // Asked for before MakeMeter, which puts the work item on this path's drive; an empty path
    // falls back to kDefaultWork there.
    if (m_pHost) m_pHost->GetWorkPath(&m_strWorkPath, 0);
    // A refused record ends the set-up before the controls are wrapped or the meter exists;
    // CreatePage sees the flag and destroys the window.
    if (!ReadRecords()) {
        m_bInitFailed = TRUE;
        return FALSE;
    }
    for (int row = 0; row < CSpaceMeter::kRows; ++row)
        for (int column = 0; column < CSpaceMeter::kColumns; ++column) {
            // The statics lie row after row in one array, so row 2, column 3 of a five-column
            // meter is element 13; MeterStatic uses the same sum.
            std::unique_ptr<CuStaticEx>& control = m_meterStatics[row * CSpaceMeter::kColumns + column];
            control.reset(new CuStaticEx);
            control->SubclassDlgItem(CSpaceMeter::RowControl(row, column), this);
            control->fnSetTextColor(kBlack);
            control->fnSetTransparent(TRUE);  // the page's ground shows through
        }
    m_discStatus.reset(new CuStaticEx);
    m_discStatus->SubclassDlgItem(IDC_DISC_STATUS, this);
    m_discStatus->fnSetTransparent(TRUE);
    m_burnButton.reset(new CuButtonEx);
    m_burnButton->SubclassDlgItem(IDC_BURN, this);
    m_burnButton->fnInit(0);
    if (m_burnButton->fnSetMainBitmapFile("IGNITA\\BurnPage\\BtnBurn.png", "IGNITA\\BurnPage\\BtnBurn-M.png", 0, 0,
                                          48, 48, 0))
        m_burnButton->fnSetRealSize();
    m_detailButton.reset(new CuButtonEx);
    m_detailButton->SubclassDlgItem(IDC_DETAIL, this);
    m_detailButton->fnInit(0);
    if (m_detailButton->fnSetMainBitmapFile("IGNITA\\BurnPage\\advanced.png", "IGNITA\\BurnPage\\advanced-m.png",
                                            m_output.dwDetailView ? 36 : 0, 0, 36, 32, 0))
        m_detailButton->fnSetRealSize();
    m_copies.fnInit(this, IDC_COPIES);
    m_copies.fnSetRange(1, 100);
    // The record's copies and the outputs must be in the controls before EnableControls below,
    // which reads them back and would otherwise overwrite the records with the template's blank
    // state.
    m_copies.fnSetValue((int)m_disc.dwCopies);
    ShowOutputs();
    // The limit holds for what the user types; a name set by SetDlgItemText is not cut to 32
    // characters.
    SendDlgItemMessage(IDC_OUTPUT_NAME, EM_LIMITTEXT, 32, 0);
    MakeMeter();
    // The host has not enabled the page yet, so this greys the controls until Refresh counts the
    // project's items.
    EnableControls();

    // The pattern in the page's corner, from the host program's folder.
    m_pDrawer = gfnNewIGDIPlusDrawAlphaBitmap();
    // A picture that cannot be loaded is dropped and the page goes on without it; DrawPattern
    // takes the null pointer as nothing to draw.
    if (m_pDrawer && !m_pDrawer->Load(HostProgramFolder() + "\\bitmap\\BurnPage\\Pattern.png", "", 0, 0, 0, 0)) {
        m_pDrawer->Release();
        m_pDrawer = nullptr;
    }
    static const struct {
        UINT control, text;
    } tips[] = {{IDC_BURN_TO_DISC, 6000}, {IDC_MAKE_FOLDER, 6001}, {IDC_MAKE_IMAGE, 6002},
                {IDC_FOLDER_PATH, 6007},  {IDC_IMAGE_PATH, 6008},  {IDC_BROWSE_FOLDER, 6009},
                {IDC_BROWSE_IMAGE, 6010}, {IDC_BURN, 6005},        {IDC_ERASE, 6006},
                {IDC_RECORDER, 6003},     {IDC_EJECT, 6012},       {IDC_COPIES, 6013},
                {IDC_OPTIONS, 6014},      {IDC_DETAIL, 6011}};
    for (const auto& tip : tips)
        if (CWnd* control = GetDlgItem(tip.control)) fnAddTool(control, tip.text);
    // Set as the last step, so CreatePage can tell a finished set-up from one that broke off;
    // WM_DESTROY clears it again.
    m_bAlive = TRUE;
    return TRUE;
}

// Without a host the records keep their initial values and the page still opens. With one, the
// first refusal stops the chain and the records after it are not read.
BOOL CHostBurnPage::ReadRecords() {
    if (!m_pHost) return TRUE;
    // Kinds 0 and 1, 2, 3, 4: each must come.
    return m_pHost->ExchangeRecord(BURNREC_ENGINE_OPTIONS, &m_engineOptions, TRUE, 0) &&
           m_pHost->ExchangeRecord(BURNREC_RECORDING, &m_recording, TRUE, 0) &&
           m_pHost->ExchangeRecord(BURNREC_OUTPUT, &m_output, TRUE, 0) &&
           m_pHost->ExchangeRecord(BURNREC_DISC, &m_disc, TRUE, 0) &&
           m_pHost->ExchangeRecord(BURNREC_PROJECT, &m_project, TRUE, 0);
}

void CHostBurnPage::ShowOutputs() {
    CheckDlgButton(IDC_BURN_TO_DISC, m_output.dwBurnToDisc ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MAKE_FOLDER, m_output.dwMakeFolder ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_MAKE_IMAGE, m_output.dwMakeImage ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_FOLDER_PATH, m_output.strFolder);
    SetDlgItemText(IDC_IMAGE_PATH, m_output.strImage);
    SetDlgItemText(IDC_OUTPUT_NAME, m_disc.strName);
}

// Takes the controls' state into the output and disc records. Without a window it leaves the
// records as they were, so a later save still has the last known values.
void CHostBurnPage::ReadOutputs() {
    if (!GetSafeHwnd()) return;
    m_output.dwBurnToDisc = IsDlgButtonChecked(IDC_BURN_TO_DISC) == BST_CHECKED;
    m_output.dwMakeFolder = IsDlgButtonChecked(IDC_MAKE_FOLDER) == BST_CHECKED;
    m_output.dwMakeImage = IsDlgButtonChecked(IDC_MAKE_IMAGE) == BST_CHECKED;
    GetDlgItemText(IDC_FOLDER_PATH, m_output.strFolder);
    GetDlgItemText(IDC_IMAGE_PATH, m_output.strImage);
    GetDlgItemText(IDC_OUTPUT_NAME, m_disc.strName);
    m_disc.dwCopies = (DWORD)m_copies.fnGetValue();
}

// Builds the meter anew from the output record. Each item starts with size 0, and ReadSizes fills
// in the real figures later.
void CHostBurnPage::MakeMeter() {
    m_pMeter.reset(new CSpaceMeter(BurnPanelResource(), this));
    const CString work = m_strWorkPath.IsEmpty() ? CString(kDefaultWork) : m_strWorkPath;
    m_pMeter->AddItem(SPACE_ITEM_WORK, work, 0, SpaceSizeText(BurnPanelResource(), 0), 0, m_output.dwDetailView);
    // Free space is measured after AddItem because SetAvailable drops a figure for a drive that
    // has no group yet.
    MeasureFreeSpace(work);
    // The disc's line comes with the recorder (the engine's part).
    if (m_output.dwMakeFolder) {
        m_pMeter->AddItem(SPACE_ITEM_FOLDER, m_output.strFolder, 0, SpaceSizeText(BurnPanelResource(), 0), 0,
                          m_output.dwDetailView);
        MeasureFreeSpace(m_output.strFolder);
    }
    if (m_output.dwMakeImage) {
        m_pMeter->AddItem(SPACE_ITEM_IMAGE, m_output.strImage, 0, SpaceSizeText(BurnPanelResource(), 0), 0,
                          m_output.dwDetailView);
        MeasureFreeSpace(m_output.strImage);
    }
    // Shows or hides groups and items alike; a group made by AddItem starts visible even when its
    // item was added hidden.
    m_pMeter->Expand(m_output.dwDetailView);
    m_pMeter->Draw();
}

// ---------------------------------------------------------------------------
// Sizes and free space.

void CHostBurnPage::ReadSizes() {
    if (!m_pHost) return;
    ULONGLONG disc = 0, work = 0, image = 0, folder = 0;
    CString discText, workText, imageText, folderText;
    // On a refusal the slots and the meter keep their former sizes, since nothing has been stored
    // yet.
    if (!m_pHost->GetSizes(&disc, &work, &image, &folder, &discText, &workText, &imageText, &folderText)) return;
    m_sizes[kSizeDisc] = {disc, discText};
    m_sizes[kSizeWork] = {work, workText};
    m_sizes[kSizeImage] = {image, imageText};
    m_sizes[kSizeFolder] = {folder, folderText};
    // Needs the work, image and folder slots just filled, and must come before the work item is
    // given its size below.
    ComputeHardDiskTotal();
    if (!m_pMeter) return;
    // Items the meter does not hold are passed over, so outputs that are off need no test here.
    m_pMeter->SetItemSize(SPACE_ITEM_DISC, disc, discText);
    m_pMeter->SetItemSize(SPACE_ITEM_IMAGE, image, imageText);
    m_pMeter->SetItemSize(SPACE_ITEM_FOLDER, folder, folderText);
    // The work item shows the hard-disk total, not the bare work size, because it also carries the
    // outputs that have no item of their own.
    m_pMeter->SetItemSize(SPACE_ITEM_WORK, m_sizes[kSizeHardDisk].bytes, m_sizes[kSizeHardDisk].text);
}

// Adds to the work size the output that will be built there. For a DVD with work 1000 and folder
// 4000, the total is 5000 while the folder output is off and 1000 while it is on, the folder's own
// item then carrying the 4000. If the host cannot tell the kind, the former total stays.
void CHostBurnPage::ComputeHardDiskTotal() {
    int kind = BURNPAGE_DVD;
    if (!m_pHost || !m_pHost->GetDiscKind(&kind, 0)) return;
    ULONGLONG total = m_sizes[kSizeWork].bytes;
    // An output that is off is built in the work folder; one that is on has
    // its own item on its own drive.
    if (kind == BURNPAGE_DVD) {
        if (!m_output.dwMakeFolder) total += m_sizes[kSizeFolder].bytes;
    } else if (!m_output.dwMakeImage) {
        total += m_sizes[kSizeImage].bytes;
    }
    m_sizes[kSizeHardDisk] = {total, SpaceSizeText(BurnPanelResource(), total)};
}

// The figure goes to the whole drive, so items that share a drive share one free-space value.
void CHostBurnPage::MeasureFreeSpace(LPCTSTR path) {
    if (!m_pMeter) return;
    const CString drive = SpaceDriveOfPath(path);
    const ULONGLONG free = SpaceFreeBytes(drive);
    m_pMeter->SetAvailable(drive, free, SpaceSizeText(BurnPanelResource(), free));
}

// The work drive is measured once; a folder or image on the same drive is skipped, with letter
// case ignored, because its group already has the figure.
void CHostBurnPage::MeasureAllFreeSpace() {
    const CString work = m_strWorkPath.IsEmpty() ? CString(kDefaultWork) : m_strWorkPath;
    const CString workDrive = SpaceDriveOfPath(work);
    MeasureFreeSpace(work);
    if (m_output.dwMakeFolder && SpaceDriveOfPath(m_output.strFolder).CompareNoCase(workDrive) != 0)
        MeasureFreeSpace(m_output.strFolder);
    if (m_output.dwMakeImage && SpaceDriveOfPath(m_output.strImage).CompareNoCase(workDrive) != 0)
        MeasureFreeSpace(m_output.strImage);
}

// ---------------------------------------------------------------------------
// The host's face.

void CHostBurnPage::MakeDefaultName() {
    // A name given by the host is kept; Refresh clears the flag before it calls here for a new
    // one.
    if (m_bCustomName) return;
    CString name;
    int kind = BURNPAGE_DVD;
    if (m_pHost) {
        // The kind is an index into the three prefixes, so a value outside 0 to 2 must be replaced
        // before it is used.
        if (!m_pHost->GetDiscKind(&kind, 0) || kind < 0 || kind > 2) kind = BURNPAGE_DVD;
        SYSTEMTIME now;
        ::GetLocalTime(&now);
        // Prefix, two-digit year, month, day, hour and minute give 16 characters, such as PVCD_
        // and six digits, an underscore and four more, well within the edit's limit of 32.
        name.Format("%s_%02d%02d%02d_%02d%02d", kNamePrefix[kind], now.wYear - 2000, now.wMonth, now.wDay, now.wHour,
                    now.wMinute);
    }
    // Without a host the name is empty, and that empties the edit as well.
    m_disc.strName = name;
    if (GetSafeHwnd()) SetDlgItemText(IDC_OUTPUT_NAME, name);
}

// Brings the page up to date when the host shows it: name, sizes, free space, then the controls.
// FALSE means there is no window, no host or no item count from it.
BOOL CHostBurnPage::Refresh() {
    if (!GetSafeHwnd()) return FALSE;
    // Paints what is pending first, so the page does not stand half drawn while sizes and drives
    // are read.
    UpdateWindow();
    CWaitCursor wait;
    CString name;
    if (m_pHost && m_pHost->GetOutputName(&name) && !name.IsEmpty()) {
        m_bCustomName = TRUE;
        m_disc.strName = name;
        SetDlgItemText(IDC_OUTPUT_NAME, name);
    } else {
        // Must be cleared before MakeDefaultName, which returns at once while the flag is set.
        m_bCustomName = FALSE;
        MakeDefaultName();
    }
    // With rule 0 the sizes are read on the first refresh only, and again after ReloadSettings
    // clears the flag; with another rule they are read at each refresh.
    if (m_pHost && (m_pHost->GetRebuildRule() != 0 || !m_bRefreshedOnce)) ReadSizes();
    MeasureAllFreeSpace();
    if (m_pMeter) m_pMeter->Draw();
    m_bRefreshedOnce = TRUE;
    m_bHostEnabled = FALSE;
    int count = 0;
    if (!m_pHost || !m_pHost->GetItemCount(&count)) return FALSE;
    // An empty project greys the controls, since EnableControls asks for this flag first.
    m_bHostEnabled = count != 0;
    EnableControls();
    // Puts the caret at the start of both paths and scrolls to it, so that a long path shows its
    // drive and not its tail.
    for (UINT id : {IDC_FOLDER_PATH, IDC_IMAGE_PATH}) {
        SendDlgItemMessage(id, EM_SETSEL, 0, 0);
        SendDlgItemMessage(id, EM_SCROLLCARET, 0, 0);
        if (CWnd* edit = GetDlgItem(id)) edit->Invalidate();
    }
    return TRUE;
}

BOOL CHostBurnPage::CanLeave() { return m_nState == kIdle; }
BOOL CHostBurnPage::IsIdle() { return m_nState == kIdle; }

// An empty or inverted rectangle leaves the page where it is. Edges are turned into a size: left
// 10 and right 210 give a width of 200.
void CHostBurnPage::SetLayout(const RECT* place) {
    if (!place || place->right <= place->left || place->bottom <= place->top || !GetSafeHwnd()) return;
    MoveWindow(place->left, place->top, place->right - place->left, place->bottom - place->top);
}

void CHostBurnPage::SetPageType(int what, int value) {
    if (what == 1 && GetSafeHwnd()) {
        // The image file takes the new kind's name; the rest of the change
        // (outputs a kind allows) is the outputs' part.
        static const UINT names[] = {1201, 1202, 1203};
        // The range test guards the index into names. Only the part after the last backslash is
        // replaced; a path without one, or a text missing from the resources, leaves the image
        // path alone.
        if (value >= 0 && value <= 2 && m_output.strImage.GetLength() > 0) {
            const CString file = BurnPanelString(names[value]);
            CString path = m_output.strImage;
            const int cut = path.ReverseFind('\\');
            if (!file.IsEmpty() && cut >= 0) {
                m_output.strImage = path.Left(cut + 1) + file;
                SetDlgItemText(IDC_IMAGE_PATH, m_output.strImage);
            }
        }
    }
    // Read again because the disc kind decides which output is counted in the work folder.
    ReadSizes();
    if (m_pMeter) m_pMeter->Draw();
}

void CHostBurnPage::LoadFromProject() {
    if (!m_pHost) return;
    m_pHost->ExchangeRecord(BURNREC_PROJECT, &m_project, TRUE, 0);
    CString work;
    if (m_pHost->GetWorkPath(&work, 0) && !work.IsEmpty()) {
        m_strWorkPath = work;
        if (m_pMeter) {
            // The new drive's group may have just been made, visible and with no free space, so it
            // is given the detail view's state here and its space on the next line.
            if (CSpaceGroup* group = m_pMeter->MoveItem(SPACE_ITEM_WORK, work)) group->bVisible = m_output.dwDetailView;
            MeasureFreeSpace(work);
        }
    }
    ReadSizes();
    if (m_pMeter && m_output.dwDetailView) m_pMeter->Draw();
}

// Ends the page and frees it, so the object must come from new and the caller may not touch it
// afterwards.
int CHostBurnPage::Shutdown() {
    // The meter goes first because it draws through this page.
    m_pMeter.reset();
    if (m_pDrawer) m_pDrawer->Release();
    m_pDrawer = nullptr;
    // Destroyed while the object is still whole, so that WM_DESTROY reaches WindowProc below.
    if (GetSafeHwnd()) DestroyWindow();
    // Must come before the deletion: the export would otherwise hand out a freed page instead of
    // making a new one.
    ForgetBurnPage(this);
    delete this;
    return 1;
}

// Writes back the output, disc and recording records, FALSE being the direction towards the host;
// the engine options and the project are only read by this page.
BOOL CHostBurnPage::SaveToProject() {
    if (!m_pHost) return TRUE;
    ReadOutputs();
    m_pHost->ExchangeRecord(BURNREC_OUTPUT, &m_output, FALSE, 0);
    m_pHost->ExchangeRecord(BURNREC_DISC, &m_disc, FALSE, 0);
    m_pHost->ExchangeRecord(BURNREC_RECORDING, &m_recording, FALSE, 0);
    return TRUE;
}

BOOL CHostBurnPage::SaveIfIdle() {
    if (m_nState != kIdle) return FALSE;
    SaveToProject();
    return TRUE;
}

void CHostBurnPage::ReloadSettings() {
    // Makes the next Refresh read the sizes even under rebuild rule 0.
    m_bRefreshedOnce = FALSE;
    if (!m_pHost) return;
    m_pHost->ExchangeRecord(BURNREC_RECORDING, &m_recording, TRUE, 0);
    int kind = BURNPAGE_DVD;
    if (!m_pHost->GetDiscKind(&kind, 0) || kind < 0 || kind > 2) kind = BURNPAGE_DVD;
    static const UINT names[] = {1201, 1202, 1203};
    const CString file = BurnPanelString(names[kind]);
    CString path;
    if (GetSafeHwnd()) GetDlgItemText(IDC_IMAGE_PATH, path);
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(path, drive, dir, fname, ext);
    // Keeps the folder of the path in the edit: D:\\Out\\old.img gives D: and \\Out\\, to which
    // the new kind's file name is added.
    CString folder = CString(drive) + dir;
    // Needed when the path has a drive but no folder, as D: alone would name that drive's current
    // folder.
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != '\\') folder += '\\';
    if (!file.IsEmpty()) {
        m_output.strImage = folder + file;
        if (GetSafeHwnd()) SetDlgItemText(IDC_IMAGE_PATH, m_output.strImage);
    }
}

// ---------------------------------------------------------------------------
// The engine's sink.

BOOL CHostBurnPage::Ready() { return TRUE; }

// The receiver gets a pointer to the page's own recording record, which lives no longer than the
// page.
BOOL CHostBurnPage::OnEngineEvent(int a, int b, int c) {
    if (m_pReceiver) m_pReceiver->OnBurnEvent(a, b, c, &m_recording, 0, 0);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Controls.

void CHostBurnPage::EnableControls() {
    if (!GetSafeHwnd()) return;
    const BOOL idle = m_nState == kIdle;
    const BOOL enabled = m_bHostEnabled;
    const BOOL recorder = m_nRecorders > 0;
    int kind = BURNPAGE_DVD;
    if (m_pHost && !m_pHost->GetDiscKind(&kind, 0)) kind = BURNPAGE_DVD;
    const BOOL dvd = kind == BURNPAGE_DVD;
    // Comes before the tests so that a box just clicked counts; it also overwrites the output and
    // disc records with what the controls show.
    ReadOutputs();
    auto enable = [this](UINT id, BOOL on) {
        if (CWnd* control = GetDlgItem(id)) control->EnableWindow(on);
    };
    enable(IDC_OUTPUT_NAME, enabled && idle);
    enable(IDC_RECORDER, enabled && recorder && idle);
    enable(IDC_EJECT, enabled && recorder && idle);
    m_copies.fnEnable(enabled && recorder && idle);
    enable(IDC_BURN_TO_DISC, enabled && recorder);
    enable(IDC_MAKE_FOLDER, enabled && dvd);
    enable(IDC_FOLDER_PATH, enabled && dvd && m_output.dwMakeFolder);
    enable(IDC_BROWSE_FOLDER, enabled && dvd && m_output.dwMakeFolder);
    enable(IDC_MAKE_IMAGE, enabled);
    enable(IDC_IMAGE_PATH, enabled && m_output.dwMakeImage);
    enable(IDC_BROWSE_IMAGE, enabled && m_output.dwMakeImage);
    enable(IDC_DETAIL, enabled);
    enable(IDC_OPTIONS, enabled && idle);
    // At least one output must be possible as well as ticked: a disc needs a recorder and a folder
    // needs the DVD kind, so a ticked folder for another kind does not enable burning.
    const BOOL something = (m_output.dwBurnToDisc && recorder) || (dvd && m_output.dwMakeFolder) ||
                           m_output.dwMakeImage;
    enable(IDC_BURN, something && enabled);
    enable(IDC_ERASE, FALSE);
}

void CHostBurnPage::DrawPattern(HDC dc) {
    int cx = 0, cy = 0;
    if (!m_pDrawer || !m_pDrawer->GetSize(&cx, &cy)) return;
    RECT client;
    GetClientRect(&client);
    // Sets the picture in the lower right corner: 100 by 80 in a client area of 600 by 400 lands
    // at 500, 320.
    m_pDrawer->Draw(dc, client.right - cx, client.bottom - cy, 0, 0);
}

LRESULT CHostBurnPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND: {
        fnPaintBackground((HDC)wParam);
        DrawPattern((HDC)wParam);
        // TRUE tells the system that the ground is done, so the default brush does not paint over
        // it.
        return TRUE;
    }
    case WM_DESTROY:
        m_bAlive = FALSE;
        break;
    case WM_COMMAND:
        // Ticking an output changes which path edits and buttons may be used; the message still
        // goes on to the base class.
        if (HIWORD(wParam) == BN_CLICKED &&
            (LOWORD(wParam) == IDC_MAKE_FOLDER || LOWORD(wParam) == IDC_MAKE_IMAGE ||
             LOWORD(wParam) == IDC_BURN_TO_DISC))
            EnableControls();
        break;
    default:
        break;
    }
    return CuDialog::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// The meter's statics.

CuStaticEx* CHostBurnPage::MeterStatic(UINT id) {
    for (int row = 0; row < CSpaceMeter::kRows; ++row)
        for (int column = 0; column < CSpaceMeter::kColumns; ++column)
            if (CSpaceMeter::RowControl(row, column) == id) return m_meterStatics[row * CSpaceMeter::kColumns + column].get();
    return nullptr;
}

BOOL CHostBurnPage::IsReady() { return GetSafeHwnd() != nullptr; }

void CHostBurnPage::SetText(UINT id, LPCTSTR text) { SetDlgItemText(id, text); }

void CHostBurnPage::Show(UINT id, BOOL show) {
    if (CWnd* control = GetDlgItem(id)) control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CHostBurnPage::SetColor(UINT id, COLORREF color) {
    // Null for an id outside the meter and for a static not made yet, and then nothing is
    // coloured.
    if (CuStaticEx* control = MeterStatic(id)) {
        control->fnSetTextColor(color);
        control->Invalidate();
    }
}
