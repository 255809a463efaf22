// The authoring host's burn page.

#include "CBurnPage.h"

#include <shlobj.h>
#include <string.h>

#include "resource.h"

// Runs a dialog page that gathers the choices for writing a disc and shows how much the project
// will take up. Refresh carries the disc's volume name, size, playing time and format into the
// controls, and OnVolumeChanged carries an edited name back; m_bFilling keeps the first from
// setting off the second. UpdateOutputControls works out which path boxes may be used from the
// check boxes, the disc format and m_bBusy, so a change to one of these has to be followed by a
// call to it. The list, storage text and busy operations reach into child windows and need Create
// to have run.
BEGIN_MESSAGE_MAP(CBurnPage, CDialog)
    ON_BN_CLICKED(IDC_BURN_START, OnBurn)
    ON_BN_CLICKED(IDC_BURN_ERASE, OnErase)
    ON_BN_CLICKED(IDC_BURN_CANCEL, OnStop)
    ON_EN_CHANGE(IDC_OUT_LABEL, OnVolumeChanged)
    ON_BN_CLICKED(IDC_OUT_RECORD, OnOutputChecks)
    ON_BN_CLICKED(IDC_OUT_FOLDER_CHECK, OnOutputChecks)
    ON_BN_CLICKED(IDC_OUT_IMAGE_CHECK, OnOutputChecks)
    ON_BN_CLICKED(IDC_OUT_OTHER_CHECK, OnOutputChecks)
    ON_BN_CLICKED(IDC_ADV_PERSONAL, OnOutputChecks)
    ON_BN_CLICKED(IDC_OUT_FOLDER_BROWSE, OnBrowseFolder)
    ON_BN_CLICKED(IDC_OUT_OTHER_BROWSE, OnBrowseOther)
    ON_BN_CLICKED(IDC_ADV_PERSONAL_BROWSE, OnBrowsePersonal)
    ON_BN_CLICKED(IDC_OUT_IMAGE_BROWSE, OnBrowseImage)
    ON_BN_CLICKED(IDC_REC_EJECT, OnRecorderButton)
    ON_BN_CLICKED(IDC_REC_REFRESH, OnRecorderButton)
END_MESSAGE_MAP()

namespace {

// The groups' controls in the order the burn library's helpers take them.
const UINT kOutput[] = {IDC_OUT_GROUP,         IDC_OUT_LABEL_STATIC, IDC_OUT_LABEL,        IDC_OUT_RECORD,
                        IDC_OUT_FOLDER_CHECK,  IDC_OUT_FOLDER_PATH,  IDC_OUT_FOLDER_BROWSE, IDC_OUT_IMAGE_CHECK,
                        IDC_OUT_IMAGE_PATH,    IDC_OUT_IMAGE_BROWSE, IDC_OUT_OTHER_CHECK,  IDC_OUT_OTHER_PATH,
                        IDC_OUT_OTHER_BROWSE};
const UINT kRecorder[] = {IDC_REC_GROUP,         IDC_REC_STATIC,        IDC_REC_LIST,        IDC_REC_EJECT,
                          IDC_REC_SPEED_STATIC,  IDC_REC_SPEED,         IDC_REC_COPIES_STATIC, IDC_REC_COPIES_SPIN,
                          IDC_REC_COPIES,        IDC_REC_REFRESH};
const UINT kContents[] = {IDC_ADV_GROUP,    IDC_ADV_RUNTIME,       IDC_ADV_PROJECT_GROUP,   IDC_ADV_PROJECT,
                          IDC_ADV_PERSONAL, IDC_ADV_PERSONAL_PATH, IDC_ADV_PERSONAL_BROWSE, IDC_ADV_ARCHIVE};
const UINT kRecorderOptions[] = {IDC_RADV_GROUP,      IDC_RADV_WRITE_TEST,  IDC_RADV_BURN_PROOF,
                                 IDC_RADV_FORMAT,     IDC_RADV_APPENDABLE,  IDC_RADV_QUICK_EJECT};
// kGroups writes the counts as plain numbers, so these checks stop the build when a control is
// added to an array without a change to its count.
static_assert(sizeof kOutput / sizeof kOutput[0] == 13, "the output group has 13 controls");
static_assert(sizeof kRecorder / sizeof kRecorder[0] == 10, "the recorder group has 10 controls");
static_assert(sizeof kContents / sizeof kContents[0] == 8, "the contents group has 8 controls");
static_assert(sizeof kRecorderOptions / sizeof kRecorderOptions[0] == 6, "the recorder options group has 6 controls");

// The position in kGroups is the group number: 0 is the output group and 3 the recorder options,
// as in the BURN_GROUP_ values. GetGroupControl and GetGroupSize index it directly, so the order
// has to match those values.
struct Group {
    const UINT* ids;
    int count;
} const kGroups[] = {{kOutput, 13}, {kRecorder, 10}, {kContents, 8}, {kRecorderOptions, 6}};

// Storage fields that show a text (7 and 12 hold byte counts).
bool IsTextField(int field) { return field >= 2 && field <= 16 && field != 7 && field != 12; }

}  // namespace

