/*
 * Shows what a drive can read and write, its buffer size and write speeds, and in mode 1 also
 * serves to pick a recorder. OnInitDialog records two layouts from the template, replaces the
 * placeholder lists with check lists and then calls UpdateInfo. UpdateInfo queries the drive and
 * rebuilds all the texts and rows; selecting a drive or changing its disc runs it again. m_nDrive
 * holds the drive shown and m_nComboIndex its place in the combo box, and TakeSelection sets the
 * two together.
 */
#include "DeviceInfoDlg.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include "DeviceHelpers.h"
#include "DeviceList.h"
#include "EngineQuery.h"
#include "KVSApp.h"
#include "VolumeChange.h"
#include "RecorderCombo.h"
#include "SpeedProbe.h"
#include "media_ids.h"
#include "panels_info_ids.h"
#include "progress_ids.h"

namespace {

// Any one of these disc flags switches the speed texts from the CD to the DVD form.
const DWORD kDvdLoaded = 0x274C;
// Bits 16 to 27 of the capabilities; a drive with any of them counts as a recorder.
const DWORD kRecorderCaps = 0x0FFF0000;


}  // namespace

BEGIN_MESSAGE_MAP(CDeviceInfoDlg, CDialog)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_BN_CLICKED(IDC_INFO_EJECT, OnEject)
    ON_BN_CLICKED(IDC_INFO_EXPAND, OnExpand)
    ON_CBN_SELCHANGE(IDC_INFO_RECORDER, OnSelectDrive)
END_MESSAGE_MAP()

CDeviceInfoDlg::CDeviceInfoDlg(CWnd* pParent, int drive, int mode) : CXInfoDialog(IDD, pParent), m_nComboIndex(-1) {
    m_nDrive = drive;
    m_nMode = mode;
}

void CDeviceInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_INFO_SPEED_A, m_speedA);
    DDX_Control(pDX, IDC_INFO_SPEED_B, m_speedB);
    DDX_Control(pDX, IDC_INFO_DESCRIPTION, m_description);
    DDX_Control(pDX, IDC_INFO_BUFFER, m_buffer);
    DDX_Control(pDX, IDC_INFO_READ_HEADING, m_readHeading);
    DDX_Control(pDX, IDC_INFO_WRITE_HEADING, m_writeHeading);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_INFO_EXPAND, m_expand);
    DDX_Control(pDX, IDC_INFO_EJECT, m_eject);
    DDX_Control(pDX, IDC_INFO_FRAME, m_frame);
    DDX_Control(pDX, IDC_INFO_RECORDER, m_combo);
    DDX_Control(pDX, IDC_INFO_RECORDER_LABEL, m_comboLabel);
}

