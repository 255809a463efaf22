/*
 * Runs the controls of a disc copy window: source and target lists, speeds, write options, image
 * path, tray buttons and disc status lines. The host calls Attach first, then Init, and passes its
 * messages to OnMessage, which hands them to the handlers. A changed selection posts a refresh
 * message to the host; it comes back through OnMessage to RebuildStatus, which asks the drive and
 * writes the text. m_bReady holds device changes back until Init is done, m_bRefreshOn gates the
 * status work, and m_bSpeedsFilled keeps the speed lists untouched until the advanced controls are
 * first opened.
 */
#include "CopyChoices.h"

#include "DriveHelpers.h"
#include "MediaNames.h"
#include "PreferenceConfig.h"
#include "ReplikonApp.h"
#include "ReplikonEngines.h"
#include "TargetSizeDlg.h"
#include "BrowseDialogs.h"
#include "copypage_ids.h"
#include "skinctl/SkinBitmap.h"
#include "replcopy_ids.h"
#include "panels_info_ids.h"
#include "media_ids.h"

#include <engine/EngineInterfaces.h>
#include <kvs/TxDevMgr.h>

namespace {

// Target list: every recorder that writes, and the image file; source
// list: every recorder that reads.
const DWORD kTargetListCaps = 0x8FFF0000u;
const DWORD kSourceListCaps = 0xFF002000u;
// Light text on the skin's dark window colour (the palette's "text, light"
// and "window background").
const COLORREF kSkinText = RGB(0xE8, 0xEE, 0xF5);
const COLORREF kSkinWindow = RGB(0x1E, 0x2A, 0x3A);

// The result carries its own reference, which the caller releases; null when there is no object or
// it lacks the interface.
template <class I>
I* QueryEngine(IUnknown* object, REFIID iid)
{
    void* out = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(iid, &out)))
        return static_cast<I*>(out);
    return nullptr;
}

// The item data of a drive entry is its letter's character code, so D: gives 68. A missing list
// and an empty selection both give -1.
int SelectedData(CComboBox* combo)
{
    if (!combo)
        return -1;
    int sel = combo->GetCurSel();
    return sel < 0 ? -1 : (int)combo->GetItemData(sel);
}

int FindData(CComboBox* combo, int data)
{
    for (int i = 0; combo && i < combo->GetCount(); ++i)
        if ((int)combo->GetItemData(i) == data)
            return i;
    return -1;
}

// Adds the list's browse entry (and the remembered folder), or removes
// both; TRUE when the selection had to fall back to the first entry.
BOOL FolderItems(CComboBox* list, BOOL add, int browseItem, UINT textId, const CString& folder)
{
    if (!list)
        return FALSE;
    if (add) {
        // Already there: adding twice changes nothing, so a refill may ask for the entries again.
        if (FindData(list, browseItem) >= 0)
            return FALSE;
        CString text;
        text.LoadString(textId);
        // The data goes to the index AddString returns, which stays right even in a sorted list.
        list->SetItemData(list->AddString(text), browseItem);
        if (!folder.IsEmpty())
            list->SetItemData(list->AddString(folder), REPLIKON_FOLDER_DRIVE);
        return FALSE;
    }
    // Read before the deletions, because deleting the selected entry clears the selection.
    const int selected = SelectedData(list);
    // Runs backwards so that a deletion does not shift the entries still to be looked at.
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        int data = (int)list->GetItemData(i);
        if (data == browseItem || data == REPLIKON_FOLDER_DRIVE)
            list->DeleteString(i);
    }
    // SetCurSel sends no change notification, so TRUE tells the caller to run its own change
    // handler.
    if ((selected == browseItem || selected == REPLIKON_FOLDER_DRIVE) && list->GetCount() > 0) {
        list->SetCurSel(0);
        return TRUE;
    }
    return FALSE;
}

// The browse entry was chosen: the folder picked becomes the list's folder
// entry and the remembered folder; a cancel goes back to the entry chosen
// before the list dropped down.
void BrowseIntoList(CComboBox* list, HWND owner, UINT titleId, UINT flags, CString* folder, int saved)
{
    CString title;
    title.LoadString(titleId);
    char path[MAX_PATH] = {};
    if (gfnBrowseFolder(path, title, owner, *folder, flags, nullptr)) {
        // The list keeps one folder entry at most: the former one goes before the new one is added
        // and its index taken.
        int old = FindData(list, REPLIKON_FOLDER_DRIVE);
        if (old >= 0)
            list->DeleteString(old);
        int index = list->AddString(path);
        list->SetItemData(index, REPLIKON_FOLDER_DRIVE);
        list->SetCurSel(index);
        *folder = path;
    } else if (saved >= 0 && saved != list->GetCurSel()) {
        // Nothing was added or deleted on this path, so the index saved at drop-down still names
        // the same entry.
        list->SetCurSel(saved);
    }
}

}  // namespace

CCopyChoices::CCopyChoices()
    : m_kind(kPage), m_pHost(nullptr), m_pTarget(nullptr), m_pSource(nullptr), m_bSpeedsFilled(FALSE),
      m_bAdvancedShown(FALSE), m_bFolderSource(FALSE), m_bRefreshOn(FALSE), m_bReady(FALSE),
      m_bPendingChange(FALSE), m_pendingEvent(0), m_pendingVolume{}, m_nSavedSource(-1), m_nSavedTarget(-1),
      m_bForceSelect(FALSE), m_bRicohArmed(FALSE), m_nCopies(1), m_fReadValue(0),
      m_hSkinBrush(CreateSolidBrush(kSkinWindow))
{
}