// m_values() zeroes the whole array, so a byte count that was not set yet reads as 0.
CBurnPage::CBurnPage() : m_pProject(nullptr), m_values(), m_bBusy(FALSE), m_bFilling(FALSE) {}

CBurnPage::~CBurnPage() {}

BOOL CBurnPage::Create(CWnd* pParent) { return CDialog::Create(IDD_BURN, pParent); }

BOOL CBurnPage::OnInitDialog() {
    CDialog::OnInitDialog();
    // The member controls have no window until SubclassDlgItem attaches them, so this comes before
    // their first use below.
    m_recorders.SubclassDlgItem(IDC_REC_LIST, this);
    m_speeds.SubclassDlgItem(IDC_REC_SPEED, this);
    m_progress.SubclassDlgItem(IDC_BURN_PROGRESS, this);
    m_diskType.SubclassDlgItem(IDC_BURN_DISK_TYPE, this);
    m_diskType.fnInit();
    // SetProgress clamps to this same range.
    m_progress.SetRange32(0, 100);
    ::SendDlgItemMessage(m_hWnd, IDC_REC_COPIES_SPIN, UDM_SETRANGE32, 1, 999);
    SetDlgItemText(IDC_REC_COPIES, "1");
    CheckDlgButton(IDC_OUT_RECORD, BST_CHECKED);
    CheckDlgButton(IDC_ADV_PROJECT, BST_CHECKED);
    // The meter lies over its placeholder.
    CRect place;
    // GetWindowRect answers in screen coordinates, but a child is placed in the dialog's client
    // coordinates. With the client area starting at (200, 150), a placeholder at (220, 400)
    // becomes (20, 250).
    GetDlgItem(IDC_BURN_USAGE_PLACE)->GetWindowRect(&place);
    ScreenToClient(&place);
    m_pUsage.reset(new CDiscUsage);
    m_pUsage->fnCreate(this, IDC_BURN_USAGE, place, 1);
    // Refresh returns early without a disc, so the path boxes are matched to their checks here
    // first.
    UpdateOutputControls();
    SetStatusText("Choose the outputs and press Burn.");
    // Runs after the meter exists, because UpdateDiscUsage passes over the meter while m_pUsage is
    // empty. A project set before the window was created is first shown here.
    Refresh();
    return TRUE;
}

void CBurnPage::SetProject(CKTRProject* pProject) {
    m_pProject = pProject;
    Refresh();
}

