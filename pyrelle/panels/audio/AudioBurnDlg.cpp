/*
 * Runs the audio burn settings as a modal dialog that keeps its check boxes, m_request and the
 * chosen recorder in step. OnInitDialog fills the lists and calls Recompute, which asks the
 * recorder for its state, rewrites the space line, enables the controls and ends in
 * ApplyCdTextRule. A change of recorder or device goes through Recompute again, while a click on a
 * check box updates its own request field or runs the CD-Text rule. OnOK asks the recorder afresh,
 * because the disc may have changed since, and checks the disc (if a recorder is chosen) and the
 * temporary space before it closes.
 */
#include "AudioBurnDlg.h"

#include "DeviceHelpers.h"
#include "DiscReadyChecks.h"
#include "KVSApp.h"
#include "RecorderCombo.h"
#include "SpeedCombo.h"
#include "audioproj_ids.h"
#include "frame_ids.h"
#include "progress_ids.h"
#include "q32Comm.h"

#include <dbt.h>
#include <math.h>

BEGIN_MESSAGE_MAP(CAudioBurnDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_AB_RECORDER, OnRecorderChange)
    ON_BN_CLICKED(IDC_AB_EJECT, OnEject)
    ON_BN_CLICKED(IDC_AB_CDTEXT, OnCdText)
    ON_BN_CLICKED(IDC_AB_TRACK_MODE, OnTrackMode)
    ON_BN_CLICKED(IDC_AB_DIRECT, OnDirect)
    ON_BN_CLICKED(IDC_AB_TEST, OnTestWrite)
    ON_BN_CLICKED(IDC_AB_RECORDER_OPTION, OnRecorderOption)
    ON_WM_DEVICECHANGE()
END_MESSAGE_MAP()

namespace {

CString loadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

// The caller has to set m_request and the size members before the dialog opens, since OnInitDialog
// already works out the space line from them.
CAudioBurnDlg::CAudioBurnDlg(CWnd* pParent)
    : CDialog(IDD_AUDIO_BURN, pParent), m_dTotalMB(0), m_dDvdBytes(0), m_dNeeded(0), m_dTempBytes(0),
      m_dFreeTemp(0), m_fKBPerX(0), m_nTrackCount(0), m_bCdTextOffered(TRUE), m_bTestOffered(TRUE),
      m_bRecorderOptionOffered(TRUE), m_bNoSimulation(FALSE), m_nCopies(1), m_nPrevRecorder(-1), m_dwCapacity(0) {
    gfnInitAudioBurnRequest(&m_request);
}

// Kinds 1 and 2 count as DVD projects; another kind, or no application object, takes the audio CD
// path with its 2352-byte blocks.
BOOL CAudioBurnDlg::IsDvdProject() const {
    CKVSApp* app = KVSGetApp();
    return app && (app->m_nDiscKind == 1 || app->m_nDiscKind == 2);
}

// Works on the flags from gfnGetDiscState. For a DVD project 0x6 passes but 0x46 does not, as 0x40
// fails the first test and neither 0x2000 nor 0x100 is there for the second. An audio CD project
// takes 0x8000 alone, but 0x4000 only together with 0x1.
BOOL CAudioBurnDlg::IsUsableDisc(DWORD flags) const {
    if (IsDvdProject())
        return ((flags & 0x4) && (flags & 0x2) && !(flags & 0x40)) || ((flags & 0x2100) && (flags & 0x1));
    return (flags & 0x8000) || ((flags & 0x4000) && (flags & 0x1));
}

// Splits a count of blocks, 75 to the second, into hours, minutes, seconds and left-over blocks.
// For 5000 blocks t is 66.67, so m is 1, s is 6 and f is 5000 - 4500 - 450 = 50, which gives
// 00:01:06:50.
CString CAudioBurnDlg::FormatCdTime(double blocks) {
    const float t = (float)(blocks / 75.0);
    const int m = (int)(t / 60);
    const int s = (int)(t - m * 60);
    const int f = (int)(blocks - m * 4500.0 - s * 75.0);
    CString text;
    text.Format("%02d:%02d:%02d:%02d", m / 60, m % 60, s, f);
    return text;
}

// A disabled field is neither read nor checked, so text that the current settings rule out cannot
// keep the dialog open, and the matching member keeps its old value.
void CAudioBurnDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (GetDlgItem(IDC_AB_COPIES)->IsWindowEnabled()) {
        DDX_Text(pDX, IDC_AB_COPIES, m_nCopies);
        DDV_MinMaxInt(pDX, m_nCopies, 1, 99);
    }
    if (GetDlgItem(IDC_AB_TITLE)->IsWindowEnabled()) {
        DDX_Text(pDX, IDC_AB_TITLE, m_strTitle);
        DDV_MaxChars(pDX, m_strTitle, 63);
    }
    if (GetDlgItem(IDC_AB_WRITER)->IsWindowEnabled()) {
        DDX_Text(pDX, IDC_AB_WRITER, m_strSongWriter);
        DDV_MaxChars(pDX, m_strSongWriter, 149);
    }
}

