/*
 * Runs the dialog that collects the settings for writing data to a disc in a recorder, or with
 * recorder 0 for a job without one, and hands them back in m_request. OnInitDialog loads the
 * controls from m_request, and OnOK writes them back. In between, a change of recorder, file
 * system or disc runs the Update methods, which lock or free the options. UpdateRecorder reads the
 * disc flags and drive capabilities that UpdateFileSystem and UpdateSpeeds then use, so it runs
 * before them. The caller sets the public inputs and m_request after construction and before the
 * dialog opens.
 */
#include "DataBurnDlg.h"

#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "KVSApp.h"
#include "RecorderCombo.h"
#include "SpeedCombo.h"
#include "kvs/TxDevMgr.h"
#include "pages_ids.h"
#include "progress_ids.h"
#include "data_ids.h"

#include <dbt.h>

BEGIN_MESSAGE_MAP(CDataBurnDlg, CDialog)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_CBN_SELCHANGE(IDC_DB_FILE_SYSTEM, OnFileSystemChange)
    ON_CBN_SELCHANGE(IDC_DB_RECORDER, OnRecorderChange)
    ON_BN_CLICKED(IDC_DB_JOLIET, OnJoliet)
    ON_BN_CLICKED(IDC_DB_EJECT, OnEject)
END_MESSAGE_MAP()

namespace {

// A code counts as UDF when one or more of bits 16 to 19 are set: 0x10000 does, 1 does not.
const DWORD kUdfBits = 0xF0000;
// The "highest speed" entry: the request's -1.
const DWORD_PTR kHighestSpeed = (DWORD_PTR)-1;

BOOL IsUdf(DWORD code) { return (code & kUdfBits) != 0; }

}  // namespace

CDataBurnDlg::CDataBurnDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_nRecorder(0), m_bExistingDisc(FALSE), m_bMp3Project(FALSE), m_nDVDProject(0),
      m_nDataSize(0), m_nDiscSpace(0), m_dwDiscFlags(0), m_dwCaps(0), m_nCopies(1), m_fKBpsPerX(1.0f) {
    // Zero is the starting state for fields the caller leaves alone; OnInitDialog reads the
    // request as it stands.
    memset(&m_request, 0, sizeof m_request);
}

void CDataBurnDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DB_GROUP_RECORDER, m_group1);
    DDX_Control(pDX, IDC_DB_GROUP_DISC, m_group2);
    DDX_Control(pDX, IDC_DB_RECORDER, m_recorders);
    DDX_Control(pDX, IDC_DB_SPEED, m_speeds);
    DDX_Control(pDX, IDC_DB_FILE_SYSTEM, m_fileSystems);
    DDX_Control(pDX, IDC_DB_JOLIET, m_joliet);
    DDX_Control(pDX, IDC_DB_CLOSE_DISC, m_closeDisc);
    DDX_Control(pDX, IDC_DB_DIRECT, m_direct);
    DDX_Control(pDX, IDC_DB_BURNPROOF, m_burnProof);
    DDX_Control(pDX, IDC_DB_TEST_WRITE, m_testWrite);
    DDX_Control(pDX, IDC_DB_CHECK_OPEN, m_checkOpen);
    DDX_Control(pDX, IDC_DB_LABEL, m_label);
    DDX_Control(pDX, IDC_DB_COPIES, m_copies);
    DDX_Control(pDX, IDC_DB_SPIN, m_spin);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_DB_RECORDER_LABEL, m_recorderLabel);
    DDX_Control(pDX, IDC_DB_SPEED_LABEL, m_speedLabel);
    DDX_Control(pDX, IDC_DB_COPIES_LABEL, m_copiesLabel);
    DDX_Control(pDX, IDC_DB_FS_LABEL, m_fsLabel);
    DDX_Control(pDX, IDC_DB_LABEL_LABEL, m_labelLabel);
    DDX_Control(pDX, IDC_DB_SPACE, m_space);
    DDX_Control(pDX, IDC_DB_EJECT, m_eject);
    // The test needs m_copies attached by its DDX_Control above. A disabled box (no recorder, or
    // an existing disc) skips the range check, so a value the user cannot edit does not block OK.
    if (m_copies.IsWindowEnabled()) {
        DDX_Text(pDX, IDC_DB_COPIES, m_nCopies);
        DDV_MinMaxInt(pDX, m_nCopies, 1, 99);
    }
}