void CBurnPage::Refresh() {
    // SetProject may come before Create; the project is then just stored, and OnInitDialog calls
    // this again.
    if (m_hWnd == nullptr) return;
    CDisc* disc = Disc();
    m_bFilling = TRUE;
    CString label;
    GetDlgItemText(IDC_OUT_LABEL, label);
    // An edit control sends EN_CHANGE for text set by the program too, which is why m_bFilling is
    // on around this. Equal text is left alone, since setting it again would move the caret.
    if (disc && label != disc->GetVolumeName()) SetDlgItemText(IDC_OUT_LABEL, disc->GetVolumeName());
    m_bFilling = FALSE;
    if (disc == nullptr) return;
    // The project's own figures until the burn library measures the outputs.
    const DWORD mb = disc->GetSizeInMB(DISC_SIZE_WITH_MENUS);
    double seconds = 0;
    // Index -1 asks for the first play title, so its time counts along with the others; a null
    // title is passed over.
    for (int i = -1; i < disc->GetTitleNumber(); ++i)
        if (disc->GetTitleOrFirstPlay(i) != nullptr) seconds += disc->GetTitleOrFirstPlay(i)->GetSeconds();
    // The meter takes minutes: 5400 seconds go in as 90. The disc format is passed as the disc
    // kind, so its values have to agree with the cases in UpdateDiscUsage.
    UpdateDiscUsage(disc->GetDiscFormat(), (float)disc->GetLimitMB(), (float)mb, (float)(seconds / 60));
    CString size;
    size.Format("%lu", mb);
    SetStorageText(5, size);
    SetStorageText(6, "MB");
    // The cast comes before the multiplication to keep it in 64 bits. 4700 MB is 4,928,307,200
    // bytes, which would wrap to 633,339,904 in 32 bits.
    SetStorageValue(7, (ULONGLONG)mb * 1024 * 1024);
    UpdateOutputControls();
}

void CBurnPage::UpdateOutputControls() {
    // A DVD folder only for a DVD; a path only with its check.
    const BOOL dvd = Disc() == nullptr || Disc()->GetDiscFormat() == DISC_FORMAT_DVD;
    // Cleared before the rows are read, so the loop below finds the folder check off and disables
    // its path and browse button as well. Without a disc the page behaves as for a DVD.
    if (!dvd) CheckDlgButton(IDC_OUT_FOLDER_CHECK, BST_UNCHECKED);
    GetDlgItem(IDC_OUT_FOLDER_CHECK)->EnableWindow(dvd && !m_bBusy);
    const struct {
        UINT check, path, browse;
    } rows[] = {{IDC_OUT_FOLDER_CHECK, IDC_OUT_FOLDER_PATH, IDC_OUT_FOLDER_BROWSE},
                {IDC_OUT_IMAGE_CHECK, IDC_OUT_IMAGE_PATH, IDC_OUT_IMAGE_BROWSE},
                {IDC_OUT_OTHER_CHECK, IDC_OUT_OTHER_PATH, IDC_OUT_OTHER_BROWSE},
                {IDC_ADV_PERSONAL, IDC_ADV_PERSONAL_PATH, IDC_ADV_PERSONAL_BROWSE}};
    for (const auto& r : rows) {
        const BOOL on = IsDlgButtonChecked(r.check) == BST_CHECKED && !m_bBusy;
        GetDlgItem(r.path)->EnableWindow(on);
        GetDlgItem(r.browse)->EnableWindow(on);
    }
}

CWnd* CBurnPage::GetGroupControl(int nGroup, int nIndex) {
    // The index is checked against the group's own count, so position 10 is valid for the output
    // group but gives null for the recorder group.
    if (nGroup < 0 || nGroup > 3 || nIndex < 0 || nIndex >= kGroups[nGroup].count) return nullptr;
    return GetDlgItem(kGroups[nGroup].ids[nIndex]);
}

int CBurnPage::GetGroupSize(int nGroup) { return nGroup >= 0 && nGroup <= 3 ? kGroups[nGroup].count : 0; }

BOOL CBurnPage::ClearList(int nList) {
    if (nList != BURN_LIST_RECORDERS && nList != BURN_LIST_SPEEDS) return FALSE;
    (nList == BURN_LIST_RECORDERS ? m_recorders : m_speeds).ResetContent();
    return TRUE;
}

BOOL CBurnPage::AddListItem(int nList, const CString& text, int* pIndex, DWORD dwValue) {
    if (nList != BURN_LIST_RECORDERS && nList != BURN_LIST_SPEEDS) return FALSE;
    CComboBox& list = nList == BURN_LIST_RECORDERS ? m_recorders : m_speeds;
    const int index = list.AddString(text);
    // AddString reports failure with negative values, and *pIndex is then left untouched.
    if (index < 0) return FALSE;
    list.SetItemData(index, dwValue);
    if (pIndex != nullptr) *pIndex = index;
    return TRUE;
}

