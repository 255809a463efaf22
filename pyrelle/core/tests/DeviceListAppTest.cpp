// The application's device refresh after recorders went away: the current
// recorder is picked again from the device list; and the disc checks over
// a disc that is still spinning up.

#include "DeviceListWorld.h"

#include "TestSupport.h"
#include "DiscReadyChecks.h"
#include "testkit/UiAnswers.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

TEST_F(DeviceListWorld, RefreshAfterARecorderWasUnplugged) {
    pyrelle_test::ScratchRegistry scratch;
    pyrelle_test::AppFixture fx;
    RecorderSetup reader = EngineWorld::dvdReader('E');
    reader.caps = 0x00002000;
    ASSERT_EQ(S_OK, World({reader, EngineWorld::cdWriter('F'), EngineWorld::dvdWriter('G')}));
    fx.app.m_nRecorder = 'F';
    fx.app.RefreshDevices();
    EXPECT_EQ('F', fx.app.m_nRecorder);
    EXPECT_EQ(3, theDeviceList.GetCount());

    CurrentWorld().setKey('F', "Present", "0");
    fx.app.RefreshDevices();
    EXPECT_EQ('G', fx.app.m_nRecorder);
    EXPECT_EQ(2, theDeviceList.GetCount());
    EXPECT_EQ(0, fx.app.FindRecorderByAddress(1, 1, 0));

    // Only a reader is left: no recorder.
    CurrentWorld().setKey('G', "Present", "0");
    fx.app.RefreshDevices();
    EXPECT_EQ(0, fx.app.m_nRecorder);
    fx.app.WriteBackDriveSearch();
}

TEST_F(DeviceListWorld, DeviceChangeDuringAJobIsHandledAtItsEnd) {
    pyrelle_test::ScratchRegistry scratch;
    pyrelle_test::AppFixture fx;
    ASSERT_EQ(S_OK, World({EngineWorld::cdWriter('F'), EngineWorld::dvdWriter('G')}));
    fx.app.m_nRecorder = 'F';
    {
        CDeviceListRebuildHold job;
        CurrentWorld().setKey('F', "Present", "0");
        fx.app.RefreshDevices();
        EXPECT_EQ('F', fx.app.m_nRecorder) << "the job keeps its recorder";
        EXPECT_EQ(2, theDeviceList.GetCount());
    }
    EXPECT_EQ(1, theDeviceList.GetCount());
    EXPECT_EQ('G', fx.app.m_nRecorder);
    fx.app.WriteBackDriveSearch();
}

TEST_F(DeviceListWorld, ADiscSpinningUpIsWaitedForNotReportedMissing) {
    pyrelle_test::ScratchRegistry scratch;
    pyrelle_test::AppFixture fx;
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E')}));
    // The disc was loaded a moment ago and is ready in 1.5 s.
    FILETIME ft;
    GetSystemTimeAsFileTime(&ft);
    ULONGLONG nowMs = (((ULONGLONG)ft.dwHighDateTime << 32) | ft.dwLowDateTime) / 10000;
    CurrentWorld().setKey('E', "ReadyAt", std::to_string(nowMs + 1500));
    testkit::UiAnswers ui;
    EXPECT_TRUE(gfnCheckDiscReady('E', 0x1, TRUE, nullptr, 0xFFFFFFFF));
    EXPECT_TRUE(ui.prompts().empty()) << ui.prompts()[0].text;
    fx.app.WriteBackDriveSearch();
}
