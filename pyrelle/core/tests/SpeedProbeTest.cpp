/*
 * Checks how write speeds in KB/s are read from a recorder and offered in a drop-down list, with a
 * fake drive in place of the hardware. The first tests hand the fake straight to the probe and to
 * the functions that look for the highest speed. The combo tests pass only a drive letter, so
 * their fixture installs hooks that lead from the letter to the fake. Each test sets the fake's
 * answers first and then compares the whole result, order included.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "DiscReadyChecks.h"
#include "SpeedCombo.h"
#include "SpeedConversion.h"
#include "progress_ids.h"
#include "SpeedProbe.h"
#include "DiscReadyFakeRecorder.h"
#include "engine/EngineInterfaces.h"

namespace {
using testfake::FakeDrive;
// Cuts the buffer to the count the probe returns. A count above the capacity would lengthen the
// vector instead, so the size check in the capacity test would notice it.
std::vector<DWORD> Probe(FakeDrive& drive, BOOL isDVD, int capacity = 100) {
    std::vector<DWORD> speeds(capacity);
    int count = gfnProbeDriveSpeeds(&drive, isDVD, speeds.data(), capacity);
    speeds.resize(count);
    return speeds;
}

TEST(SpeedProbe, CdSpeedsFromTheCapabilitiesPageHighestFirst) {
    FakeDrive drive;
    drive.top = 7056;
    drive.supported = {7056, 4234, 1411, 5645, 2822};
    // Sorting through reverse iterators puts the largest value first.
    std::sort(drive.supported.rbegin(), drive.supported.rend());
    EXPECT_EQ((std::vector<DWORD>{7056, 5645, 4234, 2822, 1411}), Probe(drive, FALSE));
    EXPECT_EQ(0, drive.locks) << "the drive is unlocked again";
}

TEST(SpeedProbe, DvdAddsPerformanceDescriptors) {
    FakeDrive drive;
    drive.discFlags = ENGINE_DISC_DVD | ENGINE_DISC_WRITABLE;
    drive.top = 11080;
    drive.supported = {11080, 8310, 5540};
    // 11080 and 5540 are already known from the supported list, so only 2770 is added, at the end.
    drive.descriptors = {11080, 5540, 2770};
    EXPECT_EQ((std::vector<DWORD>{11080, 8310, 5540, 2770}), Probe(drive, TRUE));
}

TEST(SpeedProbe, BadAnswersAndBusyDrivesGiveNoSpeeds) {
    FakeDrive drive;
    drive.top = 7056;
    drive.supported = {7056};
    drive.blockDescriptorLength = 0xFFF0;  // points far outside the answer
    EXPECT_TRUE(Probe(drive, FALSE).empty());
    EXPECT_EQ(0, drive.locks);

    // The length is made valid again, so the busy flag alone accounts for the empty result.
    drive.blockDescriptorLength = 8;
    drive.busy = TRUE;
    EXPECT_TRUE(Probe(drive, FALSE).empty());
    EXPECT_EQ(0, drive.setSpeedCalls);
    EXPECT_EQ(0, gfnProbeDriveSpeeds(nullptr, FALSE, nullptr, 0));
}

TEST(SpeedProbe, ListNeverOverflowsItsCapacity) {
    FakeDrive drive;
    drive.top = 52 * 176;
    // Offers 52 speeds, from 9152 down to 176, to a list with room for 4.
    for (DWORD x = 52; x >= 1; --x) drive.supported.push_back(x * 176);
    std::vector<DWORD> speeds = Probe(drive, FALSE, 4);
    EXPECT_EQ(4u, speeds.size());
}

TEST(SpeedProbe, HighestSpeedSkipsTheMaximumEntry) {
    FakeDrive drive;
    drive.discFlags = ENGINE_DISC_DVD;
    // The second number over the third is the speed factor, the fourth the KB/s: 80/10 is 8x at
    // 11080, which gives 1385 per x. 0xFFFF marks the maximum entry, which has no factor of its
    // own.
    drive.list = {{0, 0xFFFF, 1, 11080}, {0, 80, 10, 11080}, {0, 40, 10, 5540}};
    DWORD kbps = 0, perX = 0;
    EXPECT_TRUE(gfnGetMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(11080u, kbps);
    EXPECT_EQ(1385u, perX);

    // With the maximum entry alone the call fails but still sets both outputs. perX becomes 1 and
    // not 0, so dividing by it stays possible.
    drive.list = {{0, 0xFFFF, 1, 11080}};
    EXPECT_FALSE(gfnGetMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(0u, kbps);
    EXPECT_EQ(1u, perX);

    // This call goes by the drive's supported speeds: the 11080 still in drive.list doesn't come
    // through. 8467 counts as 48x, and 8467 / 48 gives 176.
    drive.discFlags = ENGINE_DISC_CDR;
    drive.top = 8467;
    drive.supported = {8467, 7056};
    EXPECT_TRUE(gfnGetDriveMaxWriteSpeed(static_cast<IEngineDevice*>(&drive), &kbps, &perX));
    EXPECT_EQ(8467u, kbps);
    EXPECT_EQ(176u, perX);
}

// The hook lambdas capture nothing, so they reach the current fixture's drive through this
// pointer.
FakeDrive* g_drive = nullptr;

// A drop-down list on a hidden parent, the recorder answered by a fake.
class SpeedComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        g_drive = &drive;
        DISC_READY_HOOKS hooks = {};
        hooks.GetDeviceInterface = [](int, IUnknown** out) {
            *out = static_cast<IEngineDevice*>(g_drive);
            return S_OK;
        };
        hooks.IsDeviceBusy = [](int) { return g_drive->busy; };
        gfnSetDiscReadyHooks(&hooks);
        parentHwnd = ::CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        parent.Attach(parentHwnd);
        ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 80, 200), &parent, 100));
    }
    void TearDown() override {
        gfnSetDiscReadyHooks(nullptr);
        // The combo goes first, while its parent still exists. Detach then parts the CWnd from the
        // handle, which was made with plain CreateWindow and is destroyed the same way.
        combo.DestroyWindow();
        parent.Detach();
        ::DestroyWindow(parentHwnd);
    }
    std::vector<std::pair<std::string, DWORD>> Items() {
        std::vector<std::pair<std::string, DWORD>> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            items.push_back({static_cast<LPCTSTR>(text), (DWORD)combo.GetItemData(i)});
        }
        return items;
    }
    // Builds the expected label from the same string resource the list uses, so the tests hold
    // whatever its wording. The maximum takes no numbers, a CD speed two and a DVD speed three.
    static std::string Text(UINT id, int a = 0, int b = 0, int c = 0) {
        CString text;
        if (id == IDS_SPEED_MAX)
            text.LoadString(id);
        else if (id == IDS_SPEED_CD)
            text.Format(id, a, b);
        else
            text.Format(id, a, b, c);
        return static_cast<LPCTSTR>(text);
    }
    FakeDrive drive;
    HWND parentHwnd = nullptr;
    CWnd parent;
    CComboBox combo;
};

TEST_F(SpeedComboTest, EngineListKeepsThePreviousChoice) {
    drive.discFlags = ENGINE_DISC_DVD;
    drive.list = {{0, 0xFFFF, 1, 11080}, {0, 80, 10, 11080}, {0, 24, 10, 3324}};
    EXPECT_EQ(1385u, gfnFillWriteSpeedCombo('E', &combo));
    // The factor is split into whole and tenth: 24/10 is shown as 2 and 4. The maximum row carries
    // the 11080 of its own entry.
    EXPECT_EQ((std::vector<std::pair<std::string, DWORD>>{{Text(IDS_SPEED_MAX), 11080},
                                                          {Text(IDS_SPEED_DVD, 8, 0, 11080), 11080},
                                                          {Text(IDS_SPEED_DVD, 2, 4, 3324), 3324}}),
              Items());
    EXPECT_EQ(0, combo.GetCurSel());
    combo.SetCurSel(2);
    gfnFillWriteSpeedCombo('E', &combo);
    EXPECT_EQ(2, combo.GetCurSel());

    // Without any entries the maximum row stays, with 0xFFFFFFFF as its data, and nothing is
    // selected.
    drive.list.clear();
    EXPECT_EQ(0u, gfnFillWriteSpeedCombo('E', &combo));
    EXPECT_EQ((std::vector<std::pair<std::string, DWORD>>{{Text(IDS_SPEED_MAX), 0xFFFFFFFFu}}), Items());
    EXPECT_EQ(-1, combo.GetCurSel());

    drive.busy = TRUE;
    // This entry would add a row if the busy recorder were read.
    drive.list = {{0, 40, 1, 7056}};
    gfnFillWriteSpeedCombo('E', &combo);
    EXPECT_EQ(1, combo.GetCount()) << "a busy recorder leaves the list alone";
}

TEST_F(SpeedComboTest, DriveProbeListsEachWholeSpeedUnderMaximum) {
    drive.top = 7056;
    // 7056 and 7040 both come to 40x at 176 KB/s per x, so they share one row, which keeps 7056.
    // 4234 comes to 24x.
    drive.supported = {7056, 7040, 4234};
    gfnFillDriveSpeedCombo('E', &combo);
    EXPECT_EQ((std::vector<std::pair<std::string, DWORD>>{{Text(IDS_SPEED_MAX), 7056},
                                                          {Text(IDS_SPEED_CD, 40, 6000), 7056},
                                                          {Text(IDS_SPEED_CD, 24, 3600), 4234}}),
              Items());
    EXPECT_EQ(0, combo.GetCurSel());

    drive.top = 0;  // no speed reported at all
    drive.supported.clear();
    // Empties the list so that the row found below can only come from this fill. Its data is
    // 0xFFFF here, not the 0xFFFFFFFF of the engine's list.
    combo.ResetContent();
    gfnFillDriveSpeedCombo('E', &combo);
    EXPECT_EQ((std::vector<std::pair<std::string, DWORD>>{{Text(IDS_SPEED_MAX), 0xFFFF}}), Items());
}
}  // namespace