void CDataBurnDlg::Enable(int id, BOOL enable) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
}

// Forces an option the user may not choose. The disabled state doubles as a marker: UpdateRecorder
// and UpdateFileSystem take a disabled box to hold a forced tick, not the user's, and reset it
// when they free the box.
void CDataBurnDlg::CheckedAndDisabled(CButton& box, BOOL check) {
    box.SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
    box.EnableWindow(FALSE);
}

// Leaves *code untouched when nothing is selected, so callers preset it with their fallback.
BOOL CDataBurnDlg::SelectedCode(DWORD* code) {
    const int sel = m_fileSystems.GetCurSel();
    if (sel < 0) return FALSE;
    *code = (DWORD)m_fileSystems.GetItemData(sel);
    return TRUE;
}

void CDataBurnDlg::FillFileSystems(BOOL withRecorder) {
    if (withRecorder) {
        gfnFillFileSystemCombo(&m_fileSystems, m_request.dwFileSystem, 0, m_bExistingDisc);
    } else {
        // The list without a recorder may lack the requested file system, so the code that ends up
        // selected is read back into the request.
        gfnFillFileSystemCombo(&m_fileSystems, m_request.dwFileSystem, 15, FALSE);
        DWORD code = 0;
        if (SelectedCode(&code)) m_request.dwFileSystem = code;
    }
}

BOOL CDataBurnDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_eject.fnInit(0);
    m_eject.fnSetMainBitmapFile("IGNITA\\eject.png", NULL, 0, 0, 24, 24, 0);
    m_copies.LimitText(2);
    m_spin.SetBuddy(&m_copies);
    m_spin.SetRange(1, 99);

    // An MP3 project cannot keep a file system with bit 0x4. On an existing disc the file system
    // is fixed, so the dialog gives up; otherwise another one is selected.
    if (m_bMp3Project && (m_request.dwFileSystem & 0x4)) {
        if (m_bExistingDisc) {
            AfxMessageBox(IDS_MP3_CANNOT_CONTINUE);
            EndDialog(IDCANCEL);
            return FALSE;
        }
        // Matches no entry: the list selects its first.
        m_request.dwFileSystem = 3;
    }

    gfnFillRecorderCombo(&m_recorders, m_nRecorder, 0x8FFF0000);
    gfnFitComboDropWidth(&m_recorders);
    const int sel = m_recorders.GetCurSel();
    // The selection is read back because the wanted recorder may not be in the list; no selection
    // counts as no recorder.
    m_nRecorder = sel >= 0 ? (int)m_recorders.GetItemData(sel) : 0;
    FillFileSystems(m_nRecorder != 0);

    // The ticks go in before the Update calls below, which then override those the recorder or
    // disc does not allow.
    m_joliet.SetCheck(m_request.dwImageOptions == 2 ? BST_CHECKED : BST_UNCHECKED);
    m_closeDisc.SetCheck(m_request.bCloseDisc ? BST_CHECKED : BST_UNCHECKED);
    // The box is the inverse of the request: writing directly means no image first. OnOK turns it
    // back the same way.
    m_direct.SetCheck(m_request.bImageFirst ? BST_UNCHECKED : BST_CHECKED);
    m_burnProof.SetCheck(m_request.bBurnProof ? BST_CHECKED : BST_UNCHECKED);
    m_testWrite.SetCheck(m_request.bTestWrite ? BST_CHECKED : BST_UNCHECKED);
    m_checkOpen.SetCheck(m_request.bCheckOpen ? BST_CHECKED : BST_UNCHECKED);

    CKVSApp* app = KVSGetApp();
    if (m_bExistingDisc) {
        m_request.nCopies = 1;
        for (int id : {IDC_DB_JOLIET, IDC_DB_RECORDER_LABEL, IDC_DB_RECORDER, IDC_DB_EJECT, IDC_DB_FS_LABEL,
                       IDC_DB_FILE_SYSTEM, IDC_DB_COPIES_LABEL, IDC_DB_COPIES, IDC_DB_SPIN})
            Enable(id, FALSE);
    } else if (m_bMp3Project || (app && app->m_bRestricted)) {
        Enable(IDC_DB_FS_LABEL, FALSE);
        Enable(IDC_DB_FILE_SYSTEM, FALSE);
    }

    // Replaces the number that the base OnInitDialog put in from m_nCopies. It has to come before
    // UpdateRecorder, which resets the box to 1 when there is no recorder.
    CString copies;
    copies.Format("%d", m_request.nCopies);
    m_copies.SetWindowText(copies);
    m_label.SetWindowText(m_request.szVolumeLabel);

    UpdateRecorder();
    UpdateFileSystem();
    UpdateSpaceText();
    UpdateSpeeds();
    m_label.SetFocus();
    m_label.SetSel(0, -1);
    m_label.SendMessage(EM_SCROLLCARET);
    // FALSE tells the dialog manager to leave the focus on the label, where it was just set.
    return FALSE;
}