BOOL CDeviceInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    // All places are read before the placeholder lists are destroyed and before anything moves,
    // because both layouts are worked out from them.
    const CRect expand = ControlRect(IDC_INFO_EXPAND), cancel = ControlRect(IDCANCEL), ok = ControlRect(IDOK);
    const CRect readHeading = ControlRect(IDC_INFO_READ_HEADING), writeHeading = ControlRect(IDC_INFO_WRITE_HEADING);
    const CRect readList = ControlRect(IDC_INFO_READ_LIST), writeList = ControlRect(IDC_INFO_WRITE_LIST);
    ::DestroyWindow(::GetDlgItem(m_hWnd, IDC_INFO_READ_LIST));
    ::DestroyWindow(::GetDlgItem(m_hWnd, IDC_INFO_WRITE_LIST));

    // Collapsed: the template's places, the window cut at the list headings.
    CRect clientInScreen(readHeading);
    // The window rectangle is in screen coordinates and the control places in client coordinates,
    // so the heading must be converted before its top can serve as the window's bottom.
    ClientToScreen(&clientInScreen);
    CRect collapsedWindow(window.left, window.top, window.right, clientInScreen.top);
    // Id 0 stands for the dialog window itself; the other entries are child controls in client
    // coordinates.
    m_layouts[0] = {{0, collapsedWindow},        {IDC_INFO_EXPAND, expand},
                    {IDCANCEL, cancel},          {IDOK, ok},
                    {IDC_INFO_READ_HEADING, readHeading}, {IDC_INFO_WRITE_HEADING, writeHeading},
                    {IDC_INFO_READ_LIST, readList},       {IDC_INFO_WRITE_LIST, writeList}};
    // Expanded: the lists take the buttons' row, the buttons go below them.
    const int listShift = cancel.top - readHeading.top;
    // With Cancel at 200 to 223, the heading at 240 and the list ending at 400, listShift is -40
    // and buttonShift 177. The lists then end at 360 and the buttons stand at 377 to 400, inside
    // the full window.
    const int buttonShift = readList.bottom - cancel.bottom;
    auto moved = [](CRect rc, int dy) {
        rc.OffsetRect(0, dy);
        return rc;
    };
    m_layouts[1] = {{0, window},
                    {IDC_INFO_EXPAND, moved(expand, buttonShift)},
                    {IDCANCEL, moved(cancel, buttonShift)},
                    {IDOK, moved(ok, buttonShift)},
                    {IDC_INFO_READ_HEADING, moved(readHeading, listShift)},
                    {IDC_INFO_WRITE_HEADING, moved(writeHeading, listShift)},
                    {IDC_INFO_READ_LIST, moved(readList, listShift)},
                    {IDC_INFO_WRITE_LIST, moved(writeList, listShift)}};

    // The lists must exist before UpdateInfo runs, since it clears and refills them.
    CreateCheckList(m_readList, IDC_INFO_READ_LIST, readList, TRUE);
    CreateCheckList(m_writeList, IDC_INFO_WRITE_LIST, writeList, TRUE);

    m_eject.fnInit(0);
    m_eject.fnSetMainBitmapFile("IGNITA\\eject.png", nullptr, 0, 0, 24, 24, 0);

    FillCombo();

    if (m_nMode == 1) {
        CString title = ResString(32802);
        // Only the part after the line break becomes the title: "A hint\nA title" is cut at 6 and
        // shows "A title". Without a break the template's title stays.
        int cut = title.Find('\n');
        if (cut >= 0) SetWindowText(title.Mid(cut + 1));
    } else {
        // Outside mode 1 the dialog only informs: OK is hidden, the recorder cannot be changed and
        // Cancel serves as the close button.
        m_cancel.SetWindowText(ResString(IDS_INFO_CLOSE));
        m_ok.EnableWindow(FALSE);
        m_ok.ShowWindow(SW_HIDE);
        m_comboLabel.EnableWindow(FALSE);
        m_combo.EnableWindow(FALSE);
    }
    m_bExpanded = FALSE;
    ApplyLayout();
    UpdateInfo(m_nDrive, 0, 0);
    CenterWindow();
    return TRUE;
}

void CDeviceInfoDlg::FillCombo() {
    // Mode 2 passes a mask with every bit set. The other modes pass bit 31 and bits 16 to 27, the
    // latter being the same range as kRecorderCaps.
    m_nComboIndex = gfnFillRecorderCombo(&m_combo, m_nDrive, m_nMode == 2 ? 0xFFFFFFFFu : 0x8FFF0000u);
    gfnFitComboDropWidth(&m_combo);
}

