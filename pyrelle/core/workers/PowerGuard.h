#pragma once
// Keeps the screen saver and the power-saving timers off while a disc is
// written, and asks before a job starts on battery power.

#include <windows.h>

class CPowerGuard {
public:
    enum {
        kScreenSaver = 0x1,
        kLowPowerTimer = 0x2,
        kPowerOffTimer = 0x4,
    };

    // Switches off each requested state that is active (workers pass 0xFFFF).
    explicit CPowerGuard(DWORD states);
    // Restores what the constructor switched off.
    ~CPowerGuard();

    DWORD GetSwitchedOff() const { return m_dwSwitchedOff; }

private:
    CPowerGuard(const CPowerGuard&) = delete;
    CPowerGuard& operator=(const CPowerGuard&) = delete;

    DWORD m_dwSwitchedOff;
    BOOL m_bScreenSaver;
    BOOL m_bLowPower;
    BOOL m_bPowerOff;
};

// FALSE only when the machine runs on battery, ask is set and the user
// answers No to the message nIDPrompt.
BOOL gfnConfirmOnBattery(UINT nIDPrompt, BOOL ask);

// Test seam: replaces the system power-status query (null restores it).
typedef BOOL (*PFN_GET_POWER_STATUS)(SYSTEM_POWER_STATUS* status);
void gfnSetPowerStatusReader(PFN_GET_POWER_STATUS reader);