BOOL CBurnPage::SelectListItem(int nList, int nIndex) {
    if (nList != BURN_LIST_RECORDERS && nList != BURN_LIST_SPEEDS) return FALSE;
    CComboBox& list = nList == BURN_LIST_RECORDERS ? m_recorders : m_speeds;
    // -1 is refused here, although SetCurSel would take it as a request to clear the selection.
    if (nIndex < 0 || nIndex >= list.GetCount()) return FALSE;
    list.SetCurSel(nIndex);
    return TRUE;
}

BOOL CBurnPage::EnableControl(int nControl, int bEnable) {
    switch (nControl) {
    case BURN_CONTROL_RECORDERS: m_recorders.EnableWindow(bEnable); return TRUE;
    case BURN_CONTROL_SPEEDS: m_speeds.EnableWindow(bEnable); return TRUE;
    case BURN_CONTROL_RECORDER_OPTIONS:
        // Starts at 1 to leave out position 0, the group box itself; the five options after it are
        // switched.
        for (int i = 1; i < GetGroupSize(BURN_GROUP_RECORDER_OPTIONS); ++i)
            GetGroupControl(BURN_GROUP_RECORDER_OPTIONS, i)->EnableWindow(bEnable);
        return TRUE;
    default: return FALSE;
    }
}

BOOL CBurnPage::SetStorageText(int nField, const CString& text) {
    if (!IsTextField(nField)) return FALSE;
    // The field number is added to the base ID, so the storage controls' IDs have to run in field
    // order: field 5 is IDC_STORAGE_BASE + 5.
    SetDlgItemText(IDC_STORAGE_BASE + nField, text);
    return TRUE;
}

BOOL CBurnPage::SetStorageValue(int nField, const ULONGLONG& value) {
    // Byte counts are kept in m_values under their field number and are not shown. GetStorageValue
    // answers 0 for other fields, so a 0 does not tell an empty count from a wrong field.
    if (nField != 7 && nField != 12) return FALSE;
    m_values[nField] = value;
    return TRUE;
}

ULONGLONG CBurnPage::GetStorageValue(int nField) const { return nField == 7 || nField == 12 ? m_values[nField] : 0; }

CString CBurnPage::GetStorageText(int nField) const {
    CString text;
    if (IsTextField(nField)) GetDlgItemText(IDC_STORAGE_BASE + nField, text);
    return text;
}

BOOL CBurnPage::SetHostBusy(int bBusy) {
    m_bBusy = bBusy != 0;
    // While the library works only Cancel stays.
    for (int g = 0; g < 4; ++g)
        for (int i = 0; i < GetGroupSize(g); ++i) GetGroupControl(g, i)->EnableWindow(!m_bBusy);
    GetDlgItem(IDC_BURN_START)->EnableWindow(!m_bBusy);
    GetDlgItem(IDC_BURN_ERASE)->EnableWindow(!m_bBusy);
    // When the busy state ends, the loop above has enabled every group control, including paths
    // whose check is off. This call disables those again, so it has to come last.
    UpdateOutputControls();
    return TRUE;
}

BOOL CBurnPage::SetTimerText(int nTimer, const CString& text) {
    if (nTimer != 10) return FALSE;
    SetDlgItemText(IDC_BURN_TIME, text);
    return TRUE;
}

void CBurnPage::SetStatusText(LPCTSTR lpszText) { SetDlgItemText(IDC_BURN_STATUS, lpszText ? lpszText : ""); }

CString CBurnPage::GetStatusText() const {
    CString text;
    GetDlgItemText(IDC_BURN_STATUS, text);
    return text;
}

void CBurnPage::SetProgress(int nPercent) { m_progress.SetPos(nPercent < 0 ? 0 : nPercent > 100 ? 100 : nPercent); }

