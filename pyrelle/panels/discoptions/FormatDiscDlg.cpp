/*
 * Collects the format options and limits them to what the disc and the drive allow. UpdateChoices
 * combines the disc flags, the drive capabilities and the free-block test, and runs at start and
 * on changes to the dialog's own drive. The result stays in m_dwDiscFlags, which OnFreeSpace reads
 * when the user toggles the box. OnOK checks the disc again and turns the controls into
 * m_dwOptions and m_dwKind.
 */
#include "FormatDiscDlg.h"

#include "DeviceHelpers.h"
#include "DiscOptionChecks.h"
#include "DiscReadyChecks.h"
#include "KVSApp.h"
#include "RecorderCombo.h"
#include "VolumeChange.h"
#include "panels_info_ids.h"

#include <engine/EngineInterfaces.h>

BEGIN_MESSAGE_MAP(CFormatDiscDlg, CDialog)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_BN_CLICKED(IDC_FORMAT_QUICK, OnQuick)
    ON_BN_CLICKED(IDC_FORMAT_FULL, OnFull)
    ON_BN_CLICKED(IDC_FORMAT_FREE_SPACE, OnFreeSpace)
END_MESSAGE_MAP()

CFormatDiscDlg::CFormatDiscDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_dwOptions(0), m_dwKind(0), m_nRecorder(0), m_dwDiscFlags(0) {}

void CFormatDiscDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_FORMAT_QUICK, m_quick);
    DDX_Control(pDX, IDC_FORMAT_FULL, m_full);
    DDX_Control(pDX, IDC_OPTION_METHOD_LABEL, m_methodLabel);
    DDX_Control(pDX, IDC_OPTION_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_FORMAT_KIND_LABEL, m_kindLabel);
    DDX_Control(pDX, IDC_FORMAT_KIND, m_kind);
    DDX_Control(pDX, IDC_FORMAT_FREE_SPACE, m_freeSpace);
}

BOOL CFormatDiscDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_nRecorder == 0) m_nRecorder = gfnCurrentRecorder();
    gfnFillFileSystemCombo(&m_kind, 0, 0xF0000, FALSE);
    // A default choice matters: OnOK leaves m_dwKind unchanged when nothing is selected.
    if (m_kind.GetCurSel() < 0 && m_kind.GetCount() > 0) m_kind.SetCurSel(0);
    if (m_nRecorder == 0) m_ok.EnableWindow(FALSE);
    CheckRadioButton(IDC_FORMAT_QUICK, IDC_FORMAT_FULL,
                     m_dwOptions == 0x80000000u ? IDC_FORMAT_FULL : IDC_FORMAT_QUICK);
    UpdateChoices();
    return TRUE;
}

void CFormatDiscDlg::ShowDescription() {
    CString text;
    text.LoadString(m_quick.GetCheck() ? IDS_FORMAT_QUICK_TEXT : IDS_FORMAT_FULL_TEXT);
    m_description.SetWindowText(text);
}

