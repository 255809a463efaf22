/*
 * Selects drives by testing their kvs capability bits against a mask. Combo items carry the drive
 * letter as data, with 0 for the image file, so callers read the choice from the data and not from
 * the text.
 */
#include "DriveHelpers.h"

#include "RecorderNames.h"

#include <kvs/TxDevMgr.h>

// Returns 0 both for the image entry alone and when no drive matches.
int FindFirstDriveByCaps(DWORD mask)
{
    if (mask == REPLIKON_IMAGE_ENTRY)
        return 0;
    const int count = kvsGetTotalDevice();
    for (int i = 0; i < count; ++i)
        if (kvsGetDeviceCap(i) & mask)
            return kvsGetDriveLetter(i);
    return 0;
}

int FillDriveCombo(CComboBox* combo, int wanted, DWORD mask)
{
    combo->ResetContent();
    // A mask of just the image entry lists no drives; combined with other bits it adds the entry
    // after them.
    const int count = mask == REPLIKON_IMAGE_ENTRY ? 0 : kvsGetTotalDevice();
    int remembered = -1;
    int added = 0;
    for (int i = 0; i < count; ++i) {
        if (!(kvsGetDeviceCap(i) & mask))
            continue;
        const int letter = kvsGetDriveLetter(i);
        char name[300] = {};
        if (!kvsGetDeviceName(i, name, sizeof(name))) {
            name[0] = (char)letter;
            name[1] = 0;
        }
        gfnShowRecorderName(name);
        int index = combo->AddString(name);
        if (index < 0)
            continue;
        combo->SetItemData(index, (DWORD_PTR)letter);
        ++added;
        if (letter == wanted)
            remembered = index;
    }
    if (mask & REPLIKON_IMAGE_ENTRY) {
        CString text;
        text.LoadString(20007);
        int index = combo->AddString(text);
        if (index >= 0) {
            combo->SetItemData(index, 0);
            ++added;
            if (wanted == 0)
                remembered = index;
        }
    }
    int selection = remembered;
    // The first item stands in when the wanted one is not listed; with nothing added the result is
    // -1.
    if (added > 0 && (remembered < 0 || combo->GetCount() - 1 < remembered))
        selection = 0;
    combo->SetCurSel(selection);
    return selection;
}

int EjectAndAsk(int drive, LPCSTR text, UINT type)
{
    // Without a drive nothing is asked, and -1 matches no message box answer.
    if (drive <= 0)
        return -1;
    kvsEject(drive, 1);
    return AfxMessageBox(text, type);
}