// Sets the options from the recorder's capabilities and the disc in it. It asks the device anew on
// each call, unlike UpdateFileSystem, which works from the values stored here.
void CDataBurnDlg::UpdateRecorder() {
    if (!m_nRecorder) {
        m_dwCaps = 0;
        CheckedAndDisabled(m_burnProof, FALSE);
        CheckedAndDisabled(m_testWrite, FALSE);
        m_spin.SetPos(1);
        m_copies.SetWindowText("1");
        Enable(IDC_DB_COPIES_LABEL, FALSE);
        m_copies.EnableWindow(FALSE);
        m_spin.EnableWindow(FALSE);
        CheckedAndDisabled(m_direct, FALSE);
        CheckedAndDisabled(m_closeDisc, TRUE);
        m_eject.EnableWindow(FALSE);
        return;
    }
    // After a failed query both values are zero, so the tests below treat the drive as having no
    // capabilities and no known disc.
    if (FAILED(theDeviceList.GetDeviceStatus(m_nRecorder, &m_dwDiscFlags, &m_dwCaps, TRUE))) {
        m_dwDiscFlags = 0;
        m_dwCaps = 0;
    }
    const DWORD disc = m_dwDiscFlags;
    // Test writing needs capability 0x8 and a disc with none of the 0x748 bits. These include all
    // of 0x148, so a disc that forces burn-proof on below also rules out a test write.
    const BOOL testPossible = (m_dwCaps & 0x8) && !(disc & 0x748);
    // The disc is tested before the capability: a 0x148 disc shows the box ticked even if the
    // drive lacks 0x10.
    if (disc & 0x148) {
        CheckedAndDisabled(m_burnProof, TRUE);
    } else if (!(m_dwCaps & 0x10)) {
        // A box that is being freed starts ticked. One that is already enabled is left alone, so
        // the user's choice survives a refresh.
        CheckedAndDisabled(m_burnProof, FALSE);
    } else if (!m_burnProof.IsWindowEnabled()) {
        m_burnProof.EnableWindow(TRUE);
        m_burnProof.SetCheck(BST_CHECKED);
    }
    if (!m_bExistingDisc) {
        Enable(IDC_DB_COPIES_LABEL, TRUE);
        m_copies.EnableWindow(TRUE);
        m_spin.EnableWindow(TRUE);
        m_eject.EnableWindow(TRUE);
    }
    // The request's code stands in when the list has no selection.
    DWORD code = m_request.dwFileSystem;
    SelectedCode(&code);
    if (!IsUdf(code)) {
        m_direct.EnableWindow(TRUE);
        if (testPossible) m_testWrite.EnableWindow(TRUE);
        else CheckedAndDisabled(m_testWrite, FALSE);
    } else {
        CheckedAndDisabled(m_direct, TRUE);
        CheckedAndDisabled(m_testWrite, FALSE);
    }
    // Closing is a choice for discs with 0x6100 bits, or with 0x8000 when the file system is not
    // UDF. Flags 0x8000 with code 1 free the box; with code 0x10000 it is cleared and locked. A
    // freed box starts unticked, since the tick may be left from the state without a recorder.
    if ((disc & 0x6100) || ((disc & 0x8000) && !IsUdf(code))) {
        if (!m_closeDisc.IsWindowEnabled()) {
            m_closeDisc.EnableWindow(TRUE);
            m_closeDisc.SetCheck(BST_UNCHECKED);
        }
    } else {
        CheckedAndDisabled(m_closeDisc, FALSE);
    }
}

