/*
 * Switches off the requested screen saver and power timers for the guard's lifetime. The
 * constructor records in m_dwSwitchedOff each state it really changed, and the destructor restores
 * just those, so settings already off are left alone.
 */
#include "PowerGuard.h"

CPowerGuard::CPowerGuard(DWORD states) : m_dwSwitchedOff(0), m_bScreenSaver(FALSE), m_bLowPower(FALSE), m_bPowerOff(FALSE) {
    struct GuardedState {
        DWORD bit;
        UINT get;
        UINT set;
        BOOL CPowerGuard::*saved;
    };
    const GuardedState table[] = {
        {kScreenSaver, SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE, &CPowerGuard::m_bScreenSaver},
        {kLowPowerTimer, SPI_GETLOWPOWERACTIVE, SPI_SETLOWPOWERACTIVE, &CPowerGuard::m_bLowPower},
        {kPowerOffTimer, SPI_GETPOWEROFFACTIVE, SPI_SETPOWEROFFACTIVE, &CPowerGuard::m_bPowerOff},
    };
    for (const GuardedState& s : table) {
        if (!(states & s.bit)) continue;
        BOOL active = FALSE;
        if (!SystemParametersInfoA(s.get, 0, &active, 0) || !active) continue;
        if (!SystemParametersInfoA(s.set, FALSE, nullptr, SPIF_SENDCHANGE)) continue;
        // Saved and marked only after the set call succeeded, so the destructor does not touch a
        // state that could not be changed.
        this->*s.saved = active;
        m_dwSwitchedOff |= s.bit;
    }
}

CPowerGuard::~CPowerGuard() {
    if (m_dwSwitchedOff & kScreenSaver) SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, m_bScreenSaver, nullptr, SPIF_SENDCHANGE);
    if (m_dwSwitchedOff & kLowPowerTimer) SystemParametersInfoA(SPI_SETLOWPOWERACTIVE, m_bLowPower, nullptr, SPIF_SENDCHANGE);
    if (m_dwSwitchedOff & kPowerOffTimer) SystemParametersInfoA(SPI_SETPOWEROFFACTIVE, m_bPowerOff, nullptr, SPIF_SENDCHANGE);
}
