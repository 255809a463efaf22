// Two processes share one disc, and objects made on one thread serve calls
// from many.

#include <windows.h>

#include <atomic>
#include <thread>

#include "EngineTestSupport.h"
#include "testkit/TempDir.h"

namespace enginetest {
namespace {

using testkit::EngineWorld;

// Checks what happens when several processes or threads use one recorder. The first tests let a
// helper program change the disc and then look at it through this process's own objects; the next
// ones cover who holds the recorder's lock and when a stale lock gives way; the last sends many
// threads through shared objects. The state both sides see lives in the world's keys, so a test
// can also set those keys directly to stage a situation.
TEST(EngineSharing, TwoProcessesSeeOneDisc) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.medium = "CD-RW";
    setup.state = "closed";
    world.add(setup).write();

    // The other program sees our disc...
    EXPECT_EQ(0x8010u, runProbe("flags E"));
    // ...blanks it, and we see the blank disc.
    EXPECT_EQ((DWORD)S_OK, runProbe("erase E"));
    DWORD flags = 0;
    deviceFor('E')->GetDiscFlags(&flags, nullptr);
    EXPECT_EQ(0x8001u, flags);
    // It opens the tray: our drive reports no disc.
    EXPECT_EQ((DWORD)S_OK, runProbe("eject E"));
    // The temporary device pointer is gone after this statement, so the interface obtained from it
    // must hold its own reference to stay usable.
    auto control = query<IEngineDeviceControl>(deviceFor('E').get(), IID_IEngineDeviceControl);
    EXPECT_EQ(0, control->TestUnitReady());
    // 0x3A is the SCSI additional sense code for no medium present. It describes the command
    // before it, so it has to be read after TestUnitReady.
    EXPECT_EQ(0x3A, control->GetAsc());
}

TEST(EngineSharing, ABlankDiscIsPutInWhileAProgramUsesTheRecorder) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.medium = "DVD-R";
    setup.state = "closed";
    setup.used = 20;
    setup.sessions = setup.tracks = 1;
    setup.fileSystem = "iso9660";
    setup.trayOpen = true;
    world.add(setup).write();
    world.writeContent('E', std::string(20 * 2048, 'd'));
    auto device = deviceFor('E');  // this program uses the recorder meanwhile

    // While the recorder writes, nothing is changed under the write.
    const std::string self = std::to_string(GetCurrentProcessId());
    world.setKey('E', "OpPid", self);
    world.setKey('E', "OpName", "Write");
    // Exit code 3 means the recorder is in the middle of an operation, and the medium must then be
    // left as it was.
    EXPECT_EQ(3u, runBeside("TxInsertDisc.exe", "E DVD+RW"));
    EXPECT_EQ("DVD-R", world.key('E', "Medium"));
    // Without clearing the operation, the cases below would be refused in the same way.
    world.setKey('E', "OpPid", "0");
    world.setKey('E', "OpName", "");

    // The rows run in order on one recorder and build on each other. The last three are refused
    // and expect the medium none, which the third row left behind. Flags of 0 mean the disc is not
    // checked through the device.
    struct Case {
        const char* args;
        DWORD code;
        const char* medium;
        DWORD flags;  // as this program's device sees the disc afterwards
    } const cases[] = {
        {"E DVD+RW", 0, "DVD+RW", ENGINE_DISC_DVD | ENGINE_DISC_DVDPLUSRW | 0x1},
        {"e \"DVD+R DL\"", 0, "DVD+R DL", 0},
        {"E none", 0, "none", 0},
        {"E DVD-ROM", 1, "none", 0},  // no pressed disc is blank
        {"E LP", 1, "none", 0},
        {"Q CD-R", 2, "none", 0},     // no such recorder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, runBeside("TxInsertDisc.exe", c.args)) << c.args;
        EXPECT_EQ(c.medium, world.key('E', "Medium")) << c.args;
        EXPECT_EQ("closed", world.key('E', "Tray")) << c.args;
        EXPECT_EQ("blank", world.key('E', "State")) << c.args;
        EXPECT_FALSE(testkit::fileExists(world.folder() + "\\disc-E.img")) << "the old disc's content went with it";
        if (c.flags) {
            auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
            EXPECT_EQ(1, control->SetTimeout(10)) << "the disc spins up and is ready";
            DWORD flags = 0;
            EXPECT_EQ(S_OK, device->GetDiscFlags(&flags, nullptr));
            // The mask keeps the three bits under test, so other bits the device reports do not
            // matter.
            EXPECT_EQ(c.flags, flags & (ENGINE_DISC_DVD | ENGINE_DISC_DVDPLUSRW | 0x1)) << c.args;
        }
    }
}