// Applies the selected file system to the options. It repeats the direct, test and close rules of
// UpdateRecorder because OnFileSystemChange calls it alone, without querying the drive.
void CDataBurnDlg::UpdateFileSystem() {
    DWORD code = 0;
    if (!SelectedCode(&code)) return;
    if (m_bExistingDisc) {
        // The file system of an existing disc is settled, so the box just shows the request's
        // value.
        CheckedAndDisabled(m_joliet, m_request.dwImageOptions == 2);
    } else {
        if (code & 1) m_joliet.EnableWindow(TRUE);
        else CheckedAndDisabled(m_joliet, FALSE);
        const BOOL udf = IsUdf(code);
        if (m_nRecorder && udf) {
            CheckedAndDisabled(m_direct, TRUE);
            CheckedAndDisabled(m_testWrite, FALSE);
        } else if (m_nRecorder) {
            m_direct.EnableWindow(TRUE);
            if ((m_dwCaps & 0x8) && !m_testWrite.IsWindowEnabled() && !(m_dwDiscFlags & 0x748))
                m_testWrite.EnableWindow(TRUE);
        } else {
            m_direct.EnableWindow(FALSE);
            CheckedAndDisabled(m_testWrite, FALSE);
        }
        if (!m_nRecorder) {
            CheckedAndDisabled(m_closeDisc, TRUE);
        } else if ((m_dwDiscFlags & 0x6100) || ((m_dwDiscFlags & 0x8000) && !udf)) {
            if (!m_closeDisc.IsWindowEnabled()) {
                m_closeDisc.EnableWindow(TRUE);
                m_closeDisc.SetCheck(BST_UNCHECKED);
            }
        } else {
            CheckedAndDisabled(m_closeDisc, FALSE);
        }
    }
    // Label mode 1 is for code 1 exactly and without Joliet; code 1 with another bit set gets mode
    // 0. OnJoliet keeps to the same rule when the box is clicked.
    m_label.SetLabelMode(code == 1 && m_joliet.GetCheck() != BST_CHECKED ? 1 : 0);
}

void CDataBurnDlg::OnFileSystemChange() {
    UpdateFileSystem();
    UpdateSpaceText();
}

void CDataBurnDlg::OnJoliet() {
    DWORD code = 0;
    const BOOL hasCode = SelectedCode(&code);
    if (m_joliet.GetCheck() == BST_CHECKED || (hasCode && code != 1)) {
        m_label.SetLabelMode(0);
    } else {
        AfxMessageBox(IDS_ISO_NAMES, MB_ICONEXCLAMATION);
        m_label.SetLabelMode(1);
    }
}

void CDataBurnDlg::OnRecorderChange() {
    const int sel = m_recorders.GetCurSel();
    int chosen = sel >= 0 ? (int)m_recorders.GetItemData(sel) : 0;
    if (chosen < 0) chosen = 0;
    DWORD code = 0;
    // UDF cannot be used without a recorder. m_nRecorder still holds the old choice here, so the
    // loop finds its entry and puts the selection back before anything else has changed.
    if (chosen == 0 && SelectedCode(&code) && IsUdf(code)) {
        AfxMessageBox(IDS_UDF_NEEDS_RECORDER);
        int previous = 0;
        for (int i = 0; i < m_recorders.GetCount(); ++i)
            if ((int)m_recorders.GetItemData(i) == m_nRecorder) previous = i;
        m_recorders.SetCurSel(previous);
        return;
    }
    BOOL refilled = FALSE;
    // The file system list differs with and without a recorder, so it is refilled just when the
    // choice crosses that line. The selected code is saved first so that the refill can pick it
    // again. Changing from one recorder to another keeps the list.
    if (chosen == 0 && m_nRecorder != 0) {
        if (SelectedCode(&code)) m_request.dwFileSystem = code;
        FillFileSystems(FALSE);
        refilled = TRUE;
    } else if (chosen != 0 && m_nRecorder == 0) {
        if (SelectedCode(&code)) m_request.dwFileSystem = code;
        gfnFillFileSystemCombo(&m_fileSystems, m_request.dwFileSystem, 0, FALSE);
        refilled = TRUE;
    }
    m_nRecorder = chosen;
    UpdateRecorder();
    // A refill may have selected another code. This follows UpdateRecorder because it needs the
    // new recorder's flags and capabilities.
    if (refilled) UpdateFileSystem();
    UpdateSpaceText();
    UpdateSpeeds();
}