BOOL CAudioBurnDlg::OnInitDialog() {
    m_recorder.SubclassDlgItem(IDC_AB_RECORDER, this);
    m_speed.SubclassDlgItem(IDC_AB_SPEED, this);
    m_language.SubclassDlgItem(IDC_AB_LANGUAGE, this);
    m_spin.SubclassDlgItem(IDC_AB_COPIES_SPIN, this);
    m_eject.SubclassDlgItem(IDC_AB_EJECT, this);
    CDialog::OnInitDialog();
    // The order matters: OnOK turns the list position into a language code through
    // gfnCdTextLanguageCode.
    for (UINT id : {IDS_CDTEXT_ENGLISH, IDS_CDTEXT_CHINESE, IDS_CDTEXT_JAPANESE}) m_language.AddString(loadText(id));
    m_language.SetCurSel(0);
    CheckDlgButton(IDC_AB_TRACK_MODE, m_request.bTrackModeB ? BST_CHECKED : BST_UNCHECKED);
    m_eject.fnInit(0);
    m_eject.fnSetMainBitmapFile("IGNITA\\eject.png", nullptr, 0, 0, 24, 24, 0);
    m_eject.fnSetRealSize();

    SendDlgItemMessage(IDC_AB_COPIES, EM_LIMITTEXT, 2);
    m_spin.SetBuddy(GetDlgItem(IDC_AB_COPIES));
    m_spin.SetRange(1, 99);
    // A count outside 1 to 99 falls back to 1, so 0 and 150 both show as 1. The field is written
    // after the base call, whose UpdateData(FALSE) would overwrite an earlier text.
    m_nCopies = m_request.nCopies >= 1 && m_request.nCopies <= 99 ? m_request.nCopies : 1;
    CString copies;
    copies.Format("%d", m_nCopies);
    SetDlgItemText(IDC_AB_COPIES, copies);

    gfnFillRecorderCombo(&m_recorder, m_request.nDrive, 0x8FFF0000);
    gfnFitComboDropWidth(&m_recorder);
    {
        CWaitCursor wait;
        Recompute();
    }
    const DISC_CDTEXT* text = m_request.pDiscText;
    // Needs Recompute to have run, as that sets nDrive and m_bCdTextOffered. A DVD project with a
    // recorder gets just its title, from the second branch.
    if (text && ((m_request.nDrive && m_bCdTextOffered) || !m_request.nDrive)) {
        SetDlgItemText(IDC_AB_TITLE, text->szTitle);
        SetDlgItemText(IDC_AB_WRITER, text->szSongWriter);
        m_language.SetCurSel(gfnCdTextLanguageIndex(text->wLanguage));
    } else if (text && IsDvdProject()) {
        SetDlgItemText(IDC_AB_TITLE, text->szTitle);
    }
    UpdateData(TRUE);
    return TRUE;
}

