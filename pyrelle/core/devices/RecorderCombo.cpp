/*
 * Fills combo boxes with recorders or file systems, storing each item's drive letter or code as
 * item data so that the choice does not depend on its text or position. Recorders come from the
 * device list, filtered by capability mask; file systems come from a fixed table, filtered by disc
 * kind and the application's restricted mode. Both fills empty the box first and fall back to the
 * first item when the wanted one is absent. The same table also supplies display names.
 */
#include "RecorderCombo.h"

#include "DeviceList.h"
#include "KVSApp.h"
#include "media_ids.h"

namespace {

struct FileSystemName {
    DWORD code;
    UINT id;  // 0: the built-in name
};
// The fill loop stops after the first kOfferedFileSystems rows, so the row with id 0 has to stay
// last; the name lookup walks the whole table.
const FileSystemName kFileSystems[] = {
    {FS_CODE_ISO9660, IDS_FS_ISO9660}, {FS_CODE_BRIDGE, IDS_FS_BRIDGE}, {FS_CODE_UDF102, IDS_FS_UDF102},
    {FS_CODE_UDF150, IDS_FS_UDF150},   {FS_CODE_UDF200, IDS_FS_UDF200}, {FS_CODE_UDF201, IDS_FS_UDF201},
    {FS_CODE_UDF250, 0},
};
const int kOfferedFileSystems = 6;  // UDF 2.5 is never offered

int AddItem(CComboBox* combo, LPCTSTR text, DWORD_PTR data) {
    // The returned index is used because a sorted box may not append the item; a negative one
    // means that nothing was added.
    int index = combo->AddString(text);
    if (index >= 0) combo->SetItemData(index, data);
    return index;
}

BOOL IsRestricted() {
    CKVSApp* app = KVSGetApp();
    return app && app->m_bRestricted;
}

}  // namespace

int gfnFillRecorderCombo(CComboBox* combo, int letter, DWORD mask) {
    if (!combo) return -1;
    combo->ResetContent();
    if (mask != RECORDER_MASK_NO_RECORDER) {
        for (int i = 0; i < theDeviceList.GetCount(); ++i) {
            DWORD caps = 0;
            // Recorders whose caps or name cannot be read are left out, and the rest are still
            // listed.
            if (FAILED(theDeviceList.GetDeviceCaps(i, &caps)) || !(caps & mask)) continue;
            const int drive = theDeviceList.GetDriveLetter(i);
            char name[300];
            if (FAILED(theDeviceList.GetDisplayName(drive, name, sizeof name))) continue;
            AddItem(combo, name, (DWORD_PTR)drive);
        }
    }
    if (mask & RECORDER_MASK_NO_RECORDER) {
        CString none;
        none.LoadString(IDS_NO_RECORDER);
        AddItem(combo, none, 0);
    }
    const int count = combo->GetCount();
    if (count <= 0) return -1;
    int selection = gfnFindComboItemData(combo, letter);
    if (selection < 0 || selection >= count) selection = 0;
    combo->SetCurSel(selection);
    return selection;
}

int gfnFillFileSystemCombo(CComboBox* combo, DWORD code, DWORD discKind, BOOL wideChoice) {
    if (!combo) return -1;
    combo->ResetContent();
    // Restricted mode offers the bridge file system alone, except for DVD kinds.
    const bool restricted = IsRestricted() && !(discKind & 0xF0000);
    DWORD offer;
    // The two values differ in bit 0x4, so wideChoice adds just UDF 1.02; the later UDF codes
    // match through their high bits.
    if (discKind == 0)
        offer = wideChoice ? 0x3000F : 0x3000B;
    else if (discKind == 1)
        offer = 0x1;
    else
        offer = ((discKind & 0xF0000) ? 0x30000 : 0) | ((discKind & 0xF) ? 0x1 : 0);
    for (int i = 0; i < kOfferedFileSystems; ++i) {
        const FileSystemName& fs = kFileSystems[i];
        // A code needs one bit in common with offer. Kind 0x10000 yields the three codes with high
        // bits, kind 0x20001 all six, and kind 0x100 none, which leaves the box empty and returns
        // -1.
        const bool offered = restricted ? fs.code == FS_CODE_BRIDGE
                                        : (fs.code & offer) || (fs.code == FS_CODE_UDF102 && (discKind & 0xF));
        if (!offered) continue;
        CString text;
        text.LoadString(fs.id);
        int index = AddItem(combo, text, fs.code);
        if (index >= 0 && fs.code == code) combo->SetCurSel(index);
    }
    if (combo->GetCount() > 0 && combo->GetCurSel() < 0) {
        combo->SetCurSel(0);
        return 0;
    }
    return combo->GetCurSel();
}

BOOL gfnGetFileSystemName(DWORD code, CString* name) {
    if (!name) return FALSE;
    name->Empty();
    // Bits outside the mask are ignored, so 0x1000C is looked up as 0x10004, while 0x2 becomes 0
    // and has no name.
    const DWORD masked = code & 0xF0005;
    for (const FileSystemName& fs : kFileSystems) {
        if (fs.code != masked) continue;
        if (fs.id)
            name->LoadString(fs.id);
        else
            *name = "UDF 2.5";
        break;
    }
    return !name->IsEmpty();
}

void gfnFitComboDropWidth(CComboBox* combo) {
    if (!combo || !combo->GetSafeHwnd()) return;
    CClientDC dc(combo);
    CFont* font = combo->GetFont();
    // A new DC does not carry the control's font, so the font is selected for true widths and the
    // previous one put back before the DC goes.
    CFont* previous = font ? dc.SelectObject(font) : nullptr;
    // Starting from the current width means the list can grow but not shrink.
    int width = combo->GetDroppedWidth();
    const int count = combo->GetCount();
    for (int i = 0; i < count; ++i) {
        CString text;
        combo->GetLBText(i, text);
        CSize extent = dc.GetTextExtent(text);
        if (extent.cx > width) width = extent.cx;
    }
    if (previous) dc.SelectObject(previous);
    combo->SetDroppedWidth(width);
}
