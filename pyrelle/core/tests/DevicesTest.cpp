// The current recorder kept or picked again when the recorders are
// refreshed, and a recorder found by its address.
#include "TestSupport.h"
#include "testkit/EngineWorld.h"
#include "kvs/TxDevMgr.h"

#include <gtest/gtest.h>

// Checks which recorder the application holds after RefreshDevices() and how it finds one by
// address. Each case starts a new application with a saved letter over the same world of a reader
// and two writers; a second test does the same with no recorders.
TEST(Devices, RefreshKeepsOrPicksTheRecorder)
{
    pyrelle_test::ScratchRegistry scratch;
    testkit::EngineWorld world;
    testkit::RecorderSetup reader = testkit::EngineWorld::dvdReader('D');
    reader.caps = 0x00002000;  // offered as no target
    reader.address[0] = 7;
    world.add(reader).add(testkit::EngineWorld::dvdWriter('E')).add(testkit::EngineWorld::cdWriter('F'));
    world.write();

    struct {
        int saved;
        int expected;
    } cases[] = {{-1, 'E'}, {0, 'E'}, {'F', 'F'}, {'D', 'D'}, {'X', 'E'}};
    // A saved letter that is present stays, even the reader D, which would not be picked itself.
    // -1, 0 and the absent X give E, the first writer.
    for (auto& c : cases) {
        SCOPED_TRACE(c.saved);
        pyrelle_test::AppFixture fx;
        fx.app.m_nRecorder = c.saved;
        fx.app.RefreshDevices();
        EXPECT_EQ(c.expected, fx.app.m_nRecorder);
        fx.app.WriteBackDriveSearch();
    }

    pyrelle_test::AppFixture fx;
    fx.app.RefreshDevices();
    EXPECT_EQ('F', fx.app.FindRecorderByAddress(1, 1, 0));
    EXPECT_EQ('D', fx.app.FindRecorderByAddress(7, 2, 0));
    EXPECT_EQ(0, fx.app.FindRecorderByAddress(9, 9, 9));
    fx.app.WriteBackDriveSearch();
    kvsReleaseDevice();
}

TEST(Devices, NoRecordersLeaveTheRecorderAsItIs)
{
    pyrelle_test::ScratchRegistry scratch;
    testkit::EngineWorld world;
    world.write();
    pyrelle_test::AppFixture fx;
    fx.app.m_nRecorder = 'E';
    fx.app.RefreshDevices();
    // With an empty list the saved letter is kept, not reset to 0.
    EXPECT_EQ('E', fx.app.m_nRecorder);
    fx.app.WriteBackDriveSearch();
    kvsReleaseDevice();
}