// Reads bImageFirst, bTestWrite and bRecorderOption without changing them, so a choice that one
// recorder does not allow shows again once another recorder does.
void CAudioBurnDlg::Recompute() {
    // Holds the recorder from before this call, because ApplyCdTextRule asks its question only
    // when this value is not 0.
    m_nPrevRecorder = m_request.nDrive;
    m_bCdTextOffered = TRUE;
    m_dwCapacity = 0;
    const int sel = m_recorder.GetCurSel();
    const int recorder = sel >= 0 ? (int)m_recorder.GetItemData(sel) : 0;
    const BOOL dvd = IsDvdProject();
    CString unit = loadText(IDS_UNIT_MB);
    CString available;
    if (dvd)
        available.Format("---- %s", (LPCTSTR)unit);
    else
        available = "--:--:--:--";
    if (recorder < 1) {
        m_request.nDrive = 0;
        m_bTestOffered = m_bRecorderOptionOffered = m_bNoSimulation = FALSE;
        m_speed.ResetContent();
    } else {
        m_request.nDrive = recorder;
        m_fKBPerX = (float)gfnFillWriteSpeedCombo(recorder, &m_speed);
        DWORD option = 0, test = 0, cdText = 0;
        gfnGetRecorderFlags(recorder, &option, &test, &cdText);
        m_bRecorderOptionOffered = option != 0;
        m_bTestOffered = test != 0;
        DWORD flags = 0, first = 0, second = 0, third = 0, used = 0;
        const HRESULT hr = gfnGetDiscState(recorder, &flags, &first, &second, &third, FALSE, &used);
        m_dwCapacity = first;
        // With flag 0x10 the third count goes before the second, and either replaces the first
        // only when it is not 0.
        if ((flags & 0x10) && third)
            m_dwCapacity = third;
        else if ((flags & 0x10) && second)
            m_dwCapacity = second;
        if (SUCCEEDED(hr) && flags && IsUsableDisc(flags)) {
            if (dvd) {
                // Megabytes are decimal with flag 0x4 and binary without it: 2298496 blocks are
                // 4707319808 bytes, shown as 4707 or as 4489.
                const double u = (flags & 0x4) ? 1000.0 : 1024.0;
                available.Format("%d %s", (int)floor(m_dwCapacity * 2048.0 / u / u + 0.5), (LPCTSTR)unit);
            } else {
                // The text leaves off 13 blocks, while m_dwCapacity keeps the full count for the
                // check in OnOK. The comparison stops a smaller unsigned count from wrapping round
                // to a huge one.
                available = FormatCdTime(m_dwCapacity > 13 ? m_dwCapacity - 13 : m_dwCapacity);
            }
        }
        // These flags untick and lock the test write and tick and lock the recorder option further
        // down; 0x600 takes away the test write alone.
        m_bNoSimulation = (flags & 0x48) || (flags & 0x100);
        if (flags & 0x600) m_bTestOffered = FALSE;
    }
    m_bCdTextOffered = !dvd;
    CString temp;
    char folder[MAX_PATH] = "";
    // Without a folder the old figure stays, 0 at first, and OnOK then refuses a job that needs
    // any temporary space.
    if (gfnGetWorkTempPath(MAX_PATH, folder) > 0) m_dFreeTemp = ufdGetDiskFreeSpace(folder);
    CString needed;
    if (dvd) {
        m_dNeeded = m_dDvdBytes;
        needed.Format("%d %s", (int)ceil(m_dDvdBytes / 1000000.0), (LPCTSTR)unit);
    } else {
        // 100 MB are 104857600 bytes, or 44582 whole blocks of 2352 bytes, shown as 00:09:54:32.
        m_dNeeded = m_dTotalMB * 1048576.0;
        needed = FormatCdTime(floor(m_dNeeded / 2352.0));
    }
    CString space;
    AfxFormatString2(space, IDS_AUDIO_SPACE, needed, available);
    SetDlgItemText(IDC_AB_SPACE, space);
    const int speedSel = m_speed.GetCurSel();
    m_request.nSpeed = speedSel >= 0 ? (int)m_speed.GetItemData(speedSel) : -1;

    const BOOL on = m_request.nDrive != 0;
    for (UINT id : {IDC_AB_EJECT, IDC_AB_SPEED_LABEL, IDC_AB_SPEED, IDC_AB_COPIES_LABEL, IDC_AB_COPIES,
                    IDC_AB_COPIES_SPIN, IDC_AB_DIRECT})
        GetDlgItem(id)->EnableWindow(on);
    // CheckDlgButton sends no click notification, so these ticks change the display without
    // running the click handlers that write the request.
    CheckDlgButton(IDC_AB_DIRECT, on && !m_request.bImageFirst);
    GetDlgItem(IDC_AB_TEST)->EnableWindow(m_bTestOffered && on && !m_bNoSimulation);
    CheckDlgButton(IDC_AB_TEST, m_bTestOffered && m_request.bTestWrite && !m_bNoSimulation);
    GetDlgItem(IDC_AB_RECORDER_OPTION)->EnableWindow(m_bRecorderOptionOffered && on && !m_bNoSimulation);
    CheckDlgButton(IDC_AB_RECORDER_OPTION,
                   (m_bRecorderOptionOffered && m_request.bRecorderOption) || m_bNoSimulation);
    // Comes down to "not a DVD project", so the disc texts of an audio CD can be entered before a
    // recorder is chosen.
    const BOOL cdTextOn = (on && m_bCdTextOffered) || (!on && !dvd);
    GetDlgItem(IDC_AB_CDTEXT)->EnableWindow(cdTextOn);
    CheckDlgButton(IDC_AB_CDTEXT, cdTextOn && m_request.bCdText);
    GetDlgItem(IDC_AB_TRACK_MODE)->EnableWindow(!m_bNoSimulation);
    ApplyCdTextRule();
}

