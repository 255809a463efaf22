// Faults a test injects into the world: a named operation failing at once
// or part-way, a busy drive, a removed disc or drive; and the call log.

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;
using testkit::FaultSetup;

// The tests compare against this exact value, so the engine has to pass an injected result through
// unchanged.
const HRESULT kInjected = (HRESULT)0x800413A0L;

// A closed disc that can be erased, so an Erase that fails in these tests does so because of the
// fault or the removal.
testkit::RecorderSetup cdrw() {
    testkit::RecorderSetup r = EngineWorld::dvdWriter('E');
    r.medium = "CD-RW";
    r.state = "closed";
    return r;
}

TEST(EngineFaults, NamedOperationFailsAtOnceOrPartWay) {
    struct Case {
        int atPercent;
        size_t reported;  // progress calls before the failure
    };
    // A fault at 40 percent takes the place of report 40, which leaves reports 1 to 39. At 0 the
    // operation fails before it reports anything.
    for (const Case& c : {Case{0, 0}, Case{40, 39}}) {
        SCOPED_TRACE(c.atPercent);
        EngineWorld world;
        world.add(cdrw()).fault(FaultSetup{"Erase", 'E', (unsigned long)kInjected, c.atPercent, 1}).write();
        ProgressSink sink;
        EXPECT_EQ(kInjected, deviceFor('E')->Erase(0, &sink));
        EXPECT_EQ(c.reported, sink.percents.size());
        EXPECT_EQ("closed", world.key('E', "State"));  // a failed erase changes nothing
        // A fault with count 1 is used up.
        EXPECT_EQ(S_OK, deviceFor('E')->Erase(0, nullptr));
    }
}

TEST(EngineFaults, FaultsKeepToTheirDriveAndCount) {
    EngineWorld world;
    // The last two fields of a fault are the percent and the count. Count 0 sets no limit, as the
    // three failing reads on F show, and drive 0 matches either recorder.
    world.add(EngineWorld::dvdWriter('E'))
        .add(EngineWorld::cdWriter('F'))
        .fault(FaultSetup{"GetDiscFlags", 'F', (unsigned long)kInjected, 0, 0})
        .fault(FaultSetup{"Lock", 0, (unsigned long)ENGINE_E_BUSY, 0, 2})
        .write();
    DWORD flags = 0;
    EXPECT_EQ(S_OK, deviceFor('E')->GetDiscFlags(&flags, nullptr));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(kInjected, deviceFor('F')->GetDiscFlags(&flags, nullptr));
    auto lockE = query<IEngineDeviceLock>(deviceFor('E').get(), IID_IEngineDeviceLock);
    auto lockF = query<IEngineDeviceLock>(deviceFor('F').get(), IID_IEngineDeviceLock);
    // The two Lock faults are shared by both drives: F uses up the first and E the second, so E's
    // next Lock succeeds.
    EXPECT_EQ(ENGINE_E_BUSY, lockF->Lock());
    EXPECT_EQ(ENGINE_E_BUSY, lockE->Lock());
    EXPECT_EQ(S_OK, lockE->Lock());
    lockE->Unlock();
}

TEST(EngineFaults, DiscRemovedUnderTheCaller) {
    EngineWorld world;
    world.add(cdrw()).write();
    auto device = deviceFor('E');
    // The device object was fetched while the disc was still in, so the calls below test an object
    // that outlives its medium.
    world.setKey('E', "Medium", "none");
    DWORD flags = 1;
    // A missing disc is not an error for the flags, which answer S_OK and 0, whereas Erase and
    // GetUsedBlocks fail with ENGINE_E_NO_MEDIUM.
    EXPECT_EQ(S_OK, device->GetDiscFlags(&flags, nullptr));
    EXPECT_EQ(0u, flags);
    EXPECT_EQ(ENGINE_E_NO_MEDIUM, device->Erase(0, nullptr));
    auto content = create<IEngineDiscContent>(CLSID_EngineDiscContent, IID_IEngineDiscContent);
    DWORD used = 0;
    EXPECT_EQ(ENGINE_E_NO_MEDIUM, content->GetUsedBlocks(device.get(), &used));
}

TEST(EngineFaults, DriveRemovedUnderTheCaller) {
    EngineWorld world;
    world.add(cdrw()).write();
    auto device = deviceFor('E');
    auto client = clientFor('E');
    // Device and client have to exist before this, since the test is about objects already held
    // when the drive disappears.
    world.setKey('E', "Present", "0");
    DWORD caps = 0;
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, device->GetCapabilities(&caps));
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, client->Open(0, 0));
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    EXPECT_EQ(0, control->TestUnitReady());
    EXPECT_EQ(ENGINE_E_DEVICE_GONE, control->Lock());
    // A drive that is gone counts as busy, though Lock names the real reason.
    EXPECT_EQ(1, control->IsBusy());
}

TEST(EngineFaults, CallsAreLoggedWhenAsked) {
    EngineWorld world;
    world.add(cdrw()).write();
    DWORD flags = 0;
    deviceFor('E')->GetDiscFlags(&flags, nullptr);
    std::string log = world.logText();
    // The log shows the flags handed back in brackets and the result after the equals sign. The
    // GetDeviceCount entry comes from the search inside deviceFor, which finds one recorder.
    EXPECT_NE(std::string::npos, log.find("E GetDiscFlags(0x00008010) = 0x00000000")) << log;
    EXPECT_NE(std::string::npos, log.find("GetDeviceCount(1)")) << log;
}

}  // namespace
}  // namespace enginetest
