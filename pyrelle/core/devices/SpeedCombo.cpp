/*
 * Fills combo boxes with the write speeds of a disc or the drive speeds found by probing. Both
 * fills open the recorder through one helper, which refuses a busy one, and leave the box
 * untouched when that fails. Item data holds the speed in KB/s, apart from marker values for the
 * maximum, while the text is worked out from multiples of 1x. A box that would end up empty gets a
 * single maximum entry.
 */
#include "SpeedCombo.h"

#include "DiscReadyChecks.h"
#include "SpeedConversion.h"
#include "SpeedProbe.h"
#include "engine/EngineInterfaces.h"
#include "progress_ids.h"

namespace {
const DWORD kMaxSpeedMark = 0xFFFF;

// The recorder's device with its disc's DVD flag; null when it cannot be read.
IEngineDevice* OpenDevice(int drive, BOOL* isDVD) {
    // On success the caller owns the returned reference and must release it; isDVD is not written
    // on the early returns.
    if (gfnIsRecorderBusy(drive)) return nullptr;
    IUnknown* unknown = nullptr;
    if (FAILED(gfnGetRecorderDevice(drive, &unknown))) return nullptr;
    IEngineDevice* device = nullptr;
    unknown->QueryInterface(IID_IEngineDevice, (void**)&device);
    unknown->Release();
    DWORD flags = 0;
    if (device && FAILED(device->GetDiscFlags(&flags, nullptr))) {
        device->Release();
        return nullptr;
    }
    *isDVD = (flags & ENGINE_DISC_DVD) ? TRUE : FALSE;
    return device;
}

int AddSpeed(CComboBox* combo, const CString& text, DWORD_PTR data) {
    const int index = combo->AddString(text);
    combo->SetItemData(index, data);
    return index;
}

CString MaxSpeedText() {
    CString text;
    text.LoadString(IDS_SPEED_MAX);
    return text;
}
}  // namespace

DWORD gfnFillWriteSpeedCombo(int drive, CComboBox* combo) {
    BOOL isDVD = FALSE;
    IEngineDevice* device = OpenDevice(drive, &isDVD);
    if (!device) return 0;
    IEngineWriteSpeeds* list = nullptr;
    device->QueryInterface(IID_IEngineWriteSpeeds, (void**)&list);
    device->Release();
    int count = 0;
    if (!list || FAILED(list->GetCount(&count))) {
        if (list) list->Release();
        return 0;
    }

    const int current = combo->GetCurSel();
    // A choice of the first item is not remembered, so the refilled box starts at its first item
    // again. Other choices are found again by KB/s, since positions may change with the disc.
    const BOOL remember = current > 0;
    const DWORD_PTR remembered = remember ? combo->GetItemData(current) : 0;
    combo->ResetContent();
    int select = -1;
    DWORD perX = 0;
    for (int i = 0; i < count; ++i) {
        ENGINE_WRITE_SPEED entry = {};
        // Speeds read before a failure stay in the box.
        if (FAILED(list->GetSpeed(i, &entry))) break;
        const int value = entry.wSpeed;
        // A divisor of 0 counts as 1 to avoid dividing by zero. On a DVD, speed 24 with divisor 10
        // gives 2, 4 and 3324 KB/s.
        const int divisor = entry.wDivisor ? entry.wDivisor : 1;
        CString text;
        if (entry.wSpeed == kMaxSpeedMark)
            text = MaxSpeedText();
        else if (isDVD)
            text.Format(IDS_SPEED_DVD, value / divisor, value % divisor, value * 1385 / divisor);
        else
            text.Format(IDS_SPEED_CD, value / divisor, value / divisor * 150);
        const int index = AddSpeed(combo, text, entry.dwKBps);
        if (i > 0 && remember && entry.dwKBps == remembered) select = index;
        // Overwritten on each pass, so the caller gets the 1x value of the last speed read, or 0
        // when there was none.
        perX = gfnGetKBpsPerX(isDVD, entry.dwKBps);
    }
    list->Release();
    if (combo->GetCount() > 0)
        combo->SetCurSel(select > 0 ? select : 0);
    else
        AddSpeed(combo, MaxSpeedText(), (DWORD_PTR)-1);
    return perX;
}

void gfnFillDriveSpeedCombo(int drive, CComboBox* combo) {
    BOOL isDVD = FALSE;
    IEngineDevice* device = OpenDevice(drive, &isDVD);
    if (!device) return;
    IEngineDeviceControl* control = nullptr;
    device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    device->Release();
    DWORD speeds[100];
    const int count = control ? gfnProbeDriveSpeeds(control, isDVD, speeds, 100) : 0;
    if (control) control->Release();

    // With nothing probed, the box keeps its former items.
    if (count > 0) {
        combo->ResetContent();
        DWORD previousX = 0;
        for (int i = 0; i < count; ++i) {
            const DWORD speed = speeds[i];
            const DWORD perX = gfnGetKBpsPerX(isDVD, speed);
            // The maximum mark is no real speed and is listed only when it is the sole result.
            if (speed == kMaxSpeedMark) {
                if (count == 1) AddSpeed(combo, MaxSpeedText(), speed);
                continue;
            }
            const DWORD x = speed / perX;
            // Speeds with the same whole multiple as the last one added are dropped: at 1385 per
            // x, 2770 after 3324 is again 2 and goes. CD speeds above 10000 KB/s are left out as
            // well.
            if ((i > 0 && x == previousX) || (!isDVD && speed > 10000)) continue;
            CString text;
            if (isDVD) {
                // Working in tenths keeps one decimal in whole numbers: 3324 * 10 / 1385 is 24,
                // shown as 2 and 4 with 3324 KB/s.
                const DWORD tenths = speed * 10 / perX;
                text.Format(IDS_SPEED_DVD, (int)x, (int)(tenths % 10), (int)(tenths * 1385 / 10));
            } else {
                // The CD rate is rounded down to whole multiples before scaling: 8467 / 176 is 48,
                // giving 7200.
                text.Format(IDS_SPEED_CD, (int)x, (int)(speed / 176 * 150));
            }
            AddSpeed(combo, text, speed);
            previousX = x;
        }
        // The maximum entry put on top carries the first listed speed, not the mark, so both items
        // select the same speed. The test avoids a second maximum entry when the mark is already
        // there.
        if (combo->GetCount() > 0 && combo->GetItemData(0) != kMaxSpeedMark) {
            const DWORD_PTR highest = combo->GetItemData(0);
            combo->InsertString(0, MaxSpeedText());
            combo->SetItemData(0, highest);
        }
    }
    // Also reached when each probed speed was filtered out above.
    if (combo->GetCount() == 0) AddSpeed(combo, MaxSpeedText(), kMaxSpeedMark);
    combo->SetCurSel(0);
}