BOOL CBurnPage::UpdateDiscUsage(int nKind, float fAvailable, float fUsed, float fMinutes) {
    if (m_pUsage) {
        m_pUsage->fnSetAvailableSize(fAvailable);
        m_pUsage->fnSetUseSizeTime(fUsed, fMinutes, 1);
    }
    // Stays 0 for a kind without a case, and the label then keeps its text. It also keeps it when
    // the string resource cannot be loaded.
    UINT id = 0;
    switch (nKind) {
    case 1: id = IDS_DISC_KIND_DVD; break;
    case 2: id = IDS_DISC_KIND_VCD; break;
    case 4: id = IDS_DISC_KIND_SVCD; break;
    case 8: id = IDS_DISC_KIND_DL; break;
    case 16: id = IDS_DISC_KIND_MINI; break;
    }
    CString caption;
    if (id != 0 && caption.LoadString(id)) m_diskType.SetWindowText(caption);
    return TRUE;
}

CString CBurnPage::GetDiskTypeText() const {
    CString text;
    m_diskType.GetWindowText(text);
    return text;
}

void CBurnPage::OnBurn() { SetStatusText("No burn library is loaded: the project cannot be written from here yet."); }

void CBurnPage::OnErase() { SetStatusText("No burn library is loaded: no disc can be erased from here yet."); }

void CBurnPage::OnStop() { SetStatusText("Nothing is running."); }

void CBurnPage::OnVolumeChanged() {
    if (m_bFilling || !Disc()) return;
    CString label;
    GetDlgItemText(IDC_OUT_LABEL, label);
    // Text equal to the stored name returns here, so the project is not marked as modified without
    // a real change.
    if (label == Disc()->GetVolumeName()) return;
    Disc()->SetVolumeName(label);
    if (m_pProject) m_pProject->SetModified(TRUE);
}

void CBurnPage::OnOutputChecks() { UpdateOutputControls(); }

void CBurnPage::OnRecorderButton() { SetStatusText("No burn library is loaded: the recorders are not known here yet."); }

// Asks for a folder and puts its path into the given edit control. Cancelling, or a choice without
// a file system path, leaves the old text there.
void CBurnPage::BrowseFolder(UINT nPathID, LPCTSTR lpszTitle) {
    char path[MAX_PATH] = "";
    BROWSEINFOA info = {};
    info.hwndOwner = m_hWnd;
    info.pszDisplayName = path;
    info.lpszTitle = lpszTitle;
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    // The buffer first receives the display name and is then overwritten with the full path, so it
    // needs MAX_PATH characters for both. The returned item list belongs to the caller and is
    // freed below whether or not a path came out of it.
    LPITEMIDLIST chosen = ::SHBrowseForFolderA(&info);
    if (chosen == nullptr) return;
    if (::SHGetPathFromIDListA(chosen, path)) SetDlgItemText(nPathID, path);
    ::CoTaskMemFree(chosen);
}

void CBurnPage::OnBrowseFolder() { BrowseFolder(IDC_OUT_FOLDER_PATH, "The folder of the DVD folder (VIDEO_TS and AUDIO_TS):"); }
void CBurnPage::OnBrowseOther() { BrowseFolder(IDC_OUT_OTHER_PATH, "The folder of the other output:"); }
void CBurnPage::OnBrowsePersonal() { BrowseFolder(IDC_ADV_PERSONAL_PATH, "The personal folder to put on the disc:"); }

void CBurnPage::OnBrowseImage() {
    CString current;
    GetDlgItemText(IDC_OUT_IMAGE_PATH, current);
    // FALSE makes this a save dialog. The current path is offered again if there is one, and a
    // name typed without an extension gets the default one: "Holiday" becomes "Holiday.iso".
    CFileDialog dlg(FALSE, "iso", current.IsEmpty() ? CString("Disc.iso") : current, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Disc images (*.iso)|*.iso|All files (*.*)|*.*||", this);
    if (dlg.DoModal() == IDOK) SetDlgItemText(IDC_OUT_IMAGE_PATH, dlg.GetPathName());
}