CCopyChoices::~CCopyChoices()
{
    // OnMessage hands this brush to the host's controls for painting, so it has to live as long as
    // they do.
    DeleteObject(m_hSkinBrush);
}

// Gives a button its picture. When the picture cannot be set, the button keeps its caption and its
// place.
void CCopyChoices::Skin(CuButtonEx& button, int id, LPCSTR image, LPCSTR mask, int cx, int cy)
{
    if (!button.SubclassDlgItem(id, m_pHost))
        return;
    button.fnInit(0);
    if (!button.fnSetMainBitmapFile(image, mask, 0, 0, cx, cy, 0))
        return;
    button.SetWindowText("");
    // The picture keeps its size, centred where the template put the button.
    RECT rc;
    // The rectangle comes in screen coordinates, while MoveWindow wants those of the host.
    button.GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, m_pHost->GetSafeHwnd(), (POINT*)&rc, 2);
    // A button from 10 to 50 with a 24 wide picture starts at (10 + 50 - 24) / 2 = 18 and ends at
    // 42, around the same centre.
    button.MoveWindow((rc.left + rc.right - cx) / 2, (rc.top + rc.bottom - cy) / 2, cx, cy);
}

// Stores the pointers without owning them: the dialog and the drive variables must outlive this
// object's use, and the variables are written back when the selection changes.
void CCopyChoices::Attach(CDialog* host, Kind kind, int* target, int* source)
{
    m_pHost = host;
    m_kind = kind;
    m_pTarget = target;
    m_pSource = source;
}

CWnd* CCopyChoices::Item(int id) const
{
    return m_pHost->GetDlgItem(id);
}

CComboBox* CCopyChoices::Combo(int id) const
{
    return (CComboBox*)m_pHost->GetDlgItem(id);
}

BOOL CCopyChoices::Checked(int id) const
{
    return m_pHost->IsDlgButtonChecked(id) == BST_CHECKED;
}