// Everything is cleared first, so no text of the previous drive survives a failure. The result is
// that of the IEngineDiscInfo query, and S_OK also when there is no client at all. The two unnamed
// arguments are ignored.
HRESULT CDeviceInfoDlg::UpdateInfo(int drive, int, int) {
    m_speedA.SetWindowText("");
    m_speedB.SetWindowText("");
    m_description.SetWindowText("");
    m_buffer.SetWindowText("");
    m_readList.ResetContent();
    m_writeList.ResetContent();

    HRESULT hr = S_OK;
    IUnknown* clientObject = nullptr;
    IEngineRecorderClient* client = nullptr;
    IEngineDiscInfo* info = nullptr;
    DWORD caps = 0, doubleLayer = 0, x = 0, flags = 0;
    BOOL infoFailed = FALSE;
    if (drive > 0 && SUCCEEDED(kvsGetDeviceClient(drive, &clientObject)) && clientObject)
        client = gfnQueryEngine<IEngineRecorderClient>(clientObject, IID_IEngineRecorderClient);
    if (!client) {
        m_eject.EnableWindow(FALSE);
        // An expanded dialog keeps the button so that the user can still collapse it; OnExpand
        // greys it afterwards if there is no drive.
        if (!m_bExpanded) m_expand.EnableWindow(FALSE);
    } else {
        m_expand.EnableWindow(TRUE);
        m_eject.EnableWindow(TRUE);
        client->Open(0, 0);
        hr = client->QueryInterface(IID_IEngineDiscInfo, reinterpret_cast<void**>(&info));
        if (FAILED(hr)) {
            // Cleared so that the release at the end skips it; infoFailed also keeps both lists
            // empty.
            info = nullptr;
            infoFailed = TRUE;
        }
    }
    if (client && !infoFailed) {
        int bufferKB = info->GetBufferSize();
        // Multiples of 1024 and sizes below 1000 are shown as they are. Others are taken as
        // thousands and turned into units of 1024: 2000 becomes 2 * 1024 = 2048.
        int shown = bufferKB % 1024 == 0 || bufferKB < 1000 ? bufferKB : (bufferKB / 1000) * 1024;
        CString buffer;
        buffer.Format("%d %s", shown, (LPCTSTR)ResString(IDS_UNIT_KB));
        m_buffer.SetWindowText(buffer);

        IUnknown* device = nullptr;
        if (SUCCEEDED(gfnGetDeviceInterface(drive, &device)) && device) {
            // This interface is preferred because it also reports the double-layer bits. With the
            // fallback doubleLayer stays 0, and both DL rows are FALSE.
            if (auto* query = gfnQueryEngine<IEngineDiscQuery>(device, IID_IEngineDiscQuery)) {
                query->GetCapabilities(&caps, &doubleLayer, 0, 0);
                query->Release();
            } else if (auto* dev = gfnQueryEngine<IEngineDevice>(device, IID_IEngineDevice)) {
                dev->GetCapabilities(&caps);
                dev->Release();
            }
            if (auto* features = gfnQueryEngine<IEngineDriveFeatures>(device, IID_IEngineDriveFeatures)) {
                features->GetFeatures(&x);
                features->Release();
            }
            if (auto* dev = gfnQueryEngine<IEngineDevice>(device, IID_IEngineDevice)) {
                // A busy drive cannot answer for its disc, so the flags last kept in the device
                // list are used.
                if (dev->GetDiscFlags(&flags, nullptr) == ENGINE_E_BUSY)
                    theDeviceList.GetCachedDiscState(drive, &flags, nullptr, nullptr);
                dev->Release();
            }
            const bool dvd = (flags & kDvdLoaded) != 0;
            const bool recorder = (caps & kRecorderCaps) != 0;
            DWORD a = 0, perA = 1, b = 0, perB = 1;
            gfnGetDriveMaxWriteSpeed(device, &a, &perA);
            gfnGetMaxWriteSpeed(device, &b, &perB);
            // If either speed is missing, both are replaced by the client's write maximum, so the
            // two lines agree.
            if (a == 0 || b == 0) {
                DWORD readKB = 0, readPerX = 0;
                client->GetMaxSpeeds(&readKB, &readPerX, &a, &perA);
                b = a;
                perB = perA;
            }
            CString textA, textB;
            if (dvd) {
                // A zero rate per X yields speed 0 instead of a division by zero.
                double xa = perA ? (double)a / perA : 0;
                int ta = (int)(10 * xa);
                // The speed is cut to one decimal, and the rate is worked back from that. With a =
                // 3400 and perA = 1385, ta is 24, so the values are 2, 4 and 24 * 1385 / 10 =
                // 3324.
                textA.Format(IDS_SPEED_DVD, (int)xa, ta % 10, (int)(ta * (double)perA / 10));
                if (recorder) {
                    double xb = perB ? (double)b / perB : 0;
                    int tb = (int)(10 * xb);
                    textB.Format(IDS_SPEED_DVD, (int)xb, tb % 10, tb * 1385 / 10);
                }
            } else {
                // The speed factor is rounded down and the rate shown is 150 per X: 8448 / 176 =
                // 48, shown with 7200.
                int na = (int)(a / 176);
                textA.Format(IDS_SPEED_CD, na, na * 150);
                if (recorder) {
                    int nb = (int)(b / 176);
                    textB.Format(IDS_SPEED_CD, nb, nb * 150);
                }
            }
            m_speedA.SetWindowText(textA);
            m_speedB.SetWindowText(textB);
            device->Release();
        }
        m_description.SetWindowText(client->GetDescription());
    }

    // With no client infoFailed is still FALSE, so the rows are listed with every ability FALSE.
    // Only a failed information query leaves the lists empty.
    if (!infoFailed) {
        // What the drive reads.
        struct Row {
            UINT text;
            int slot;
        };
        // Slot numbers tie a row to its question. A missing info object or an unlisted slot
        // answers FALSE, so callers need no check of their own.
        auto ask = [&](int slot) -> BOOL {
            if (!info) return FALSE;
            switch (slot) {
            case 7: return info->CanReadDvdRom();
            case 8: return info->CanReadDvdR();
            case 9: return info->CanReadDvdRw();
            case 10: return info->CanReadDvdRam();
            case 11: return info->CanReadDvdPlusR();
            case 12: return info->CanReadDvdPlusRw();
            case 13: return info->CanReadCdRom();
            case 14: return info->CanReadCdR();
            case 15: return info->CanReadCdRw();
            case 16: return info->CanReadCdAudio();
            case 18: return info->CanWriteDvdR();
            case 19: return info->CanWriteDvdRw();
            case 20: return info->CanWriteDvdRam();
            case 21: return info->CanWriteDvdPlusR();
            case 22: return info->CanWriteDvdPlusRw();
            case 23: return info->CanWriteCdR();
            case 24: return info->CanWriteCdRw();
            case 27: return info->SupportsRawWrite();
            case 28: return info->SupportsSessionAtOnce();
            case 32: return info->SupportsMultiSession();
            case 33: return info->SupportsPacketWrite();
            case 34: return info->SupportsOverburn();
            case 35: return info->SupportsDiscAtOnce();
            case 36: return info->SupportsTrackAtOnce();
            }
            return FALSE;
        };
        const Row reads[] = {{IDS_MEDIA_CDR, 14},    {IDS_MEDIA_CDRW, 15},    {IDS_MEDIA_CDROM, 13},
                             {IDS_CAN_CD_AUDIO, 16}, {IDS_MEDIA_DVDR, 8},     {IDS_MEDIA_DVDRW, 9},
                             {IDS_MEDIA_DVDPLUSR, 11}, {IDS_MEDIA_DVDPLUSRW, 12}, {IDS_MEDIA_DVDRAM, 10},
                             {IDS_MEDIA_DVDROM, 7}};
        for (const Row& row : reads) AddRow(m_readList, ResString(row.text), ask(row.slot));
        AddRow(m_readList, ResString(IDS_CAN_UDF_PACKET), (caps & 0x40000) != 0);
        // Both bits are required: 0x8000 or 0x1 alone does not pass the comparison.
        AddRow(m_readList, ResString(IDS_CAN_CD_TEXT), (x & 0x8001) == 0x8001);

        // What it writes: only a recorder whose information answered.
        const bool recorder = (caps & kRecorderCaps) != 0 && info != nullptr;
        // Asks the drive only if it counts as a recorder, so a plain reader gets FALSE in these
        // rows.
        auto w = [&](int slot) { return recorder && ask(slot); };
        AddRow(m_writeList, ResString(IDS_MEDIA_CDRW), w(24));
        AddRow(m_writeList, ResString(IDS_MEDIA_CDR), w(23));
        AddRow(m_writeList, ResString(IDS_CAN_CD_AUDIO), recorder);
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDR), w(18));
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDRW), w(19));
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDPLUSR), w(21));
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDPLUSRW), w(22));
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDRAM), w(20));
        // Bit 1 of doubleLayer stands for DVD-R DL and bit 0 for DVD+R DL; these two rows do not
        // depend on the recorder test.
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDR) + " DL", (doubleLayer & 2) != 0);
        AddRow(m_writeList, ResString(IDS_MEDIA_DVDPLUSR) + " DL", (doubleLayer & 1) != 0);
        AddRow(m_writeList, ResString(IDS_CAN_UDF_PACKET), recorder && (caps & 0x40000));
        AddRow(m_writeList, ResString(IDS_CAN_CD_TEXT), recorder && (x & 0x8001) == 0x8001);
        // The loaded disc matters here: with flag 0x40 this row is TRUE for a recorder even
        // without capability 0x10, while the test-write row below is FALSE even with capability
        // 0x8.
        AddRow(m_writeList, ResString(IDS_CAN_BURN_PROOF), recorder && ((caps & 0x10) || (flags & 0x148)));
        AddRow(m_writeList, ResString(IDS_CAN_TEST_WRITE), recorder && (caps & 0x8) && !(flags & 0x148));
        AddRow(m_writeList, ResString(IDS_CAN_MULTISESSION), w(32));
        AddRow(m_writeList, ResString(IDS_CAN_PACKET), w(33));
        AddRow(m_writeList, ResString(IDS_CAN_OVERBURN), w(34));
        // Either source is enough: the drive's own answer or one of capability bits 24 and 25.
        AddRow(m_writeList, ResString(IDS_CAN_DAO), recorder && (ask(35) || (caps & 0x3000000)));
        AddRow(m_writeList, ResString(IDS_CAN_TAO), w(36));
        AddRow(m_writeList, ResString(IDS_CAN_RAW), w(27));
        AddRow(m_writeList, ResString(IDS_CAN_SAO), w(28));
        FitListExtent(m_readList);
        FitListExtent(m_writeList);
    }
    // Released only now, because ask uses info up to the last row. All three pointers start as
    // null, so every path can end here.
    if (info) info->Release();
    if (client) client->Release();
    if (clientObject) clientObject->Release();
    return hr;
}