void CFormatDiscDlg::UpdateChoices() {
    DWORD caps = 0;
    BOOL freeBlocks = FALSE;
    int index = -1;
    if (!gfnOptionDiscFlags(m_nRecorder, &m_dwDiscFlags)) {
        // A failed read is tolerated while this is still the current recorder; the flags are then
        // 0 and the choices go grey below.
        if (m_nRecorder != gfnCurrentRecorder()) {
            EndDialog(IDCANCEL);
            return;
        }
    } else if (SUCCEEDED(gfnGetDeviceIndex(m_nRecorder, &index))) {
        IUnknown* device = nullptr;
        if (SUCCEEDED(gfnGetDeviceInterfaceByIndex(index, &device)) && device) {
            IEngineDevice* dev = nullptr;
            if (SUCCEEDED(device->QueryInterface(IID_IEngineDevice, reinterpret_cast<void**>(&dev)))) {
                dev->GetCapabilities(&caps);
                dev->Release();
            }
            freeBlocks = gfnHasFreeBlocks(device);
            device->Release();
        }
    }
    // With free blocks, 0x10 is dropped so that the free-space case below can apply. For example,
    // flags 0x8010 become 0x8000; if the drive has capability 0x40000, the box is checked, quick
    // is forced on and full is disabled.
    if (freeBlocks) m_dwDiscFlags &= ~0x10u;
    BOOL freeSpaceChecked = FALSE;
    if (caps & 0x40000) {
        m_freeSpace.EnableWindow(TRUE);
        m_freeSpace.SetCheck(freeBlocks ? 1 : 0);
        freeSpaceChecked = freeBlocks;
    } else {
        m_freeSpace.EnableWindow(FALSE);
    }
    const DWORD flags = m_dwDiscFlags;
    // A check of -1 leaves the button's mark alone, so the user's choice survives a refresh.
    auto set = [](CButton& button, BOOL enable, int check) {
        button.EnableWindow(enable);
        if (check >= 0) button.SetCheck(check);
    };
    // The first matching branch wins: a disc with both 0x40 and 0x8000 is handled as 0x40. A disc
    // that has 0x80 but none of the tested bits keeps the buttons as they were.
    if (flags && (flags & 0x8080)) {
        m_ok.EnableWindow(TRUE);
        if (flags & 0x608) {
            set(m_quick, TRUE, 1);
            set(m_full, FALSE, 0);
        } else if (flags & 0x40) {
            set(m_quick, (flags & 0x10) != 0, -1);
            set(m_full, TRUE, -1);
        } else if (flags & 0x8000) {
            if (flags & 0x10) {
                set(m_quick, TRUE, -1);
                set(m_full, TRUE, -1);
            } else if (freeSpaceChecked) {
                set(m_full, FALSE, 0);
                set(m_quick, TRUE, 1);
            } else {
                set(m_quick, FALSE, 0);
                set(m_full, TRUE, 1);
            }
        }
    } else {
        // OK is not disabled here; OnOK turns an unsuitable disc away through gfnCheckOptionDisc.
        m_quick.EnableWindow(FALSE);
        m_full.EnableWindow(FALSE);
        m_freeSpace.EnableWindow(FALSE);
    }
    ShowDescription();
}

void CFormatDiscDlg::OnQuick() { ShowDescription(); }

void CFormatDiscDlg::OnFull() { ShowDescription(); }

// A checked box locks the choice on quick. Clearing it frees both buttons, except on a 0x8000 disc
// without 0x10, where only the full format remains and is selected.
void CFormatDiscDlg::OnFreeSpace() {
    const BOOL checked = m_freeSpace.GetCheck() != 0;
    m_quick.EnableWindow(!checked);
    m_full.EnableWindow(!checked);
    if (checked) {
        m_full.SetCheck(0);
        m_quick.SetCheck(1);
    } else if (m_dwDiscFlags & 0x8000) {
        if (m_dwDiscFlags & 0x10) {
            m_quick.EnableWindow(TRUE);
        } else {
            m_quick.SetCheck(0);
            m_quick.EnableWindow(FALSE);
            m_full.SetCheck(1);
        }
    }
    ShowDescription();
}

LRESULT CFormatDiscDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    CWaitCursor wait;
    int drive = 0;
    BOOL media = FALSE;
    // Changes on other drives are ignored, since they cannot affect the choices shown.
    if (!gfnDecodeVolumeChange(wParam, lParam, &drive, &media) || drive != m_nRecorder) return TRUE;
    // A media change leaves the set of drives alone, so only other changes refresh the device
    // list.
    if (!media)
        if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
    UpdateChoices();
    return TRUE;
}

void CFormatDiscDlg::OnOK() {
    if (!gfnCheckOptionDisc(m_nRecorder, 0x90, IDS_CANNOT_FORMAT)) return;
    m_dwOptions = m_full.GetCheck() ? 0x80000000u : 0;
    // Free space replaces the value instead of adding a bit, so the result is exactly one of the
    // three options.
    if (m_freeSpace.GetCheck()) m_dwOptions = 0x1000000u;
    int sel = m_kind.GetCurSel();
    // The mask keeps bits 16 to 19 only: item data 0x20001 would give 0x20000.
    if (sel >= 0) m_dwKind = (DWORD)m_kind.GetItemData(sel) & 0xF0000u;
    CDialog::OnOK();
}
