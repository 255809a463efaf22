/*
 * Shows what the engine reports about the disc in one drive, as text fields and a list of ticked
 * rows. OnInitDialog turns the template's positions into a collapsed and an expanded layout, puts
 * a check list where the placeholder was and then calls UpdateInfo. UpdateInfo clears the fields,
 * gathers its data under a chain of HRESULT checks and falls back to unticked rows when the chain
 * breaks. A device change for the same drive runs it again, so it must also work on a dialog that
 * is already filled.
 */
#include "DiscInfoDlg.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

#include <cmath>

#include "DeviceHelpers.h"
#include "KVSApp.h"
#include "VolumeChange.h"
#include "MediaNames.h"
#include "media_ids.h"
#include "panels_info_ids.h"

namespace {

// The twenty rows: text and the disc-state bit each stands for.
struct StateRow {
    UINT text;
    DWORD bit;
};
// Rows are added in this order. A value may hold several bits, as 0xC0000 does; one of them is
// enough to tick the row.
const StateRow kRows[] = {
    {IDS_MEDIA_DVDROM, 0x4},         {IDS_MEDIA_DVDR, 0x2000},        {IDS_MEDIA_DVDPLUSR, 0x100},
    {IDS_MEDIA_DVDPLUSRW, 0x8},      {IDS_STATE_DVDRW_SEQ, 0x200},    {IDS_STATE_DVDRW_RO, 0x400},
    {IDS_MEDIA_DVDRAM, 0x40},        {IDS_MEDIA_CDROM, 0x20000},      {IDS_MEDIA_CDR, 0x4000},
    {IDS_MEDIA_CDRW, 0x8000},        {IDS_STATE_REWRITABLE, 0x2},     {IDS_STATE_MRW, 0x80},
    {IDS_STATE_DATA, 0x10},          {IDS_STATE_DAO, 0x100000},       {IDS_STATE_TAO, 0x200000},
    {IDS_STATE_WRITABLE, 0x1},       {IDS_STATE_PACKET, 0x1000},      {IDS_STATE_VIDEO, 0x10000},
    {IDS_STATE_NOT_HERE, 0xC0000},   {IDS_STATE_OPEN_SESSION, 0x800},
};
const DWORD kDoubleLayer = 0x800000;

// Blocks are 2048 bytes, and adding 0.5 before floor rounds to the nearest whole number. 2295104
// blocks give 4700 with unit 1000 and 4483 (from 4482.625) with unit 1024. The cast to double
// comes first, so the byte count cannot overflow 32 bits.
int RoundedMB(DWORD blocks, int unit) {
    return (int)std::floor((double)blocks * 2048.0 / unit / unit + 0.5);
}

}  // namespace

// The map chains straight to CDialog because CXInfoDialog declares no message map.
BEGIN_MESSAGE_MAP(CDiscInfoDlg, CDialog)
    ON_MESSAGE(WM_DEVICECHANGE, OnDeviceChange)
    ON_BN_CLICKED(IDC_INFO_EXPAND, OnExpand)
END_MESSAGE_MAP()

CDiscInfoDlg::CDiscInfoDlg(CWnd* pParent, int drive) : CXInfoDialog(IDD, pParent) { m_nDrive = drive; }

// m_list is not bound here: its control does not exist until OnInitDialog creates it.
void CDiscInfoDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DISC_KIND, m_kind);
    DDX_Control(pDX, IDC_DISC_CAPACITY, m_capacity);
    DDX_Control(pDX, IDC_DISC_RECORDED, m_recorded);
    DDX_Control(pDX, IDC_DISC_SESSIONS, m_sessions);
    DDX_Control(pDX, IDC_DISC_TRACKS, m_tracks);
    DDX_Control(pDX, IDC_DISC_BOOK_CAPTION, m_bookCaption);
    DDX_Control(pDX, IDC_DISC_BOOK_TYPE, m_bookType);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_INFO_EXPAND, m_expand);
    DDX_Control(pDX, IDC_INFO_FRAME, m_frame);
}