// Keeps the rule that CD-Text is never on without the track mode box. Either box can break it: a
// yes ticks the track mode again, a no gives up the CD-Text. The request fields and the text
// controls are then set from the result.
void CAudioBurnDlg::ApplyCdTextRule() {
    if (IsDlgButtonChecked(IDC_AB_CDTEXT) && !IsDlgButtonChecked(IDC_AB_TRACK_MODE)) {
        BOOL yes = TRUE;
        // A previous recorder of 0 means the track mode is ticked without a question; the -1
        // stored below makes a later conflict ask.
        if (m_nPrevRecorder) yes = AfxMessageBox(IDS_AUDIO_TRACK_MODE, MB_YESNO | MB_ICONQUESTION) == IDYES;
        if (!yes) {
            CheckDlgButton(IDC_AB_CDTEXT, BST_UNCHECKED);
        } else {
            m_nPrevRecorder = -1;
            CheckDlgButton(IDC_AB_TRACK_MODE, BST_CHECKED);
        }
    }
    m_request.bCdText = IsDlgButtonChecked(IDC_AB_CDTEXT) ? 1 : 0;
    m_request.bTrackModeB = IsDlgButtonChecked(IDC_AB_TRACK_MODE) ? 1 : 0;
    const BOOL cdText = m_request.bCdText;
    if (IsDvdProject()) {
        GetDlgItem(IDC_AB_TITLE_LABEL)->EnableWindow(TRUE);
        GetDlgItem(IDC_AB_TITLE)->EnableWindow(TRUE);
        // A DVD project has no choice here: the box is ticked and locked, and the title stays open
        // although CD-Text is off.
        CheckDlgButton(IDC_AB_TRACK_MODE, BST_CHECKED);
        GetDlgItem(IDC_AB_TRACK_MODE)->EnableWindow(FALSE);
        m_request.bTrackModeB = 1;
    } else {
        GetDlgItem(IDC_AB_TITLE_LABEL)->EnableWindow(cdText);
        GetDlgItem(IDC_AB_TITLE)->EnableWindow(cdText);
    }
    for (UINT id : {IDC_AB_WRITER_LABEL, IDC_AB_WRITER, IDC_AB_LANGUAGE_LABEL, IDC_AB_LANGUAGE})
        GetDlgItem(id)->EnableWindow(cdText);
}

void CAudioBurnDlg::OnRecorderChange() {
    CWaitCursor wait;
    Recompute();
}

void CAudioBurnDlg::OnEject() {
    if (m_request.nDrive) gfnLoadEjectDisc(m_request.nDrive, TRUE);
}

void CAudioBurnDlg::OnCdText() { ApplyCdTextRule(); }
void CAudioBurnDlg::OnTrackMode() { ApplyCdTextRule(); }
void CAudioBurnDlg::OnDirect() { m_request.bImageFirst = IsDlgButtonChecked(IDC_AB_DIRECT) ? 0 : 1; }
void CAudioBurnDlg::OnTestWrite() { m_request.bTestWrite = IsDlgButtonChecked(IDC_AB_TEST) ? 1 : 0; }
void CAudioBurnDlg::OnRecorderOption() {
    m_request.bRecorderOption = IsDlgButtonChecked(IDC_AB_RECORDER_OPTION) ? 1 : 0;
}

BOOL CAudioBurnDlg::OnDeviceChange(UINT nEventType, DWORD_PTR dwData) {
    CWaitCursor wait;
    // The two values are the arrival of a device and the completed removal of one, as dbt.h
    // defines them.
    if (nEventType == 0x8000 || nEventType == 0x8004) {
        const DEV_BROADCAST_HDR* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(dwData);
        BOOL media = FALSE;
        if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME)
            media = (reinterpret_cast<const DEV_BROADCAST_VOLUME*>(header)->dbcv_flags & DBTF_MEDIA) != 0;
        // A disc change keeps the recorder list; a drive that came or went needs the device list
        // refreshed and the combo refilled before Recompute reads its selection.
        if (!media) {
            if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
            gfnFillRecorderCombo(&m_recorder, m_request.nDrive, 0x8FFF0000);
        }
    }
    Recompute();
    return TRUE;
}

void CAudioBurnDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const BOOL dvd = IsDvdProject();
    if (m_request.nDrive) {
        DWORD flags = 0, first = 0, second = 0, third = 0, used = 0;
        // Repeats until the drive reports some flags. Declining the request for a disc ends the
        // loop and leaves the dialog open.
        for (;;) {
            if (FAILED(gfnGetDiscState(m_request.nDrive, &flags, &first, &second, &third, FALSE, &used))) {
                // The recorder did not answer: say so rather than stay silent.
                AfxMessageBox(IDS_AUDIO_DISC_UNUSABLE, MB_ICONEXCLAMATION);
                return;
            }
            if (flags != 0) break;
            // No disc, or an open tray: asked for, not called unusable.
            if (!gfnAskForDisc(m_request.nDrive, TRUE, IDS_INSERT_DISC)) return;
        }
        // When none of the three counts can be used, the capacity found by Recompute stays.
        if ((flags & 0x10) && third)
            m_dwCapacity = third;
        else if ((flags & 0x10) && second)
            m_dwCapacity = second;
        else if (first)
            m_dwCapacity = first;
        if (!IsUsableDisc(flags)) {
            // A disc of the right kind that cannot be written, or one of another kind.
            if (flags & (dvd ? 0x2100 : 0x4000)) {
                AfxMessageBox(IDS_AUDIO_DISC_UNUSABLE, MB_ICONEXCLAMATION);
            } else {
                CString message;
                AfxFormatString1(message, IDS_AUDIO_WRONG_DISC, dvd ? "DVD-R/-RW/+R/+RW" : "CD-R/RW");
                AfxMessageBox(message, MB_ICONEXCLAMATION);
            }
            return;
        }
        // A double keeps the product below from wrapping: 2298496 blocks of 2048 bytes already
        // exceed 32 bits.
        const double perBlock = dvd ? 2048.0 : 2352.0;
        if (m_dwCapacity * perBlock < m_dNeeded) {
            AfxMessageBox(IDS_AUDIO_NO_ROOM, MB_ICONEXCLAMATION);
            return;
        }
        const int speedSel = m_speed.GetCurSel();
        m_request.nSpeed = speedSel >= 0 ? (int)m_speed.GetItemData(speedSel) : -1;
        m_request.nCopies = m_nCopies;
        m_request.bImageFirst = IsDlgButtonChecked(IDC_AB_DIRECT) ? 0 : 1;
        m_request.bTestWrite = IsDlgButtonChecked(IDC_AB_TEST) ? 1 : 0;
        m_request.bRecorderOption = IsDlgButtonChecked(IDC_AB_RECORDER_OPTION) ? 1 : 0;
    }
    m_request.bCdText = IsDlgButtonChecked(IDC_AB_CDTEXT) ? 1 : 0;
    if (DISC_CDTEXT* text = m_request.pDiscText) {
        // Read straight from the controls, because DoDataExchange skips the disabled ones and
        // would leave older text in the members.
        GetDlgItemText(IDC_AB_TITLE, m_strTitle);
        GetDlgItemText(IDC_AB_WRITER, m_strSongWriter);
        gfnStoreFieldText(text->szTitle, sizeof(text->szTitle), m_strTitle, sizeof(text->szTitle));
        gfnStoreFieldText(text->szSongWriter, sizeof(text->szSongWriter), m_strSongWriter, sizeof(text->szSongWriter));
        text->wLanguage = gfnCdTextLanguageCode(m_language.GetCurSel());
    }
    m_request.bTrackModeB = IsDlgButtonChecked(IDC_AB_TRACK_MODE) ? 1 : 0;
    m_request.bTrackModeA = !m_request.bTrackModeB;
    // Writing an image first adds the project's size once more: a DVD project of 3 GB then needs 6
    // GB besides m_dTempBytes.
    double room = m_dTempBytes + m_dDvdBytes;
    if (m_request.nDrive && m_request.bImageFirst) room += m_dNeeded;
    if (room > m_dFreeTemp) {
        AfxMessageBox(IDS_AUDIO_NO_TEMP_ROOM, MB_ICONEXCLAMATION);
        return;
    }
    EndDialog(IDOK);
}
