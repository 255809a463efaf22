// The application's device refresh: the list is rebuilt and the current
// recorder kept or picked again.

#include "DeviceListWorld.h"

using testkit::EngineWorld;
using testkit::RecorderSpec;

class DeviceListAppTest : public DeviceListWorld {
protected:
    void Refresh(int recorder) {
        app->m_nRecorder = recorder;
        app->RefreshDevices();
    }
    TestApp app;
};

TEST_F(DeviceListAppTest, KeepsOrPicksTheRecorder) {
    RecorderSpec reader = EngineWorld::dvdReader('E');
    reader.caps = 0x00002000;
    ASSERT_EQ(S_OK, World({reader, EngineWorld::cdWriter('F'), EngineWorld::dvdWriter('G')}));
    Refresh('G');
    EXPECT_EQ('G', app->m_nRecorder);
    EXPECT_EQ(3, theDeviceList.GetCount());
    Refresh(0);
    EXPECT_EQ(0, app->m_nRecorder) << "no recorder stays chosen";
    Refresh('X');
    EXPECT_EQ('F', app->m_nRecorder) << "the first recorder that writes";
    Refresh(-1);
    EXPECT_EQ('F', app->m_nRecorder);

    // The chosen recorder is unplugged.
    CurrentWorld().setKey('F', "Present", "0");
    Refresh('F');
    EXPECT_EQ('G', app->m_nRecorder);
    EXPECT_EQ(2, theDeviceList.GetCount());

    // Only a reader is left.
    CurrentWorld().setKey('G', "Present", "0");
    Refresh('G');
    EXPECT_EQ(0, app->m_nRecorder);
}

TEST_F(DeviceListAppTest, NoRecordersLeaveTheChoiceAlone) {
    ASSERT_EQ(S_OK, World({}));
    Refresh('F');
    EXPECT_EQ('F', app->m_nRecorder);
    Refresh(-1);
    EXPECT_EQ(-1, app->m_nRecorder);
}

TEST_F(DeviceListAppTest, RecorderByAddress) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}));
    EXPECT_EQ('F', app->FindRecorderByAddress(1, 1, 0));
    EXPECT_EQ('E', app->FindRecorderByAddress(1, 0, 0));
    EXPECT_EQ(0, app->FindRecorderByAddress(1, 2, 0));
}
