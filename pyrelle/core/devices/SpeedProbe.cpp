/*
 * Finds the write speeds of a recorder in two ways: from the engine's list, or by setting the
 * drive to one speed after another and reading back what it settled on. The probe holds the
 * drive's lock and reuses the control's buffer for each answer, while gfnAddDistinctSpeed drops
 * duplicates and outliers. The list is sorted highest first, and gfnGetDriveMaxWriteSpeed relies
 * on that order when it takes the first usable entry.
 */
#include "SpeedProbe.h"

#include <algorithm>
#include <functional>

#include "SpeedConversion.h"
#include "engine/EngineInterfaces.h"

namespace {
const int kSenseBytes = 1024;
const DWORD kMaxSpeedMark = 0xFFFF;

// TRUE when the inserted disc is a DVD; FALSE as well when it cannot be read.
BOOL IsDvdDisc(IUnknown* device) {
    IEngineDevice* dev = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IEngineDevice, (void**)&dev)) || !dev) return FALSE;
    DWORD flags = 0;
    BOOL dvd = SUCCEEDED(dev->GetDiscFlags(&flags, nullptr)) && (flags & 0x4);
    dev->Release();
    return dvd;
}

// Offset of the capabilities page in a MODE SENSE(10) answer, or -1 when the
// drive's block-descriptor length would put the page outside the answer.
int CapabilitiesPage(const BYTE* data) {
    // The page follows the 8-byte header and the block descriptors: without descriptors it starts
    // at 8, and a descriptor length above 984 gives -1.
    int page = 8 + gfnReadBE16(data + 6);
    return page + 32 <= kSenseBytes ? page : -1;
}

int ProbeLocked(IEngineDeviceControl* control, BOOL isDVD, DWORD* speeds, int capacity) {
    int size = 0;
    BYTE* data = control->GetBuffer(&size);
    if (!data || size < kSenseBytes) return 0;
    if (control->ModeSense(data, kSenseBytes, 0, 0x2A) != 1) return 0;
    int page = CapabilitiesPage(data);
    if (page < 0) return 0;

    int count = 0;
    DWORD top = gfnReadBE16(data + page + 8);
    if (top == 0 || (!isDVD && top > 10000)) {
        top = gfnReadBE16(data + page + 30);
        if (top == 0 || top > 60000) top = kMaxSpeedMark;
    }
    if (data[9] != 18 && count < capacity) speeds[count++] = top;
    // Without a definite top speed there is no step to count down by.
    if (top == 0 || top == kMaxSpeedMark) return count;

    const DWORD step = gfnGetKBpsPerX(isDVD, top);
    // Signed: the loops count down past zero.
    for (long s = (long)top; s >= 1; s -= (long)step) {
        // A refusal while the list is still empty ends the probe with the top speed alone; once
        // the list has an entry, refusals are ignored.
        if (control->SetSpeed((int)s, 0xFFFF) != 1 && count == 0) {
            if (capacity > 0) speeds[count++] = top;
            return count;
        }
        // The page offset is worked out again because each answer carries its own descriptor
        // length.
        if (control->ModeSense(data, kSenseBytes, 0, 0x2A) == 1 && (page = CapabilitiesPage(data)) >= 0)
            count = gfnAddDistinctSpeed(gfnReadBE16(data + page + 14), speeds, count, top, step, capacity);
    }

    if (isDVD) {
        if (control->GetPerformance(data, kSenseBytes, 3, 0, 0x20) == 1) {
            // The length counts 4 header bytes besides the entries: 68 gives (68 - 4) / 16 = 4.
            // With at most 29 entries the last read ends at byte 468 of the 1024.
            long n = ((long)gfnReadBE32(data) - 4) / 16;
            if (n > 1 && n < 30)
                for (long k = 0; k < n; ++k)
                    count = gfnAddDistinctSpeed(gfnReadBE32(data + 16 + 16 * k), speeds, count, top, step, capacity);
        }
        for (long s = (long)top; s > 0; s -= (long)step) {
            control->SetSpeed((int)s, 0xFFFF);
            if (control->GetPerformance(data, kSenseBytes, 0, 0x10, 0x20) != 1) continue;
            for (int offset : {4, 12}) {
                DWORD value = gfnReadBE32(data + offset);
                count = gfnAddDistinctSpeed(value, speeds, count, top, step, capacity);
                // A lower value pulls s down to it, so the next round asks one step below what the
                // drive reported; 0 ends the sweep.
                if ((long)value >= 0 && (long)value < s) s = (long)value;
            }
        }
    }
    return count;
}
}  // namespace

int gfnProbeDriveSpeeds(IEngineDeviceControl* control, BOOL isDVD, DWORD* speeds, int capacity) {
    if (!control || !speeds || capacity <= 0 || control->IsBusy()) return 0;
    int count = 0;
    if (SUCCEEDED(control->Lock())) {
        count = ProbeLocked(control, isDVD, speeds, capacity);
        control->Unlock();
    }
    std::sort(speeds, speeds + count, std::greater<DWORD>());
    return count;
}

BOOL gfnGetDriveMaxWriteSpeed(IUnknown* device, DWORD* out, DWORD* perX) {
    *out = 0;
    *perX = 1;
    IEngineDeviceControl* control = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IEngineDeviceControl, (void**)&control)) || !control)
        return FALSE;
    const BOOL isDVD = IsDvdDisc(device);
    DWORD speeds[100];
    const int count = gfnProbeDriveSpeeds(control, isDVD, speeds, 100);
    control->Release();
    for (int i = 0; i < count; ++i) {
        *perX = gfnGetKBpsPerX(isDVD, speeds[i]);
        if (speeds[i] != kMaxSpeedMark && (isDVD || speeds[i] <= 10000)) {
            *out = speeds[i];
            return TRUE;
        }
    }
    return FALSE;
}

BOOL gfnGetMaxWriteSpeed(IUnknown* device, DWORD* out, DWORD* perX) {
    *out = 0;
    *perX = 1;
    IEngineWriteSpeeds* list = nullptr;
    if (!device || FAILED(device->QueryInterface(IID_IEngineWriteSpeeds, (void**)&list)) || !list) return FALSE;
    const BOOL isDVD = IsDvdDisc(device);
    BOOL found = FALSE;
    int count = 0;
    if (SUCCEEDED(list->GetCount(&count))) {
        for (int i = 0; i < count && !found; ++i) {
            ENGINE_WRITE_SPEED entry = {};
            if (FAILED(list->GetSpeed(i, &entry))) break;
            // The first entry with a definite speed wins, so this is the highest only when the
            // engine lists its speeds in descending order.
            if (entry.wSpeed != kMaxSpeedMark) {
                *out = entry.dwKBps;
                *perX = gfnGetKBpsPerX(isDVD, entry.dwKBps);
                found = TRUE;
            }
        }
    }
    list->Release();
    return found;
}