void CCopyChoices::Check(int id, BOOL on)
{
    m_pHost->CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

void CCopyChoices::Enable(int id, BOOL on)
{
    if (CWnd* w = Item(id))
        w->EnableWindow(on);
}

// An image-to-disc window has no source list to read, so its source is the fixed item 0.
int CCopyChoices::SourceItem() const
{
    return m_kind == kImageToDisc ? 0 : SelectedData(Combo(IDC_COPY_SOURCE_LIST));
}

int CCopyChoices::TargetItem() const
{
    return SelectedData(Combo(IDC_COPY_TARGET_LIST));
}

// The image is the fixed source of one kind and a choice on the page; elsewhere the source is a
// disc or a folder.
BOOL CCopyChoices::ImageMode() const
{
    if (m_kind == kImageToDisc)
        return TRUE;
    return m_kind == kPage && Checked(IDC_COPY_SOURCE_IMAGE);
}

// Nothing selected (-1) and item 0 are turned down before the device table is asked.
BOOL CCopyChoices::KnownDrive(int item) const
{
    return item > 0 && kvsGetDeviceIndex(item) != -1;
}

void CCopyChoices::Init()
{
    // A device change arriving while the lists are being filled is stored by OnDeviceChange and
    // replayed at the end.
    m_bReady = FALSE;
    Skin(m_sourceTray, IDC_COPY_SOURCE_TRAY, "IGNITA\\eject.png", nullptr, 24, 24);
    Skin(m_targetTray, IDC_COPY_TARGET_TRAY, "IGNITA\\eject.png", nullptr, 24, 24);
    Skin(m_browse, IDC_COPY_IMAGE_BROWSE, "IGNITA\\OE.png", "IGNITA\\OE-M.png", 23, 20);
    Skin(m_advanced, IDC_COPY_ADVANCED, "IGNITA\\advanced.png", "IGNITA\\advanced-m.png", 36, 32);
    Skin(m_copy, IDC_COPY_START, "IGNITA\\FinishBT.png", "IGNITA\\FinishBT-M.png", 32, 32);
    // Under the skinned Copy button its name.
    if (m_copy.GetSafeHwnd() && m_copy.fnIsSkinned()) {
        if (CWnd* label = Item(IDC_COPY_START_LABEL)) {
            label->SetWindowText("Copy");
            label->ShowWindow(SW_SHOW);
        }
    }

    if (m_kind != kPage)
        m_description.SubclassDlgItem(IDC_COPY_DESCRIPTION, m_pHost);
    CString description;
    if (description.LoadString(IDS_COPY_DESCRIPTION))
        m_pHost->SetDlgItemText(IDC_COPY_DESCRIPTION, description);
    m_pHost->SetDlgItemText(IDC_COPY_COUNT, "1");
    // Two digits cover the 1 to 99 that the spin button and Exchange accept.
    if (CEdit* copies = (CEdit*)Item(IDC_COPY_COUNT))
        copies->LimitText(2);
    if (CWnd* spin = Item(IDC_COPY_COUNT_SPIN)) {
        spin->SendMessage(UDM_SETBUDDY, (WPARAM)Item(IDC_COPY_COUNT)->GetSafeHwnd(), 0);
        spin->SendMessage(UDM_SETRANGE32, 1, 99);
    }
    Check(IDC_COPY_VERIFY, TRUE);
    Check(IDC_COPY_SHRINK, FALSE);

    // The remembered drive may be gone, so the entry really selected is written back before the
    // target controls follow it.
    if (m_kind == kImageToDisc) {
        FillDriveCombo(Combo(IDC_COPY_TARGET_LIST), *m_pTarget, kTargetListCaps);
        *m_pTarget = TargetItem();
        UpdateTargetSide();
    } else {
        // Makes RefillDriveLists run the change handlers even when the wanted entries are already
        // selected; otherwise the tray buttons would not get their first state.
        m_bForceSelect = TRUE;
        RefillDriveLists();
        m_bForceSelect = FALSE;
        if (m_kind == kPage && !Checked(IDC_COPY_SOURCE_IMAGE))
            Check(IDC_COPY_SOURCE_DISC, TRUE);
        if (CWnd* list = Item(IDC_COPY_SOURCE_LIST))
            list->SetFocus();
    }
    ShowAdvanced(m_bAdvancedShown);

    if (m_toolTip.fnCreate(m_pHost)) {
        HINSTANCE res = AfxGetResourceHandle();
        static const int kTools[] = {IDC_COPY_SOURCE_LIST, IDC_COPY_TARGET_LIST, IDC_COPY_IMAGE_BROWSE,
                                     IDC_COPY_START,       IDC_COPY_ADVANCED,    IDC_COPY_SOURCE_DISC,
                                     IDC_COPY_SOURCE_IMAGE, IDC_COPY_IMAGE_PATH, IDC_COPY_READ_SPEED,
                                     IDC_COPY_WRITE_SPEED, IDC_COPY_COUNT,       IDC_COPY_DIRECT,
                                     IDC_COPY_WRITE_OPTION, IDC_COPY_VERIFY,     IDC_COPY_SHRINK};
        // These controls pass their own id for the tip, while the two tray buttons share
        // IDS_TIP_TRAY. A control missing from the template is skipped.
        for (int id : kTools)
            if (CWnd* w = Item(id))
                m_toolTip.fnAddTool(w, res, id);
        for (int id : {IDC_COPY_SOURCE_TRAY, IDC_COPY_TARGET_TRAY})
            if (CWnd* w = Item(id))
                m_toolTip.fnAddTool(w, res, IDS_TIP_TRAY);
    }

    // Must be set before the replay, or OnDeviceChange would just store the event again.
    m_bReady = TRUE;
    if (m_bPendingChange) {
        m_bPendingChange = FALSE;
        OnDeviceChange(m_pendingEvent, (const DEV_BROADCAST_HDR*)&m_pendingVolume);
    }
    // Refreshing stays off until here in a first Init, so filling the lists posts no requests;
    // this call then asks once for what is selected.
    EnableStatusRefresh(TRUE);
}

void CCopyChoices::RefillDriveLists()
{
    CComboBox* target = Combo(IDC_COPY_TARGET_LIST);
    CComboBox* source = Combo(IDC_COPY_SOURCE_LIST);
    FillDriveCombo(target, *m_pTarget, kTargetListCaps);
    FillDriveCombo(source, *m_pSource, kSourceListCaps);
    // The folder entries go in before the wanted items are looked up, so a remembered folder can
    // be selected again. The target gets them while the shrink box is checked.
    AddSourceFolderItems(TRUE);
    AddTargetFolderItems(Checked(IDC_COPY_SHRINK));
    int wanted = FindData(source, *m_pSource);
    // An unchanged selection skips the handler and so spares the drive another query, unless Init
    // forces it.
    if (wanted >= 0 && (wanted != source->GetCurSel() || m_bForceSelect)) {
        source->SetCurSel(wanted);
        SourceChanged();
    }
    wanted = FindData(target, *m_pTarget);
    if (wanted >= 0 && (wanted != target->GetCurSel() || m_bForceSelect)) {
        target->SetCurSel(wanted);
        TargetChanged();
    }
    UpdateDirectOption();
}

void CCopyChoices::AddSourceFolderItems(BOOL add)
{
    if (FolderItems(Combo(IDC_COPY_SOURCE_LIST), add, COPY_BROWSE_SOURCE_ITEM, IDS_COPY_BROWSE_FOLDER,
                    thePreferenceConfig.m_strBrowseVideoFolder))
        SourceChanged();
}

void CCopyChoices::AddTargetFolderItems(BOOL add)
{
    if (FolderItems(Combo(IDC_COPY_TARGET_LIST), add, COPY_BROWSE_TARGET_ITEM, IDS_COPY_TARGET_FOLDER,
                    thePreferenceConfig.m_strTargetFolder))
        TargetChanged();
}

// Everything that follows a new source selection. It reads the list's current item, so the
// selection must be set first, and code that calls SetCurSel has to call this itself.
void CCopyChoices::SourceChanged()
{
    const int item = SourceItem();
    RequestSourceStatus(item);
    UpdateSourceSide();
    *m_pSource = item;
    m_bFolderSource = item == REPLIKON_FOLDER_DRIVE;
}

void CCopyChoices::TargetChanged()
{
    const int item = TargetItem();
    RequestTargetStatus(item);
    UpdateTargetSide();
    *m_pTarget = item;
}

void CCopyChoices::OnSourceSelChange()
{
    UpdateDirectOption();
    CComboBox* list = Combo(IDC_COPY_SOURCE_LIST);
    if (list->GetCount() == 0) {
        Enable(IDC_COPY_READ_SPEED, FALSE);
        Enable(IDC_COPY_READ_LABEL, FALSE);
        return;
    }
    // The browse entry is a command rather than a source. BrowseIntoList replaces the selection
    // before SourceChanged reads it.
    if (SelectedData(list) == COPY_BROWSE_SOURCE_ITEM)
        BrowseIntoList(list, m_pHost->GetSafeHwnd(), IDS_COPY_BROWSE_TITLE, 0x11,
                       &thePreferenceConfig.m_strBrowseVideoFolder, m_nSavedSource);
    SourceChanged();
}

void CCopyChoices::OnTargetSelChange()
{
    CComboBox* list = Combo(IDC_COPY_TARGET_LIST);
    if (SelectedData(list) == COPY_BROWSE_TARGET_ITEM)
        BrowseIntoList(list, m_pHost->GetSafeHwnd(), IDS_COPY_TARGET_FOLDER_TITLE, 0,
                       &thePreferenceConfig.m_strTargetFolder, m_nSavedTarget);
    // UpdateTargetSide requests the status and stores the drive itself for this kind, so going
    // through TargetChanged would ask twice.
    if (m_kind == kImageToDisc) {
        UpdateTargetSide();
        return;
    }
    TargetChanged();
}

// Switches the page between disc and image source. Without forced, a mode already chosen is left
// alone; the option buttons pass forced because they may already be checked when their click
// arrives.
void CCopyChoices::SetSourceMode(BOOL disc, BOOL forced)
{
    if (m_kind != kPage)
        return;
    if (disc) {
        if (!forced && Checked(IDC_COPY_SOURCE_DISC))
            return;
        Check(IDC_COPY_SOURCE_DISC, TRUE);
        Check(IDC_COPY_SOURCE_IMAGE, FALSE);
        UpdateDirectOption();
        Enable(IDC_COPY_READ_LABEL, TRUE);
        const int item = SourceItem();
        // A folder has no read speed to choose.
        if (item == REPLIKON_FOLDER_DRIVE) {
            Enable(IDC_COPY_READ_SPEED, FALSE);
            m_bFolderSource = TRUE;
        } else {
            Enable(IDC_COPY_READ_SPEED, TRUE);
            m_bFolderSource = FALSE;
            if (item != 0)
                RequestSourceStatus(item);
        }
        return;
    }
    if (forced || !Checked(IDC_COPY_SOURCE_IMAGE)) {
        Check(IDC_COPY_SOURCE_IMAGE, TRUE);
        Check(IDC_COPY_SOURCE_DISC, FALSE);
        Enable(IDC_COPY_READ_SPEED, FALSE);
        Enable(IDC_COPY_READ_LABEL, FALSE);
        UpdateDirectOption();
        m_bFolderSource = FALSE;
        // RebuildStatus leaves the text empty for drive 0, so this clears the line of the former
        // disc.
        RequestSourceStatus(0);
    }
}

void CCopyChoices::UpdateSourceSide()
{
    if (m_kind == kImageToDisc)
        return;
    const int item = SourceItem();
    const BOOL known = KnownDrive(item);
    Enable(IDC_COPY_SOURCE_TRAY, known);
    // Until FillSpeedsOnce has run, a new source updates the tray button and the direct box but
    // does not ask the drive for its speeds.
    if (m_bSpeedsFilled) {
        const BOOL on = known && !ImageMode();
        Enable(IDC_COPY_READ_SPEED, on);
        Enable(IDC_COPY_READ_LABEL, on);
        if (on)
            m_fReadValue = EngineFillReadSpeeds(item, Combo(IDC_COPY_READ_SPEED));
    }
    UpdateDirectOption();
}

// Brings the write controls in line with the selected target. For an entry that is no recorder
// they are disabled and their boxes cleared.
void CCopyChoices::UpdateTargetSide()
{
    const int item = TargetItem();
    if (m_kind == kImageToDisc) {
        RequestTargetStatus(item);
        *m_pTarget = item;
    }
    // The image-to-disc window offers the write options for any recorder
    // entry; the others ask the device manager.
    const BOOL known = m_kind == kImageToDisc ? item > 0 : KnownDrive(item);
    Enable(IDC_COPY_TARGET_TRAY, known);
    // FillSpeedsOnce sets this flag and calls here again, so the controls skipped now are caught
    // up later.
    if (!m_bSpeedsFilled)
        return;
    for (int id : {IDC_COPY_WRITE_LABEL, IDC_COPY_WRITE_SPEED, IDC_COPY_DIRECT, IDC_COPY_COUNT_LABEL, IDC_COPY_COUNT,
                   IDC_COPY_COUNT_SPIN, IDC_COPY_WRITE_OPTION, IDC_COPY_VERIFY})
        Enable(id, known);
    if (known) {
        EngineFillWriteSpeeds(item, Combo(IDC_COPY_WRITE_SPEED));
        // The loop above enabled the boxes for any known recorder; these two calls narrow that
        // down, for instance when source and target are the same drive.
        UpdateDirectOption();
        UpdateWriteOptions(item);
    } else {
        Check(IDC_COPY_DIRECT, FALSE);
        Check(IDC_COPY_VERIFY, FALSE);
        Check(IDC_COPY_WRITE_OPTION, FALSE);
    }
}

// Sets the direct box from the two selections, replacing the user's tick: D: to E: checks and
// enables it, D: to D: clears and disables it, and so does an image source.
void CCopyChoices::UpdateDirectOption()
{
    if (m_kind == kImageToDisc)
        return;
    BOOL value = FALSE;
    if (!ImageMode()) {
        CComboBox* list = Combo(IDC_COPY_SOURCE_LIST);
        const int source = SourceItem(), target = TargetItem();
        // Without a source or a real target there is nothing to compare, and the box stays as it
        // is.
        if (!list || list->GetCount() == 0 || source < 0 || target <= 0)
            return;
        value = source != target;
    }
    Check(IDC_COPY_DIRECT, value);
    Enable(IDC_COPY_DIRECT, value);
}

// Sets the verify and write option boxes from what the recorder and its disc report. Without a
// device both are cleared and disabled; a busy recorder, or one that fails EngineCheckTarget,
// leaves them unchanged.
void CCopyChoices::UpdateWriteOptions(int target)
{
    IUnknown* device = nullptr;
    kvsGetDeviceInterface(target, &device);
    if (!device) {
        Check(IDC_COPY_VERIFY, FALSE);
        Enable(IDC_COPY_VERIFY, FALSE);
        Check(IDC_COPY_WRITE_OPTION, FALSE);
        Enable(IDC_COPY_WRITE_OPTION, FALSE);
        return;
    }
    IEngineDeviceControl* control = QueryEngine<IEngineDeviceControl>(device, IID_IEngineDeviceControl);
    IEngineDevice* engineDevice = QueryEngine<IEngineDevice>(device, IID_IEngineDevice);
    if (control && engineDevice && !control->IsBusy() && EngineCheckTarget(target)) {
        DWORD caps = 0, disc = 0, second = 0;
        engineDevice->GetCapabilities(&caps);
        engineDevice->GetDiscFlags(&disc, &second);
        // The disc flags can check the box although the recorder's flags leave it disabled: disc
        // 0x40 with caps 0 shows a tick the user cannot change.
        Check(IDC_COPY_VERIFY, (disc & 0x148) || (caps & 0x10));
        Enable(IDC_COPY_VERIFY, (caps & 0x10) != 0);
        const BOOL allowed = (caps & 0x8) && !(disc & 0x200) && !(disc & 0x400);
        // Keeps or removes the user's tick but does not set one: it survives when allowed and is
        // cleared when not.
        Check(IDC_COPY_WRITE_OPTION, Checked(IDC_COPY_WRITE_OPTION) && allowed);
        Enable(IDC_COPY_WRITE_OPTION, allowed);
    }
    // The two interfaces and the device each hold a reference of their own, and either query may
    // have returned null.
    if (engineDevice)
        engineDevice->Release();
    if (control)
        control->Release();
    device->Release();
}

void CCopyChoices::ShowAdvanced(BOOL show)
{
    // The picture file holds both states side by side, 36 pixels each, so the open state starts at
    // x = 36.
    if (m_advanced.GetSafeHwnd() && m_advanced.fnIsSkinned())
        m_advanced.fnSetMainBitmapFile("IGNITA\\advanced.png", "IGNITA\\advanced-m.png", show ? 36 : 0, 0, 36, 32, 0);
    for (int id : {IDC_COPY_READ_LABEL, IDC_COPY_READ_SPEED, IDC_COPY_WRITE_LABEL, IDC_COPY_WRITE_SPEED,
                   IDC_COPY_COUNT_LABEL, IDC_COPY_COUNT, IDC_COPY_COUNT_SPIN, IDC_COPY_DIRECT, IDC_COPY_WRITE_OPTION,
                   IDC_COPY_VERIFY, IDC_COPY_SHRINK})
        if (CWnd* w = Item(id))
            w->ShowWindow(show ? SW_SHOW : SW_HIDE);
    // The description and the advanced controls take turns: one is hidden while the other shows.
    if (CWnd* w = Item(IDC_COPY_DESCRIPTION))
        w->ShowWindow(show ? SW_HIDE : SW_SHOW);
}

void CCopyChoices::FillSpeedsOnce()
{
    if (m_bSpeedsFilled)
        return;
    CWaitCursor wait;
    // Set before the two updates, since both test it and would otherwise skip the speeds.
    m_bSpeedsFilled = TRUE;
    UpdateTargetSide();
    UpdateSourceSide();
}

void CCopyChoices::OnAdvanced()
{
    FillSpeedsOnce();
    m_bAdvancedShown = !m_bAdvancedShown;
    ShowAdvanced(m_bAdvancedShown);
}

void CCopyChoices::OnBrowseImage()
{
    // Switches to the image source before the file dialog opens, so a cancelled dialog leaves that
    // mode chosen too.
    SetSourceMode(FALSE, FALSE);
    CString filter, path;
    filter.LoadString(IDS_COPY_IMAGE_FILTER);
    if (gfnBrowseFile(&path, nullptr, filter, ".ixb", m_pHost->GetSafeHwnd(), TRUE))
        m_pHost->SetDlgItemText(IDC_COPY_IMAGE_PATH, path);
}

void CCopyChoices::OnEjectSource()
{
    const int source = SourceItem();
    // This kind has no option buttons to switch, so its source controls are enabled directly.
    if (m_kind == kDiscToDisc) {
        UpdateDirectOption();
        Enable(IDC_COPY_READ_SPEED, TRUE);
        Enable(IDC_COPY_READ_LABEL, TRUE);
        if (!KnownDrive(source))
            return;
        MoveTray(source);
        RequestStatus(source);
        return;
    }
    // A folder or an unknown entry has no tray.
    if (KnownDrive(source))
        MoveTray(source);
    // Comes before the status request: in image mode RequestStatus takes the source as 0 and would
    // not match the drive to the source line.
    SetSourceMode(TRUE, FALSE);
    if (SourceItem() > 0)
        RequestStatus(SourceItem());
    else
        UpdateDirectOption();
}

void CCopyChoices::OnEjectTarget()
{
    const int target = TargetItem();
    if (target <= 0) {
        UpdateDirectOption();
        return;
    }
    if (m_bRicohArmed) {
        // Armed by Alt+K in PreTranslate and used up by one press, whether or not the model name
        // matches.
        m_bRicohArmed = FALSE;
        char name[300] = {};
        if (!kvsGetDeviceName(kvsGetDeviceIndex(target), name, sizeof(name))) {
            // Without a device name the drive letter stands in, which cannot match the model text
            // below.
            name[0] = (char)target;
            name[1] = 0;
        }
        if (strstr(name, "RICOH DVD+RW"))
            EngineBeforeEject(target);
    }
    MoveTray(target);
    RequestStatus(target);
}

void CCopyChoices::MoveTray(int drive)
{
    CWaitCursor wait;
    kvsAutoEject(drive);
    // A disc just loaded spins up before it can be told: its status lines
    // (both, when one recorder is source and target) wait for it and are
    // read afresh; an open tray or an empty drive answers at once.
    kvsWaitForReady(drive, 30, FALSE);
}

// Posts a refresh for the line or lines showing this drive; a drive shown in neither is ignored.
// Being posted, it runs after the current handler has returned.
void CCopyChoices::RequestStatus(int drive)
{
    if (!m_bRefreshOn)
        return;
    HWND wnd = m_pHost->GetSafeHwnd();
    if (m_kind == kImageToDisc) {
        ::PostMessage(wnd, WM_REFRESH_TARGET_STATUS, (WPARAM)drive, 0);
        return;
    }
    // When source and target are both D:, one message serves both lines and the drive is asked
    // once.
    const int s = ImageMode() ? 0 : SourceItem(), t = TargetItem();
    if (drive == s)
        ::PostMessage(wnd, t == s ? WM_REFRESH_BOTH_STATUS : WM_REFRESH_SOURCE_STATUS, (WPARAM)drive, 0);
    else if (drive == t)
        ::PostMessage(wnd, WM_REFRESH_TARGET_STATUS, (WPARAM)drive, 0);
}

void CCopyChoices::RequestSourceStatus(int drive)
{
    if (!m_bRefreshOn || m_kind == kImageToDisc)
        return;
    // The target line already describes this drive, so its text is copied instead of asking the
    // drive again.
    if (TargetItem() == drive) {
        CString text;
        m_pHost->GetDlgItemText(IDC_COPY_TARGET_STATUS, text);
        m_pHost->SetDlgItemText(IDC_COPY_SOURCE_STATUS, text);
    } else {
        ::PostMessage(m_pHost->GetSafeHwnd(), WM_REFRESH_SOURCE_STATUS, (WPARAM)drive, 0);
    }
}

void CCopyChoices::RequestTargetStatus(int drive)
{
    if (!m_bRefreshOn)
        return;
    // With an image as source the source line describes no disc, so there is nothing to copy and
    // the drive is asked.
    if (ImageMode() || drive != SourceItem()) {
        ::PostMessage(m_pHost->GetSafeHwnd(), WM_REFRESH_TARGET_STATUS, (WPARAM)drive, 0);
    } else {
        CString text;
        m_pHost->GetDlgItemText(IDC_COPY_SOURCE_STATUS, text);
        m_pHost->SetDlgItemText(IDC_COPY_TARGET_STATUS, text);
    }
}

void CCopyChoices::RebuildStatus(UINT message, int drive)
{
    if (!m_bRefreshOn)
        return;
    // While the flag is off, new requests return at once and a refresh message handled meanwhile
    // does nothing, so the query cannot start itself again.
    m_bRefreshOn = FALSE;
    CString text;
    // Three outcomes: drive 0 or an unknown one leaves the text empty, a known drive without a
    // readable disc gets the no-information text, any other gets its disc name.
    if (drive != 0 && kvsGetDeviceIndex(drive) != -1 && !GetDiscStatusText(drive, &text))
        text.LoadString(IDS_NO_DISC_INFO);
    // The message for both lines passes this test and the next one.
    if (message != WM_REFRESH_TARGET_STATUS)
        m_pHost->SetDlgItemText(IDC_COPY_SOURCE_STATUS, text);
    if (message != WM_REFRESH_SOURCE_STATUS)
        m_pHost->SetDlgItemText(IDC_COPY_TARGET_STATUS, text);
    m_bRefreshOn = TRUE;
}

// Turning off empties both lines and blocks requests; turning on asks again for the current
// selections, even when it was already on.
void CCopyChoices::EnableStatusRefresh(BOOL on)
{
    if (!on) {
        m_bRefreshOn = FALSE;
        m_pHost->SetDlgItemText(IDC_COPY_SOURCE_STATUS, "");
        m_pHost->SetDlgItemText(IDC_COPY_TARGET_STATUS, "");
        return;
    }
    if (!m_bRefreshOn) {
        for (int id : {IDC_COPY_SOURCE_STATUS, IDC_COPY_TARGET_STATUS})
            if (CWnd* w = Item(id))
                w->ShowWindow(SW_SHOW);
    }
    m_bRefreshOn = TRUE;
    const int t = TargetItem();
    if (m_kind == kImageToDisc) {
        if (t != 0)
            RequestStatus(t);
        return;
    }
    const int s = ImageMode() ? 0 : SourceItem();
    // With the same drive on both sides this request is skipped, because the one below then covers
    // both lines.
    if (t != s)
        RequestStatus(t);
    RequestStatus(s);
}

// Returns FALSE and leaves *text alone for an unknown drive, a failed query or a disc state of 0.
BOOL CCopyChoices::GetDiscStatusText(int drive, CString* text)
{
    CWaitCursor wait;
    if (kvsGetDeviceIndex(drive) == -1)
        return FALSE;
    DWORD disc = 0, book = 0;
    if (EngineDiscState(drive, &disc, &book) < 0 || disc == 0)
        return FALSE;
    CString name;
    // Without a book value the name comes from the disc flags alone. Otherwise the top four bits
    // of book are ignored in the comparison: 0x10010000 counts as 0x10000.
    if (book == 0) {
        gfnGetMediaCapsName(disc, &name);
    } else if ((book & 0x0FFFFFFF) == 0x10000) {
        CString rom;
        rom.LoadString(IDS_MEDIA_DVDROM);
        if (disc & 0x20000) {
            name = rom;
        } else {
            CString media, as;
            gfnGetMediaCapsName(disc, &media);
            // Names the medium and what it was written as, in the form "medium ( label: DVD-ROM
            // name )".
            as.LoadString(IDS_DISC_WRITTEN_AS);
            name.Format("%s ( %s: %s )", (LPCSTR)media, (LPCSTR)as, (LPCSTR)rom);
        }
    } else {
        gfnGetDiscTypeName(book, &name);
    }
    *text = name + " ";
    return TRUE;
}

void CCopyChoices::OnDeviceChange(WPARAM event, const DEV_BROADCAST_HDR* data)
{
    if (!m_bReady) {
        // Holds one event; a later one replaces it.
        m_bPendingChange = TRUE;
        m_pendingEvent = event;
        // The message's data is valid just during the call, so it is copied. Other device types
        // have another layout behind the header, so the header alone is taken; with no data the
        // zeroed type is not a volume and the replay ignores it.
        memset(&m_pendingVolume, 0, sizeof(m_pendingVolume));
        if (data)
            memcpy(&m_pendingVolume, data,
                   data->dbch_devicetype == DBT_DEVTYP_VOLUME ? sizeof(DEV_BROADCAST_VOLUME) : sizeof(*data));
        return;
    }
    CWaitCursor wait;
    if ((event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) || !data ||
        data->dbch_devicetype != DBT_DEVTYP_VOLUME)
        return;
    const DEV_BROADCAST_VOLUME* volume = (const DEV_BROADCAST_VOLUME*)data;
    // The media flag marks a disc put in or taken out; without it the drives themselves changed.
    if (!(volume->dbcv_flags & DBTF_MEDIA)) {
        // Drives came or went: the recorder table is built again; the
        // chosen drives stay the user's.
        ReplikonGetApp()->InitDevices(-1, -1, nullptr, nullptr);
        if (m_kind == kImageToDisc) {
            CComboBox* list = Combo(IDC_COPY_TARGET_LIST);
            const int before = list->GetCurSel();
            FillDriveCombo(list, *m_pTarget, kTargetListCaps);
            // The list was refilled, so the dependent controls are redone when the selection has
            // moved to another position.
            if (list->GetCurSel() != before)
                UpdateTargetSide();
        } else {
            RefillDriveLists();
        }
        ShowAdvanced(m_bAdvancedShown);
        return;
    }
    // One message may name several drives: each one is refreshed.
    for (int bit = 0; bit < 26; ++bit) {
        // Bit 0 is A:, so a mask of 0x18 names D: and E:.
        if (!(volume->dbcv_unitmask & (1u << bit)))
            continue;
        const int drive = 'A' + bit;
        const BOOL sourceHit = m_kind != kImageToDisc && !ImageMode() && SourceItem() == drive;
        BOOL targetHit = FALSE;
        // RequestStatus covers both lines when the drive is source and target at once, so the
        // source branch is needed just for a drive that is not the target.
        if (TargetItem() == drive && *m_pTarget == drive && drive != 0) {
            RequestStatus(drive);
            targetHit = TRUE;
        } else if (sourceHit) {
            RequestStatus(drive);
        }
        // The speeds and write options are asked again because they can depend on the disc now in
        // the drive.
        if (m_bSpeedsFilled) {
            if (sourceHit)
                m_fReadValue = EngineFillReadSpeeds(drive, Combo(IDC_COPY_READ_SPEED));
            if (targetHit) {
                EngineFillWriteSpeeds(drive, Combo(IDC_COPY_WRITE_SPEED));
                UpdateWriteOptions(drive);
            }
        }
    }
}

// Looks at messages before dispatch and returns FALSE, so the host still handles them, the Alt+K
// that arms or disarms the eject step included.
BOOL CCopyChoices::PreTranslate(MSG* msg)
{
    if (m_toolTip.GetSafeHwnd()) {
        gfnToolTipRelayEvent(m_toolTip.GetSafeHwnd(), msg);
        if (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP)
            m_toolTip.Pop();
    }
    if (msg->message == WM_SYSCHAR && (msg->wParam == 'K' || msg->wParam == 'k'))
        m_bRicohArmed = !m_bRicohArmed;
    return FALSE;
}

void CCopyChoices::Exchange(CDataExchange* dx)
{
    // Data exchange may run before Attach has set the host.
    if (!m_pHost)
        return;
    DDX_Text(dx, IDC_COPY_COUNT, m_nCopies);
    CWnd* copies = Item(IDC_COPY_COUNT);
    // A disabled count field, as with a target that is no recorder, must not stop the dialog with
    // a range message. The range check directly follows its DDX call, as MFC requires.
    if (copies && copies->IsWindowEnabled())
        DDV_MinMaxInt(dx, m_nCopies, 1, 99);
}

// TRUE means handled, with *result as the answer; FALSE leaves the message to the host.
BOOL CCopyChoices::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_REFRESH_SOURCE_STATUS:
    case WM_REFRESH_TARGET_STATUS:
    case WM_REFRESH_BOTH_STATUS:
        // An image-to-disc window has no source line, so it takes the target refresh alone.
        if (m_kind == kImageToDisc && message != WM_REFRESH_TARGET_STATUS)
            return FALSE;
        RebuildStatus(message, (int)wParam);
        *result = 0;
        return TRUE;
    case WM_DEVICECHANGE:
        OnDeviceChange(wParam, (const DEV_BROADCAST_HDR*)lParam);
        *result = TRUE;
        return TRUE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        // Labels, frames and option buttons stand on the skin's window colour.
        SetBkColor((HDC)wParam, kSkinWindow);
        SetTextColor((HDC)wParam, kSkinText);
        *result = (LRESULT)m_hSkinBrush;
        return TRUE;
    case WM_COMMAND:
        break;
    default:
        return FALSE;
    }
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    *result = 0;
    switch (id) {
    case IDC_COPY_SOURCE_LIST:
        if (m_kind == kImageToDisc)
            return FALSE;
        if (code == CBN_DROPDOWN) {
            Item(id)->SetFocus();
            // The position BrowseIntoList returns to when the folder dialog is cancelled.
            m_nSavedSource = Combo(id)->GetCurSel();
        } else if (code == CBN_SELCHANGE) {
            OnSourceSelChange();
        } else if (code == CBN_SETFOCUS && m_kind == kPage) {
            // Entering the list chooses the disc source; with an empty list the page goes to the
            // image source instead.
            SetSourceMode(Combo(id)->GetCount() > 0, FALSE);
            Enable(IDC_COPY_SOURCE_TRAY, !m_bFolderSource && KnownDrive(SourceItem()));
        }
        return TRUE;
    case IDC_COPY_TARGET_LIST:
        if (code == CBN_DROPDOWN)
            m_nSavedTarget = Combo(id)->GetCurSel();
        else if (code == CBN_SELCHANGE)
            OnTargetSelChange();
        return TRUE;
    case IDC_COPY_IMAGE_PATH:
        if (code == EN_SETFOCUS)
            SetSourceMode(FALSE, FALSE);
        // Other notifications of the path field stay with the host.
        return code == EN_SETFOCUS;
    case IDC_COPY_IMAGE_BROWSE:
        OnBrowseImage();
        return TRUE;
    case IDC_COPY_SOURCE_DISC:
        SetSourceMode(TRUE, TRUE);
        // The focus brings CBN_SETFOCUS back here, where the mode is already set; just an empty
        // list then turns the page to the image source.
        if (CWnd* w = Item(IDC_COPY_SOURCE_LIST))
            w->SetFocus();
        return TRUE;
    case IDC_COPY_SOURCE_IMAGE:
        SetSourceMode(FALSE, TRUE);
        if (CWnd* w = Item(IDC_COPY_IMAGE_PATH))
            w->SetFocus();
        return TRUE;
    case IDC_COPY_ADVANCED:
    case IDC_COPY_ADVANCED_KEY:
        // A menu or accelerator command has no control handle in lParam and passes; from a
        // control, a click alone counts.
        if (code != BN_CLICKED && lParam)
            return FALSE;
        OnAdvanced();
        return TRUE;
    case IDC_COPY_SOURCE_TRAY:
        OnEjectSource();
        return TRUE;
    case IDC_COPY_TARGET_TRAY:
        OnEjectTarget();
        return TRUE;
    case IDC_COPY_SHRINK:
        // Unchecking the box removes the folder entries; if one of them was the target, the first
        // entry takes over and TargetChanged runs.
        AddTargetFolderItems(Checked(IDC_COPY_SHRINK));
        return TRUE;
    case IDC_COPY_TARGET_SIZE_CMD: {
        CTargetSizeDlg dlg(m_pHost);
        dlg.DoModal();
        return TRUE;
    }
    default:
        return FALSE;
    }
}
