// The settings dialog.

#include "CSettingsDlg.h"

#include "resource.h"

// Edits the host's settings through a copy. The controls are filled from the caller's object, and
// OnOK collects them into a local copy, stores it and then writes it back, so a cancelled dialog
// or a failed save leaves the caller's settings as they were.
CSettingsDlg::CSettingsDlg(HostSettings* pSettings, CWnd* pParent) : CDialog(IDD_SETTINGS, pParent), m_pSettings(pSettings) {}

BOOL CSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const HostSettings& s = *m_pSettings;
    SetDlgItemText(IDC_SET_WORK, s.strWorkingFolder);
    SetDlgItemText(IDC_SET_DVD, s.strDvdFolder);
    SetDlgItemText(IDC_SET_IMAGE, s.strImageFolder);
    CheckRadioButton(IDC_SET_NTSC, IDC_SET_PAL, s.nTimeBase ? IDC_SET_PAL : IDC_SET_NTSC);
    CheckDlgButton(IDC_SET_COMPLIANT, s.nVcdCompliant);
    CheckDlgButton(IDC_SET_FLICKER, s.nAntiFlicker);
    CheckDlgButton(IDC_SET_MPEG_AUDIO, s.nMpegAudio);
    CheckDlgButton(IDC_SET_STOP_TAPE, s.nStopTape);
    CheckDlgButton(IDC_SET_CAPTURE, s.nOkCapture);
    return TRUE;
}

void CSettingsDlg::OnOK() {
    // Starting from the current values keeps the settings that have no control here, such as the
    // output mode and the preferred recorder.
    HostSettings s = *m_pSettings;
    GetDlgItemText(IDC_SET_WORK, s.strWorkingFolder);
    GetDlgItemText(IDC_SET_DVD, s.strDvdFolder);
    GetDlgItemText(IDC_SET_IMAGE, s.strImageFolder);
    if (s.strWorkingFolder.IsEmpty()) {
        AfxMessageBox("The working folder must be given.", MB_OK | MB_ICONEXCLAMATION);
        // Returning without the base class's OnOK keeps the dialog open for a correction.
        return;
    }
    s.nTimeBase = IsDlgButtonChecked(IDC_SET_PAL) ? 1 : 0;
    s.nVcdCompliant = IsDlgButtonChecked(IDC_SET_COMPLIANT);
    s.nAntiFlicker = IsDlgButtonChecked(IDC_SET_FLICKER);
    s.nMpegAudio = IsDlgButtonChecked(IDC_SET_MPEG_AUDIO);
    s.nStopTape = IsDlgButtonChecked(IDC_SET_STOP_TAPE);
    s.nOkCapture = IsDlgButtonChecked(IDC_SET_CAPTURE);
    if (!s.Save()) {
        AfxMessageBox("The settings cannot be stored.", MB_OK | MB_ICONSTOP);
        return;
    }
    *m_pSettings = s;
    CDialog::OnOK();
}