void CDataBurnDlg::UpdateSpaceText() {
    CString available = "--";
    // A space given by the caller wins, and the drive is not asked.
    if (m_nDiscSpace) {
        available.Format("%d", m_nDiscSpace);
    } else if (m_nRecorder) {
        DWORD flags = 0, free = 0, capacity = 0, capacity2 = 0;
        if (SUCCEEDED(gfnGetDiscState(m_nRecorder, &flags, &free, &capacity, &capacity2, 1, NULL)) && flags) {
            // The query also refreshes the stored flags, which UpdateSpeeds reads afterwards.
            m_dwDiscFlags = flags;
            DWORD code = m_request.dwFileSystem;
            SelectedCode(&code);
            // Either capacity stands in when the other is zero. UDF on a 0x8000 disc prefers the
            // second, other cases the first.
            DWORD blocks = capacity ? capacity : capacity2;
            if ((flags & 0x8000) && IsUdf(code)) blocks = capacity2 ? capacity2 : capacity;
            // Blocks are 2048 bytes, and the result is rounded to the nearest unit: 360000 blocks
            // show as 703 with 1024, or 737 with 1000. The sum is done in double because the byte
            // count of a large disc exceeds 32 bits.
            const double unit = m_nDVDProject == 1 ? 1000.0 : 1024.0;
            available.Format("%d", (int)((double)blocks * 2048.0 / unit / unit + 0.5));
        }
    }
    CString text;
    text.Format(IDS_SPACE_TEXT, m_nDataSize, (LPCSTR)available);
    m_space.SetWindowText(text);
}

void CDataBurnDlg::UpdateSpeeds() {
    CString highest;
    highest.LoadString(IDS_SPEED_MAX);
    if (!m_nRecorder) {
        // An empty list gets one entry, so that there is something to select at index 0.
        if (m_speeds.GetCount() == 0) m_speeds.SetItemData(m_speeds.AddString(highest), kHighestSpeed);
        m_speeds.SetCurSel(0);
        Enable(IDC_DB_SPEED_LABEL, FALSE);
        m_speeds.EnableWindow(FALSE);
        return;
    }
    Enable(IDC_DB_SPEED_LABEL, TRUE);
    m_speeds.EnableWindow(TRUE);
    if (!m_bExistingDisc) {
        const DWORD perX = gfnFillWriteSpeedCombo(m_nRecorder, &m_speeds);
        // A zero result keeps the previous factor.
        if (perX) m_fKBpsPerX = (float)perX;
        if (m_speeds.GetCount() == 0) m_speeds.SetItemData(m_speeds.AddString(highest), kHighestSpeed);
        if (m_speeds.GetCurSel() < 0) m_speeds.SetCurSel(0);
        return;
    }
    // Remembered before the list is cleared, to restore the choice at the end.
    const int previous = m_speeds.GetCurSel();
    const DWORD_PTR previousSpeed = previous >= 0 ? m_speeds.GetItemData(previous) : 0;
    m_speeds.ResetContent();
    WRITE_SPEED_LIST list = {};
    theDeviceList.GetSpeedList(m_nRecorder, &list);
    // At least 1, as it divides below.
    const int k = list.nKBpsPerX > 0 ? list.nKBpsPerX : 1;
    m_fKBpsPerX = (float)k;
    // The list ends at nCount or at a zero entry, whichever comes first.
    for (int i = 0; list.pSpeeds && i < list.nCount && list.pSpeeds[i]; ++i) {
        const int s = list.pSpeeds[i];
        CString text;
        // The DVD text gets whole and tenth parts: s = 3324 with k = 1385 gives 2, 4 and 3324. The
        // CD text gets the whole factor and that times 150: s = 7040 with k = 176 gives 40 and
        // 6000.
        if (m_dwDiscFlags & 0x4) text.Format(IDS_SPEED_DVD, s / k, (s * 10 / k) % 10, s * 1385 / k);
        else text.Format(IDS_SPEED_CD, s / k, (s / k) * 150);
        m_speeds.SetItemData(m_speeds.AddString(text), (DWORD_PTR)s);
    }
    if (m_speeds.GetCount() == 0) {
        m_speeds.SetItemData(m_speeds.AddString(highest), kHighestSpeed);
    } else if (m_speeds.GetItemData(0) != kHighestSpeed) {
        m_speeds.InsertString(0, highest);
        // The insertion moved the former first speed to index 1. The new top entry takes its
        // value, so choosing it requests that speed and not -1.
        m_speeds.SetItemData(0, m_speeds.GetItemData(1));
    }
    int select = 0;
    // The old choice is kept if the same speed is still at the same index; otherwise the top entry
    // is selected.
    if (previous >= 1 && previous < m_speeds.GetCount() && m_speeds.GetItemData(previous) == previousSpeed)
        select = previous;
    m_speeds.SetCurSel(select);
}

