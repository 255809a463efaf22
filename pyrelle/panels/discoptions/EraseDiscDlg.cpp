/*
 * Lets the user choose between quick and full erase and keeps both buttons in step with the disc.
 * UpdateChoices runs at start and on each device change, storing the flags in m_dwDiscFlags and
 * enabling what they allow. OnOK checks the disc afresh before it packs the choice into m_nMode.
 */
#include "EraseDiscDlg.h"

#include "EraseWorkers.h"

#include "DiscOptionChecks.h"
#include "KVSApp.h"
#include "VolumeChange.h"
#include "panels_info_ids.h"

BEGIN_MESSAGE_MAP(CEraseDiscDlg, CDialog)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_BN_CLICKED(IDC_ERASE_QUICK, OnQuick)
    ON_BN_CLICKED(IDC_ERASE_FULL, OnFull)
END_MESSAGE_MAP()

CEraseDiscDlg::CEraseDiscDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_nMode(0), m_nRecorder(0), m_bFinishFlag(TRUE), m_dwDiscFlags(0) {}

void CEraseDiscDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_ERASE_QUICK, m_quick);
    DDX_Control(pDX, IDC_ERASE_FULL, m_full);
    DDX_Control(pDX, IDC_OPTION_METHOD_LABEL, m_methodLabel);
    DDX_Control(pDX, IDC_OPTION_DESCRIPTION, m_description);
}

BOOL CEraseDiscDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_nRecorder == 0) m_nRecorder = gfnCurrentRecorder();
    // UpdateChoices touches only the radio buttons and the description, so OK stays disabled from
    // here on.
    if (m_nRecorder == 0) m_ok.EnableWindow(FALSE);
    CheckRadioButton(IDC_ERASE_QUICK, IDC_ERASE_FULL, m_nMode == 1 ? IDC_ERASE_FULL : IDC_ERASE_QUICK);
    UpdateChoices();
    return TRUE;
}

void CEraseDiscDlg::UpdateChoices() {
    // The dialog closes only if the flags cannot be read and the recorder is no longer the current
    // one. While it is still current, the flags are 0 and both choices go grey.
    if (!gfnOptionDiscFlags(m_nRecorder, &m_dwDiscFlags) && m_nRecorder != gfnCurrentRecorder()) {
        EndDialog(IDCANCEL);
        return;
    }
    const DWORD flags = m_dwDiscFlags;
    if (!flags || !(flags & kRewritableDiscFlags)) {
        m_quick.EnableWindow(FALSE);
        m_full.EnableWindow(FALSE);
    } else if (flags & 0x48) {
        // DVD+RW and DVD-RAM are written in place: only the quick erase.
        m_full.SetCheck(0);
        m_full.EnableWindow(FALSE);
        m_quick.EnableWindow(TRUE);
        m_quick.SetCheck(1);
    } else {
        m_quick.EnableWindow(TRUE);
        m_full.EnableWindow(TRUE);
    }
    CString text;
    text.LoadString(m_quick.GetCheck() ? IDS_ERASE_QUICK_TEXT : IDS_ERASE_FULL_TEXT);
    m_description.SetWindowText(text);
}

void CEraseDiscDlg::OnQuick() {
    CString text;
    text.LoadString(IDS_ERASE_QUICK_TEXT);
    m_description.SetWindowText(text);
}

void CEraseDiscDlg::OnFull() {
    CString text;
    text.LoadString(IDS_ERASE_FULL_TEXT);
    m_description.SetWindowText(text);
}

LRESULT CEraseDiscDlg::OnDeviceChange(WPARAM, LPARAM) {
    CWaitCursor wait;
    // Refreshed first, because UpdateChoices reads the flags from the device list's cache.
    if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
    UpdateChoices();
    return TRUE;
}

void CEraseDiscDlg::OnOK() {
    if (!gfnCheckOptionDisc(m_nRecorder, kRewritableDiscFlags, IDS_CANNOT_ERASE)) return;
    // A full erase with ejection gives 1 | 2 = 3, a quick one without it 0.
    m_nMode = (m_full.GetCheck() ? 1 : 0) | (m_bFinishFlag ? 2 : 0);
    EndDialog(IDOK);
}