BOOL CDiscInfoDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect window;
    GetWindowRect(&window);
    const CRect expand = ControlRect(IDC_INFO_EXPAND), cancel = ControlRect(IDCANCEL);
    // The rectangle has to be read before the placeholder is destroyed, since ControlRect gives an
    // empty one for a missing control.
    const CRect list = ControlRect(IDC_DISC_STATE_LIST);
    ::DestroyWindow(::GetDlgItem(m_hWnd, IDC_DISC_STATE_LIST));
    CRect listInScreen(list);
    ClientToScreen(&listInScreen);
    // Collapsed: the window ends where the list begins, and the controls keep their template
    // places.
    m_layouts[0] = {{0, CRect(window.left, window.top, window.right, listInScreen.top)},
                    {IDC_INFO_EXPAND, expand},
                    {IDCANCEL, cancel},
                    {IDC_DISC_STATE_LIST, list}};
    // Expanded: the list moves up to the buttons' row and the buttons go below it. With Cancel at
    // 100 to 120 and the list at 130 to 230, the list moves by -30 to 100 to 200 and the buttons
    // by 110 to 210 to 230.
    CRect movedList(list), movedExpand(expand), movedCancel(cancel);
    movedList.OffsetRect(0, cancel.top - list.top);
    movedExpand.OffsetRect(0, list.bottom - cancel.bottom);
    movedCancel.OffsetRect(0, list.bottom - cancel.bottom);
    m_layouts[1] = {{0, window},
                    {IDC_INFO_EXPAND, movedExpand},
                    {IDCANCEL, movedCancel},
                    {IDC_DISC_STATE_LIST, movedList}};
    // The new list takes over the placeholder's id, which is how ApplyLayout finds it, so it must
    // exist before that call.
    CreateCheckList(m_list, IDC_DISC_STATE_LIST, list, FALSE);
    m_bExpanded = FALSE;
    ApplyLayout();
    UpdateInfo(m_nDrive, 0, 0);
    CenterWindow();
    return TRUE;
}