void CDataBurnDlg::OnEject() {
    const int sel = m_recorders.GetCurSel();
    const int drive = sel >= 0 ? (int)m_recorders.GetItemData(sel) : 0;
    if (drive <= 0) return;
    CWaitCursor wait;
    kvsAutoEject(drive);
}

LRESULT CDataBurnDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    CWaitCursor wait;
    const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
    // 0x8000 is a device arrival and 0x8004 a completed removal. The header's type must be checked
    // before the block is read as a volume.
    if ((wParam == 0x8000 || wParam == 0x8004) && header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
        const DEV_BROADCAST_VOLUME* volume = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header);
        if (volume->dbcv_flags & DBTF_MEDIA) {
            // The unit mask has one bit for each drive letter, from A at bit 0: 'E' gives 0x10.
            // Without a recorder the mask is 0 and matches no volume.
            const DWORD ours = m_nRecorder >= 'A' && m_nRecorder <= 'Z' ? 1u << (m_nRecorder - 'A') : 0;
            if (volume->dbcv_unitmask & ours) {
                UpdateRecorder();
                UpdateSpaceText();
                UpdateSpeeds();
            }
        } else {
            // Without the media flag a drive itself came or went, so the devices and the recorder
            // list are rebuilt. OnRecorderChange then takes over whatever entry is selected.
            if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
            gfnFillRecorderCombo(&m_recorders, m_nRecorder, 0x8FFF0000);
            OnRecorderChange();
        }
    }
    return TRUE;
}

void CDataBurnDlg::OnOK() {
    CString typed, label;
    m_label.NormalizeLabel(&typed, &label, FALSE);
    // A label that had to be altered needs the user's consent. Declining returns to the box;
    // accepting writes the new text there, from where it is copied to the request below.
    if (label != typed) {
        CString question;
        question.Format(IDS_ACCEPT_LABEL, (LPCSTR)typed, (LPCSTR)label);
        if (AfxMessageBox(question, MB_OKCANCEL) == IDCANCEL) {
            m_label.SetFocus();
            m_label.SetSel(0, -1);
            return;
        }
        m_label.SetWindowText(label);
    }
    // An existing disc has a fixed space, so a layout that does not fit is refused before the
    // request is touched.
    if (m_bExistingDisc && m_nDiscSpace < m_nDataSize) {
        AfxMessageBox(IDS_LAYOUT_TOO_LARGE, MB_ICONEXCLAMATION);
        return;
    }
    DWORD code = 0;
    if (SelectedCode(&code)) m_request.dwFileSystem = code;
    const int speed = m_speeds.GetCurSel();
    // The "highest speed" item data becomes -1 in the int, the same value as with no selection.
    m_request.nSpeed = speed >= 0 ? (int)m_speeds.GetItemData(speed) : -1;
    const int sel = m_recorders.GetCurSel();
    m_nRecorder = sel >= 0 ? (int)m_recorders.GetItemData(sel) : 0;
    if (m_nRecorder < 0) m_nRecorder = 0;
    m_request.dwImageOptions = m_joliet.GetCheck() == BST_CHECKED ? 2 : 0;
    m_request.bCloseDisc = m_closeDisc.GetCheck() == BST_CHECKED;
    m_request.bTestWrite = m_testWrite.GetCheck() == BST_CHECKED;
    m_request.bBurnProof = m_burnProof.GetCheck() == BST_CHECKED;
    m_request.bCheckOpen = m_checkOpen.GetCheck() == BST_CHECKED;
    m_request.bImageFirst = m_direct.GetCheck() != BST_CHECKED;
    CString copies;
    m_copies.GetWindowText(copies);
    m_request.nCopies = atoi(copies);
    CString text;
    m_label.GetWindowText(text);
    // The size includes the closing null, so a longer label is cut to one character less.
    lstrcpynA(m_request.szVolumeLabel, text, sizeof m_request.szVolumeLabel);
    // The base call runs DoDataExchange, whose range check keeps the dialog open when an enabled
    // copies box is not within 1 to 99. The request is filled by then, and the next OK fills it
    // again.
    CDialog::OnOK();
}
