/*
 * Moves settings between the dialog's controls and the global thePreferenceConfig. OnInitDialog
 * fills the controls, OnBrowse changes just the shown folder and its free-space line, and OnOK
 * writes back. OnOK checks the folder before it stores anything, so a refused folder leaves the
 * settings as they were and the dialog open. Sizes are carried as doubles and turned into text by
 * the digit-grouping function, which other code can call too.
 */
#include "PreferenceDlg.h"
#include "BrowseDialogs.h"
#include "FileHelpers.h"
#include "KVSApp.h"
#include "PreferenceConfig.h"
#include "Q32VIDEO.h"
#include "frame_ids.h"
#include "q32Comm.h"

#include <cmath>

BEGIN_MESSAGE_MAP(CPreferenceDlg, CDialog)
    ON_BN_CLICKED(IDC_PREF_BROWSE, OnBrowse)
END_MESSAGE_MAP()

namespace {

// The position in this array is the value stored in m_nDVDSizeType, so reordering it changes what
// saved settings mean.
const UINT kDVDSizes[] = {IDS_DVD_SIZE_8CM, IDS_DVD_SIZE_SINGLE, IDS_DVD_SIZE_DOUBLE};

CString loadString(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

void sayNotWritable(LPCTSTR folder) {
    CString text;
    text.Format("%s %s", (LPCTSTR)loadString(IDS_FOLDER_NOT_WRITABLE), folder);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// The folder with a trailing backslash, made (with the folders above it)
// when it does not exist.
CString makeFolder(CString folder) {
    // lstrcpynA writes at most MAX_PATH bytes with the terminator, so the two extra bytes leave
    // room for the backslash.
    char path[MAX_PATH + 2];
    lstrcpynA(path, folder, MAX_PATH);
    ufdAddSlash(path);
    if (!ufdIsDir(path)) ufdCreateDir(path);
    return path;
}

}  // namespace

void gfnFormatNumberGroups(CString* out, double value) {
    if (!out) return;
    double rest = std::floor(value < 0 ? 0 : value);
    CString text;
    // The lowest group is zero-padded only when a higher one follows: 1005 gives "005", then the
    // loop puts "1," in front for "1,005", while 5 stays "5".
    text.Format(rest >= 1000 ? "%03.0f" : "%.0f", std::fmod(rest, 1000.0));
    rest = std::floor(rest / 1000.0);
    while (rest > 0) {
        CString group;
        group.Format(rest >= 1000 ? "%03.0f," : "%.0f,", std::fmod(rest, 1000.0));
        text = group + text;
        rest = std::floor(rest / 1000.0);
    }
    *out = text;
}

CPreferenceDlg::CPreferenceDlg(CWnd* pParent) : CDialog(IDD_PREFERENCES, pParent) {}

CString CPreferenceDlg::FreeSpaceText(LPCTSTR lpszFolder, BOOL bMessages) {
    double bytes = 0;
    // An unwritable folder leaves bytes at 0, so the line then shows zero bytes and 0.00 MB.
    if (gfnIsFolderWritable(lpszFolder)) {
        bytes = ufdGetDiskFreeSpace(lpszFolder);
        if (bytes < 0) bytes = 0;
    } else if (bMessages) {
        sayNotWritable(lpszFolder);
    }
    return FormatFreeSpace(bytes);
}

CString CPreferenceDlg::FormatFreeSpace(double bytes) {
    const double gigabytes = bytes / 1073741824.0;
    CString number, text;
    gfnFormatNumberGroups(&number, bytes);
    text = number + " " + loadString(IDS_UNIT_BYTES);
    CString tail;
    if (gigabytes < 1) {
        const double megabytes = gigabytes * 1024;
        if (megabytes < 1) {
            tail.Format("    %0.2f %s", megabytes, (LPCTSTR)loadString(IDS_UNIT_MB));
        } else {
            // Whole megabytes are rounded down by the grouping: 5,242,880 bytes give 5 MB, and so
            // would 5.9 MB.
            gfnFormatNumberGroups(&number, megabytes);
            tail = "    " + number + " " + loadString(IDS_UNIT_MB);
        }
    } else {
        tail.Format("    %0.2f %s", gigabytes, (LPCTSTR)loadString(IDS_UNIT_GB));
    }
    return text + tail;
}

void CPreferenceDlg::ShowFreeSpace(BOOL bMessages) { SetDlgItemText(IDC_PREF_FREE, FreeSpaceText(m_strFolder, bMessages)); }

BOOL CPreferenceDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The check box is the inverse of the setting: checked means m_bAutoEject is 0.
    CheckDlgButton(IDC_PREF_NO_EJECT, thePreferenceConfig.m_bAutoEject == 0 ? BST_CHECKED : BST_UNCHECKED);
    m_strFolder = thePreferenceConfig.m_strWorkingFolder;
    SetDlgItemText(IDC_PREF_FOLDER, m_strFolder);
    ShowFreeSpace(FALSE);
    CComboBox* combo = (CComboBox*)GetDlgItem(IDC_PREF_DVD_SIZE);
    for (UINT id : kDVDSizes) combo->AddString(loadString(id));
    const int type = thePreferenceConfig.m_nDVDSizeType;
    // A stored type outside 0..2 selects nothing, and OnOK then keeps the stored value.
    combo->SetCurSel(type >= 0 && type <= 2 ? type : -1);
    return TRUE;
}

void CPreferenceDlg::OnBrowse() {
    char chosen[MAX_PATH] = "";
    if (!gfnBrowseFolder(chosen, loadString(IDS_CHOOSE_WORK_FOLDER), m_hWnd, thePreferenceConfig.m_strWorkingFolder, 0,
                         nullptr))
        return;
    m_strFolder = chosen;
    SetDlgItemText(IDC_PREF_FOLDER, m_strFolder);
    // Messages are on here because the user has just picked the folder; at opening an unwritable
    // one is not announced.
    ShowFreeSpace(TRUE);
}

void CPreferenceDlg::OnOK() {
    GetDlgItemText(IDC_PREF_FOLDER, m_strFolder);
    m_strFolder.TrimLeft();
    m_strFolder.TrimRight();
    char typed[MAX_PATH + 2];
    lstrcpynA(typed, m_strFolder, MAX_PATH);
    ufdAddSlash(typed);
    // The typed path is compared with its backslash added, so leaving that out is not a change.
    // The comparison is case-sensitive, so a different case is one.
    const BOOL changed = m_strFolder.IsEmpty() || lstrcmpA(typed, thePreferenceConfig.m_strWorkingFolder) != 0;
    // A new folder is made first, so that one the user has just typed can
    // be checked; an existing one is only checked.
    const CString folder = (changed && !m_strFolder.IsEmpty()) ? makeFolder(m_strFolder) : CString(typed);
    if (m_strFolder.IsEmpty() || !gfnIsFolderWritable(folder)) {
        sayNotWritable(m_strFolder);
        return;
    }
    if (changed) {
        thePreferenceConfig.m_strWorkingFolder = folder;
        CString own = makeFolder(folder + "Ignita");
        CKVSApp* app = KVSGetApp();
        // makeFolder returns a trailing backslash, which is cut off before the path is passed on.
        if (app && app->m_bVideoReady) uVideoChangeTempDir(own.Left(own.GetLength() - 1));
    }
    thePreferenceConfig.m_bAutoEject = IsDlgButtonChecked(IDC_PREF_NO_EJECT) ? 0 : 1;
    CComboBox* combo = (CComboBox*)GetDlgItem(IDC_PREF_DVD_SIZE);
    const int selected = combo->GetCurSel();
    if (selected >= 0) {
        CString text;
        combo->GetLBText(selected, text);
        // Matching by text instead of by list index keeps the stored type right whatever order the
        // combo box lists its entries in.
        for (int i = 0; i < 3; ++i)
            if (text == loadString(kDVDSizes[i])) thePreferenceConfig.m_nDVDSizeType = i;
    }
    EndDialog(IDOK);
}
