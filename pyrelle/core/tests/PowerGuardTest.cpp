/*
 * Checks that a power guard switches the screen saver off for its lifetime, and that the battery
 * prompt appears only when it is due. The first tests work on the real Windows setting, so the
 * fixture saves and restores it around each one. The battery test replaces the power reader and
 * the message box with process-wide hooks, which it must take out again at its end.
 */
#include <gtest/gtest.h>

#include "PowerGuard.h"
#include "afx/Afx.h"

namespace {
BOOL ScreenSaverActive() {
    BOOL active = FALSE;
    SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &active, 0);
    return active;
}

// Sets the screen saver for one test and puts the machine's value back.
class PowerGuardTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = ScreenSaverActive(); }
    void TearDown() override { SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, saved_, nullptr, 0); }
    static void SetScreenSaver(BOOL on) { SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, on, nullptr, 0); }
    BOOL saved_ = FALSE;
};

TEST_F(PowerGuardTest, HoldsOffTheScreenSaverAndRestoresIt) {
    SetScreenSaver(TRUE);
    ASSERT_TRUE(ScreenSaverActive());
    {
        // The inner block ends the guard's life before the last check, so its destructor has to
        // bring the screen saver back.
        CPowerGuard guard(0xFFFF);
        EXPECT_TRUE(guard.GetSwitchedOff() & CPowerGuard::kScreenSaver);
        EXPECT_FALSE(ScreenSaverActive());
    }
    EXPECT_TRUE(ScreenSaverActive());
}

TEST_F(PowerGuardTest, LeavesAnInactiveOrUnrequestedScreenSaverAlone) {
    SetScreenSaver(FALSE);
    {
        CPowerGuard guard(0xFFFF);
        EXPECT_FALSE(guard.GetSwitchedOff() & CPowerGuard::kScreenSaver);
        SetScreenSaver(TRUE);  // turned on meanwhile: not the guard's to undo
    }
    EXPECT_TRUE(ScreenSaverActive());
    {
        // This mask lacks kScreenSaver, so an active screen saver must stay on while the guard
        // lives.
        CPowerGuard guard(CPowerGuard::kLowPowerTimer | CPowerGuard::kPowerOffTimer);
        EXPECT_TRUE(ScreenSaverActive());
    }
}
}  // namespace

namespace {
// The reader is a plain function that gets only the status to fill, so the test passes its value
// through this global.
BYTE g_acLine = 0;
BOOL ReadPower(SYSTEM_POWER_STATUS* status) {
    status->ACLineStatus = g_acLine;
    return TRUE;
}

TEST(PowerGuardBattery, AsksOnlyOnBatteryWhenTold) {
    gfnSetPowerStatusReader(&ReadPower);
    struct Answer {
        static int Hook(void* context, HWND, LPCTSTR, LPCTSTR, UINT, UINT) {
            ++*static_cast<int*>(context);
            // Refusing makes a prompt visible in the result: FALSE comes back only if the box was
            // shown.
            return IDNO;
        }
    };
    int asked = 0;
    AfxSetMessageBoxHook(&Answer::Hook, &asked);
    g_acLine = 0;  // battery
    EXPECT_FALSE(gfnConfirmOnBattery(20040, TRUE));
    EXPECT_TRUE(gfnConfirmOnBattery(20040, FALSE));
    g_acLine = 255;  // unknown
    EXPECT_TRUE(gfnConfirmOnBattery(20040, TRUE));
    g_acLine = 1;
    EXPECT_TRUE(gfnConfirmOnBattery(20040, TRUE));
    // Of the four calls only the first prompts: the others pass FALSE, or report 255 or 1.
    EXPECT_EQ(1, asked);
    // The hook holds the address of a local counter, so it must go before the test returns.
    AfxSetMessageBoxHook(nullptr, nullptr);
    gfnSetPowerStatusReader(nullptr);
}
}  // namespace