void CDeviceInfoDlg::TakeSelection() {
    int index = m_combo.GetCurSel();
    m_nComboIndex = index;
    // With nothing selected the drive becomes 0, the value for no drive, and the index is -1.
    m_nDrive = index < 0 ? 0 : (int)m_combo.GetItemData(index);
}

void CDeviceInfoDlg::OnSelectDrive() {
    TakeSelection();
    if (m_nComboIndex >= 0) UpdateInfo(m_nDrive, 0, 0);
}

void CDeviceInfoDlg::OnOK() {
    // Other modes return with m_nDrive as it stands, as does an empty selection.
    if ((m_nMode == 1 || m_nMode == 2) && m_combo.GetCurSel() >= 0) TakeSelection();
    EndDialog(IDOK);
}

void CDeviceInfoDlg::OnEject() {
    // The drive the dialog shows: in the information modes the list may not
    // hold it.
    int drive = m_nDrive;
    if (drive <= 0) return;
    CWaitCursor wait;
    kvsAutoEject(drive);
}

void CDeviceInfoDlg::OnExpand() {
    ToggleLayout();
    // Completes the rule in UpdateInfo: once collapsed, a dialog without a drive cannot be
    // expanded again.
    if (m_nDrive == 0 && !m_bExpanded) m_expand.EnableWindow(FALSE);
}

LRESULT CDeviceInfoDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    CWaitCursor wait;
    int drive = 0;
    BOOL media = FALSE;
    if (!gfnDecodeVolumeChange(wParam, lParam, &drive, &media)) return TRUE;
    // A disc change matters only for the drive on display and leaves the combo box alone.
    if (media) {
        if (drive == m_nDrive) UpdateInfo(m_nDrive, 0, 0);
        return TRUE;
    }
    // Drives may have come or gone: the device list is refreshed first, then the combo box is
    // refilled, and its selection decides which drive is shown.
    if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
    FillCombo();
    OnSelectDrive();
    return TRUE;
}
