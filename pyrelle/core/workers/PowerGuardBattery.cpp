/*
 * Asks the user before a job starts on battery power, reading the power status through a
 * replaceable function.
 */
#include "PowerGuard.h"

#include "afx/Afx.h"

namespace {
PFN_GET_POWER_STATUS g_pfnPowerStatus = nullptr;
}

void gfnSetPowerStatusReader(PFN_GET_POWER_STATUS reader) { g_pfnPowerStatus = reader; }

BOOL gfnConfirmOnBattery(UINT nIDPrompt, BOOL ask) {
    SYSTEM_POWER_STATUS status = {};
    const BOOL read = g_pfnPowerStatus ? g_pfnPowerStatus(&status) : GetSystemPowerStatus(&status);
    // 255 is "unknown", which does not count as battery.
    if (!read || status.ACLineStatus != 0 || !ask) return TRUE;
    // Only IDNO refuses, so a message box that fails and returns 0 lets the job go on.
    return AfxMessageBox(nIDPrompt, MB_YESNO) != IDNO;
}