TEST(EngineSharing, ALockHeldByAnotherProcessMakesTheRecorderBusy) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    // The process id in the name keeps test runs that overlap from sharing an event.
    std::string event = "TxEngineTestHold-" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    HANDLE process = nullptr;
    runProbe("hold E " + event + " 30000", &process);
    ASSERT_TRUE(process);
    // The helper signals once it holds the lock. Trying the lock before that would be a race this
    // process could win.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 30000));

    auto device = deviceFor('E');
    auto lock = query<IEngineDeviceLock>(device.get(), IID_IEngineDeviceLock);
    auto control = query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl);
    EXPECT_EQ(ENGINE_E_BUSY, lock->Lock());
    EXPECT_EQ(1, control->IsBusy());
    EXPECT_EQ(ENGINE_E_BUSY, device->Erase(0, nullptr));

    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, (event + "-release").c_str());
    SetEvent(release);
    // The lock is sure to be given up only when the holder has ended, so the checks for a free
    // recorder wait for that.
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
    CloseHandle(release);
    CloseHandle(ready);
    EXPECT_EQ(0, control->IsBusy());
    EXPECT_EQ(S_OK, lock->Lock());
    lock->Unlock();
}

TEST(EngineSharing, ALockOfAProgramThatDiedIsFree) {
    EngineWorld world;
    testkit::RecorderSetup setup = EngineWorld::dvdWriter('E');
    setup.extra = {{"LockPid", "4000000"}, {"LockCount", "1"}};  // no such process
    world.add(setup).write();
    auto lock = query<IEngineDeviceLock>(deviceFor('E').get(), IID_IEngineDeviceLock);
    EXPECT_EQ(S_OK, lock->Lock());
    lock->Unlock();
}

TEST(EngineSharing, ALockIsItsProcessNotJustItsId) {
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).write();
    std::string event = "TxEngineTestReuse-" + std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, (event + "-release").c_str());
    HANDLE process = nullptr;
    runProbe("hold E " + event + " 30000", &process);
    ASSERT_TRUE(process);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ready, 30000));
    auto lock = query<IEngineDeviceLock>(deviceFor('E').get(), IID_IEngineDeviceLock);
    // This proves the helper's lock counts at first, so the success below can be due only to the
    // changed start time.
    EXPECT_EQ(ENGINE_E_BUSY, lock->Lock());

    // The holder ended and a new process got its id: the id still runs,
    // but it started at another time.
    world.setKey('E', "LockStart", "116444736000000000");
    EXPECT_EQ(S_OK, lock->Lock());
    EXPECT_EQ(std::to_string(GetCurrentProcessId()), world.key('E', "LockPid"));
    lock->Unlock();

    // The helper is still running although its lock was taken over. It is told to stop and waited
    // for before the world goes away.
    SetEvent(release);
    WaitForSingleObject(process, 30000);
    CloseHandle(process);
    CloseHandle(release);
    CloseHandle(ready);
}

TEST(EngineThreads, ObjectsMadeOnOneThreadServeABurstFromMany) {
    EngineWorld world;
    world.log(false).add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).write();
    auto device = deviceFor('E');
    auto client = clientFor('F');
    auto info = query<IEngineDiscInfo>(client.get(), IID_IEngineDiscInfo);
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // shared by reference and must outlive the threads.
        threads.emplace_back([&, t] {
            // COM has to be entered on each thread before it makes objects. Those objects are
            // locals of the loop below, so they are released before CoUninitialize.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (int i = 0; i < 25; ++i) {
                DWORD flags = 0;
                if (device->GetDiscFlags(&flags, nullptr) != S_OK || flags != 0x2005) ++failures;
                auto lock = query<IEngineDeviceLock>(device.get(), IID_IEngineDeviceLock);
                // Unlock runs only if Lock succeeded, which keeps the count balanced. Threads of
                // one process may overlap here and must all succeed, so the lock counts its
                // holders within a process instead of shutting them out.
                if (lock->Lock() != S_OK || lock->Unlock() != S_OK) ++failures;
                DWORD st, fr, cap = 0, used, bs;
                if (info->GetDiscSpace(&st, &fr, &cap, &used, &bs, 0, 0) != S_OK || cap != 359846) ++failures;
                // Over 25 rounds this is true 5 times for each thread, so 30 extra devices are
                // made in all.
                if ((t + i) % 5 == 0) {
                    auto mine = deviceFor('F');  // objects made on this thread too
                    if (!mine) ++failures;
                }
            }
            CoUninitialize();
        });
    }
    // Joining first makes the failure count final and keeps the captured locals alive while
    // threads use them.
    for (auto& th : threads) th.join();
    EXPECT_EQ(0, failures.load());
    EXPECT_EQ("0", world.key('E', "LockCount"));
}

}  // namespace
}  // namespace enginetest