void CDiscInfoDlg::ShowBookType(BOOL show) {
    m_bookCaption.ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_bookType.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Each stage runs only while hr is a success, and the interface pointers start as null, so the
// cleanup at the end is right wherever the chain stopped.
HRESULT CDiscInfoDlg::UpdateInfo(int drive, int, int) {
    m_capacity.SetWindowText("");
    m_recorded.SetWindowText("");
    m_sessions.SetWindowText("");
    m_tracks.SetWindowText("");
    m_list.ResetContent();

    HRESULT hr = S_OK;
    DWORD flags = 0, second = 0, capacity = 0, secondCapacity = 0, recordedState = 0;
    DWORD discFlags = 0, book = 0;
    IUnknown* clientObject = nullptr;
    IEngineDiscInfo* info = nullptr;
    IEngineDeviceControl* control = nullptr;
    BOOL locked = FALSE;
    if (drive <= 0) hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        // The flags serve only as a test for a disc here; the rows and texts below go by discFlags
        // from the next call.
        gfnGetDiscState(drive, &flags, &second, &capacity, &secondCapacity, FALSE, &recordedState);
        if (!flags) hr = E_FAIL;
    }
    if (SUCCEEDED(hr)) {
        kvsGetDiscInfoWithBookType(kvsGetDeviceIndex(drive), &discFlags, &book);
        if (FAILED(kvsGetDeviceClient(drive, &clientObject)) || !clientObject) hr = E_NOINTERFACE;
    }
    if (SUCCEEDED(hr)) {
        // This interface is optional: when the object lacks it, hr stays untouched and the reading
        // goes on.
        IEngineRecorderClient* client = nullptr;
        if (SUCCEEDED(clientObject->QueryInterface(IID_IEngineRecorderClient, reinterpret_cast<void**>(&client)))) {
            client->Open(0, 0);
            client->Release();
        }
        hr = clientObject->QueryInterface(IID_IEngineDiscInfo, reinterpret_cast<void**>(&info));
        if (SUCCEEDED(hr)) hr = clientObject->QueryInterface(IID_IEngineDeviceControl, reinterpret_cast<void**>(&control));
    }
    // A busy control is not locked, yet the reading continues. The locked flag records whether an
    // Unlock is owed.
    if (SUCCEEDED(hr) && !control->IsBusy()) {
        hr = control->Lock();
        if (SUCCEEDED(hr)) {
            locked = TRUE;
            control->SetTimeout(60);
        }
    }
    if (SUCCEEDED(hr)) {
        DWORD status = 0, free = 0, infoCapacity = 0, used = 0, blockSize = 0;
        int sessions = 0, tracks = 0;
        info->GetDiscSpace(&status, &free, &infoCapacity, &used, &blockSize, 0, 0);
        info->GetCounts(&sessions, &tracks);
        const bool doubleLayer = (discFlags & kDoubleLayer) != 0;

        for (const StateRow& row : kRows) {
            BOOL checked;
            // The general kinds give way to more precise ones. 0x2748 combines the bits 0x2000,
            // 0x400, 0x200, 0x100, 0x40 and 0x8, so flags of 0x104 tick the 0x100 row but not the
            // 0x4 row.
            if (row.bit == 0x4) checked = (discFlags & 0x4) && !(discFlags & 0x2748);
            else if (row.bit == 0x20000) checked = (discFlags & 0x20000) && !(discFlags & 0x4);
            else checked = (discFlags & row.bit) != 0;
            // These two kinds get a second row for double layer, and at most one of the pair is
            // ticked: 0x800100 ticks the DL row and leaves the plain one empty.
            const bool hasDlRow = row.bit == 0x100 || row.bit == 0x2000;
            AddRow(m_list, ResString(row.text), checked && !(hasDlRow && doubleLayer), row.bit);
            if (hasDlRow) AddRow(m_list, ResString(row.text) + " DL", checked && doubleLayer, kDoubleLayer);
        }

        // The size from GetDiscSpace stands for double layer discs, and for others when the sizes
        // from gfnGetDiscState are zero.
        DWORD blocks = infoCapacity;
        if (!doubleLayer) {
            if ((discFlags & 0x10) && secondCapacity) blocks = secondCapacity;
            else if (capacity) blocks = capacity;
        }
        // This book bit overrides the choice above with a fixed size: 0x3FB000 is 4173824 blocks,
        // 8548 MB with unit 1000, and 0x141DD8 is 1318360 blocks, 2700 MB.
        if (book & 0x10000000) blocks = (book & 0x20000000) ? 0x3FB000 : 0x141DD8;
        const int unit = (discFlags & 0x4) ? 1000 : 1024;
        CString text;
        text.Format(IDS_DISC_SIZE_FORMAT, (int)blocks, RoundedMB(blocks, unit));
        m_capacity.SetWindowText(text);

        DWORD recorded = recordedState;
        // The used count stands in for a recorded size of zero only when none of the bits 0x1,
        // 0x400, 0x200, 0x40 and 0x8 is set; otherwise zero is shown.
        if (recorded == 0 && !(discFlags & 0x1) && !(discFlags & 0x648)) recorded = used;
        text.Format(IDS_DISC_SIZE_FORMAT, (int)recorded, RoundedMB(recorded, unit));
        m_recorded.SetWindowText(text);

        // Only when both counts are zero are they replaced, and then by one each, for flags with
        // 0x10 and either 0x40 or 0x8.
        if (sessions == 0 && tracks == 0 && (discFlags & 0x10) && (discFlags & 0x48)) sessions = tracks = 1;
        text.Format("%d", sessions);
        m_sessions.SetWindowText(text);
        text.Format("%d", tracks);
        m_tracks.SetWindowText(text);

        CString kind;
        if (discFlags) gfnGetMediaCapsName(discFlags, &kind);
        else kind = ResString(IDS_NO_DISC_INFO);
        m_kind.SetWindowText(kind);

        BOOL showBook = FALSE;
        if (discFlags & 0x4) {
            // The book bit that would match the disc's own kind. Flags of 0x104 expect 0x100000: a
            // book of 0x40000 lacks it and is shown, a book of 0x100000 is hidden. Kinds without a
            // case leave it 0, which hides the book type.
            DWORD own = 0;
            switch (discFlags & 0x2748) {
            case 0x8: own = 0x200000; break;
            case 0x40: own = 0x20000; break;
            case 0x100: own = 0x100000; break;
            case 0x200:
            case 0x400: own = 0x80000; break;
            case 0x2000: own = 0x40000; break;
            }
            showBook = own && book && !(book & own);
            if (showBook) {
                CString name;
                gfnGetDiscTypeName(book, &name);
                m_bookType.SetWindowText(name);
            }
        }
        ShowBookType(showBook);
    }
    if (locked) {
        // Unlocking comes before the release of control, and its failure is returned only if
        // nothing failed earlier.
        HRESULT unlocked = control->Unlock();
        if (SUCCEEDED(hr)) hr = unlocked;
    }
    if (control) control->Release();
    if (info) info->Release();
    if (clientObject) clientObject->Release();
    // An empty list means the filling stage did not run. The fallback has no DL rows.
    if (m_list.GetCount() == 0) {
        m_kind.SetWindowText(ResString(IDS_NO_DISC_INFO));
        ShowBookType(FALSE);
        for (const StateRow& row : kRows) AddRow(m_list, ResString(row.text), FALSE, row.bit);
    }
    FitListExtent(m_list);
    return hr;
}

void CDiscInfoDlg::OnExpand() { ToggleLayout(); }

LRESULT CDiscInfoDlg::OnDeviceChange(WPARAM wParam, LPARAM lParam) {
    CWaitCursor wait;
    int drive = 0;
    BOOL media = FALSE;
    if (!gfnDecodeVolumeChange(wParam, lParam, &drive, &media)) return TRUE;
    // Not just a disc but the drive itself came or went, so the application's device list is
    // refreshed before the drive is read again.
    if (!media)
        if (CKVSApp* app = KVSGetApp()) app->RefreshDevices();
    if (drive == m_nDrive) UpdateInfo(m_nDrive, 0, 0);
    return TRUE;
}
