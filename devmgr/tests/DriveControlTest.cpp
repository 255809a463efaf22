// Tray, busy test, erase, wait for ready and UDF mount on virtual
// recorders, and the engine-wide services.

#include <string>

#include <engine/EngineInterfaces.h>

#include "WorldTest.h"

namespace {

// Each test sets up its virtual recorders with World and usually builds the table with
// kvsInitDevice before it calls the control functions. The effect is then read from the recorder's
// keys or the engine's call log, since a return code alone would not show that a tray moved or a
// lock was given back.
class DriveControl : public WorldTest {};

TEST_F(DriveControl, EjectOpensAndLoadCloses) {
    testkit::EngineWorld& world = World({Drive('E')});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsEject('e', KVS_TRAY_OPEN), S_OK);
    EXPECT_EQ(world.key('E', "Tray"), "open");
    EXPECT_EQ(kvsEject('E', KVS_TRAY_CLOSE), S_OK);
    EXPECT_EQ(world.key('E', "Tray"), "closed");
    EXPECT_EQ(world.key('E', "LockCount"), "0");  // every lock given back
}

TEST_F(DriveControl, AutoEjectClosesATrayThatOpenedAtOnce) {
    testkit::RecorderSetup open = Drive('E');
    open.trayOpen = true;
    testkit::EngineWorld& world = World({open});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsAutoEject('E'), S_OK);
    EXPECT_EQ(world.key('E', "Tray"), "closed");
    std::string log = world.logText();
    // The final key cannot tell an open followed by a close from a close alone, as the tray
    // started open. Searching for the close from the position of the open proves both the call and
    // the order.
    size_t opened = log.find("SetTray(open)");
    ASSERT_NE(opened, std::string::npos);
    EXPECT_NE(log.find("SetTray(close)", opened), std::string::npos);
}

TEST_F(DriveControl, BusyAndUnknownRecorders) {
    testkit::RecorderSetup busy = Drive('F');
    busy.busy = true;
    testkit::EngineWorld& world = World({Drive('E'), busy});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_FALSE(kvsIsDeviceBusy('E'));
    EXPECT_TRUE(kvsIsDeviceBusy('f'));
    EXPECT_TRUE(kvsIsDeviceBusy('Q'));  // an unknown letter counts as busy
    // Eject refuses both through the busy test: E_FAIL, not E_INVALIDARG.
    EXPECT_EQ(kvsEject('F', KVS_TRAY_OPEN), E_FAIL);
    EXPECT_EQ(world.key('F', "Tray"), "closed");
    EXPECT_EQ(kvsEject('Q', KVS_TRAY_OPEN), E_FAIL);
    EXPECT_EQ(kvsEject(21057, KVS_TRAY_OPEN), E_FAIL);
}

TEST_F(DriveControl, EjectReportsATrayThatDidNotMove) {
    testkit::EngineWorld& world = World({Drive('E')}, {Fault("Eject", 'E', ENGINE_E_NOT_READY)});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsEject('E', KVS_TRAY_OPEN), ENGINE_E_NOT_READY);
    EXPECT_EQ(world.key('E', "Tray"), "closed");
    // The lock must be given back on the failing path too, not just after a successful eject.
    EXPECT_EQ(world.key('E', "LockCount"), "0");
}

TEST_F(DriveControl, EraseHandsItsArgumentsToTheEngine) {
    testkit::RecorderSetup rw = Drive('E', "CD-RW", "appendable");
    rw.used = 5000;
    testkit::EngineWorld& world = World({rw, Drive('F', "CD-R", "appendable")});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsEraseDisc('e', 0, 0), S_OK);
    EXPECT_EQ(world.key('E', "State"), "blank");
    EXPECT_EQ(world.key('E', "Used"), "0");
    EXPECT_EQ(kvsEraseDisc('F', 0, 0), ENGINE_E_NOT_ERASABLE);
    // Only the low byte is taken as the letter, so 0x100 becomes 0 and names no recorder.
    EXPECT_EQ(kvsEraseDisc(0x100, 0, 0), E_INVALIDARG);  // low byte 0
    EXPECT_EQ(kvsEraseDisc('Q', 0, 0), E_INVALIDARG);
}

TEST_F(DriveControl, WaitForReadyAnswers) {
    struct Case {
        const char* what;
        testkit::RecorderSetup drive;
        int seconds;
        // Without strict, a missing disc or open tray ends the wait at once; with it, a missing
        // disc is polled until the time runs out. A drive held by another program ends even a
        // strict wait early.
        BOOL strict;
        BOOL expected;
        DWORD maxMs;
    };
    testkit::RecorderSetup trayOpen = Drive('E');
    trayOpen.trayOpen = true;
    testkit::RecorderSetup busy = Drive('E');
    busy.busy = true;
    const Case cases[] = {
        // Bounds well below the 5 s allowed, with room for a loaded machine.
        {"ready", Drive('E'), 5, TRUE, TRUE, 3000},
        {"no time to wait", Drive('E'), 0, TRUE, FALSE, 1000},
        {"no disc: at the first poll", Drive('E', "none"), 5, FALSE, FALSE, 3000},
        {"tray open", trayOpen, 5, FALSE, FALSE, 3000},
        {"held by another program", busy, 5, TRUE, FALSE, 3000},
    };
    for (const Case& c : cases) {
        World({c.drive});
        ASSERT_EQ(kvsInitDevice(), S_OK);
        DWORD start = GetTickCount();
        EXPECT_EQ(kvsWaitForReady('E', c.seconds, c.strict), c.expected) << c.what;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100
        // gives 0x200, or 512 ms.
        EXPECT_LT(GetTickCount() - start, c.maxMs) << c.what;
    }
    EXPECT_FALSE(kvsWaitForReady('Q', 5, TRUE));
}

TEST_F(DriveControl, StrictWaitPollsUntilTheTimeOutWithoutSpinning) {
    World({Drive('E', "none")});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DWORD start = GetTickCount();
    EXPECT_FALSE(kvsWaitForReady('E', 2, TRUE));
    DWORD elapsed = GetTickCount() - start;
    // The lower bound is loose, but it still tells a wait of 2 s from one that gave up at the
    // first poll.
    EXPECT_GE(elapsed, 900u);
    EXPECT_LT(elapsed, 3500u);
    // About ten polls a second, not thousands (fewer on a loaded machine).
    int polls = LoggedCalls("TestUnitReady");
    // Ten polls a second over 2 s make about 20; the bounds leave room on both sides.
    EXPECT_GE(polls, 3);
    EXPECT_LE(polls, 80);
}

TEST_F(DriveControl, WaitSeesALoadedDiscBecomeReady) {
    // Closing the tray spins the disc up for 2 s x 0.25.
    testkit::RecorderSetup open = Drive('E');
    open.trayOpen = true;
    World({open}, {}, 0.25);
    ASSERT_EQ(kvsInitDevice(), S_OK);
    ASSERT_EQ(kvsEject('E', KVS_TRAY_CLOSE), S_OK);
    DWORD start = GetTickCount();
    // A disc that is spinning up must not end a non-strict wait, as a missing disc does.
    EXPECT_TRUE(kvsWaitForReady('E', 10, FALSE));
    DWORD elapsed = GetTickCount() - start;
    // The spin-up lasts about 500 ms, so a return before 200 ms would mean that the wait did not
    // wait for it.
    EXPECT_GE(elapsed, 200u);
    EXPECT_LT(elapsed, 3000u);
}

// The counter's address travels in the window's user data. Messages sent during creation arrive
// before it is set, so only WM_APP, which the test posts later, may follow the pointer.
LRESULT CALLBACK CountingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_APP) ++*reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return DefWindowProcA(hwnd, msg, wp, lp);
}

TEST_F(DriveControl, WaitKeepsWindowsAliveAndLeavesAQuitForTheCaller) {
    World({Drive('E', "none")});
    ASSERT_EQ(kvsInitDevice(), S_OK);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DevMgrWaitTest";
    RegisterClassA(&wc);
    // A message-only window is never shown, yet messages posted to it still need this thread to
    // dispatch them.
    HWND hwnd = CreateWindowA("DevMgrWaitTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              wc.hInstance, nullptr);
    ASSERT_NE(hwnd, nullptr);
    int dispatched = 0;
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, (LONG_PTR)&dispatched);
    // The test runs no message loop of its own, so these three can reach CountingProc only if
    // kvsWaitForReady dispatches messages while it waits.
    for (int i = 0; i < 3; ++i) PostMessageA(hwnd, WM_APP, 0, 0);
    EXPECT_FALSE(kvsWaitForReady('E', 1, TRUE));
    EXPECT_EQ(dispatched, 3);

    // A quit request ends the wait and stays in the queue for the caller.
    PostQuitMessage(7);
    DWORD start = GetTickCount();
    EXPECT_FALSE(kvsWaitForReady('E', 10, TRUE));
    EXPECT_LT(GetTickCount() - start, 6000u);  // well before the 10 s the wait allows
    MSG msg;
    // PM_REMOVE also takes the quit out of the queue, where it would otherwise end waits in later
    // tests on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    DestroyWindow(hwnd);
}

TEST_F(DriveControl, MountUdfChoosesTheSlotByTheFlagsLowByte) {
    testkit::RecorderSetup udf = Drive('E', "DVD+RW", "appendable");
    udf.fileSystem = "udf102";
    testkit::RecorderSetup iso = Drive('F', "CD-R", "appendable");
    iso.fileSystem = "iso9660";
    World({udf, iso});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    EXPECT_EQ(kvsMountUDF('e', TRUE), S_OK);
    EXPECT_EQ(LoggedCalls("Mount"), 1);
    // The value is nonzero as a whole, so a plain truth test would mount again instead of
    // unmounting.
    EXPECT_EQ(kvsMountUDF('E', 0x100), S_OK);  // low byte 0: unmount
    EXPECT_EQ(LoggedCalls("Unmount"), 1);
    EXPECT_EQ(kvsMountUDF('F', TRUE), S_FALSE);  // the engine's answer: nothing to mount
    EXPECT_EQ(kvsMountUDF('Q', TRUE), E_INVALIDARG);
}

// Closes the first dialog that the given thread shows; returns whether one
// appeared within the time.
struct DialogCloser {
    // Must be the thread that shows the dialog, since only that thread's windows are searched.
    DWORD thread;
    // Written by the worker and read by the test after it has waited for the worker to end.
    bool seen = false;
    // Callback of EnumThreadWindows: TRUE goes on to the next window, FALSE stops with the handle
    // stored through lp. "#32770" is the system's class name for dialogs. A dialog that is not
    // visible yet is passed over and found by a later poll.
    static BOOL CALLBACK Find(HWND hwnd, LPARAM lp) {
        char cls[16] = "";
        GetClassNameA(hwnd, cls, sizeof(cls));
        if (lstrcmpA(cls, "#32770") != 0 || !IsWindowVisible(hwnd)) return TRUE;
        *reinterpret_cast<HWND*>(lp) = hwnd;
        return FALSE;
    }
    static DWORD WINAPI Run(void* p) {
        auto* self = static_cast<DialogCloser*>(p);
        // 500 polls with 20 ms between them give the dialog about 10 s to appear.
        for (int i = 0; i < 500; ++i) {
            HWND dialog = nullptr;
            EnumThreadWindows(self->thread, Find, (LPARAM)&dialog);
            if (dialog) {
                self->seen = true;
                // Posting returns at once and leaves the dialog's own thread to handle the button
                // press.
                PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return 0;
            }
            Sleep(20);
        }
        return 1;
    }
};

TEST_F(DriveControl, EngineAboutBoxIsShownByTheEngine) {
    World({Drive('E'), Drive('F')});
    ASSERT_EQ(kvsInitDevice(), S_OK);
    DialogCloser closer{GetCurrentThreadId()};
    // The about box holds the calling thread until it is closed, so the closer must already be
    // running on another one.
    HANDLE thread = CreateThread(nullptr, 0, DialogCloser::Run, &closer, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(kvsShowEngineAboutBox(nullptr), S_OK);
    // The worker uses closer, which lives on this stack, so it must end before the test returns.
    // 15 s covers its 10 s of polling.
    WaitForSingleObject(thread, 15000);
    CloseHandle(thread);
    EXPECT_TRUE(closer.seen);
}

TEST_F(DriveControl, EngineDllPathOfARegisteredClass) {
    char path[260];
    ASSERT_EQ(kvsGetEngineDllPath(&CLSID_EngineDeviceManager, path), S_OK);
    std::string p(path);
    // "TxEngine.dll" has 12 characters. A longer path has something in front of the name, and the
    // check keeps size() - 12 from wrapping below.
    ASSERT_GT(p.size(), 12u);
    EXPECT_EQ(lstrcmpiA(p.substr(p.size() - 12).c_str(), "TxEngine.dll"), 0) << p;
}

TEST_F(DriveControl, LibraryUnloadsBeforeAndAfterComHasEnded) {
    World({Drive('E')});
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe);
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    // Each mode runs in a process of its own, so a crash or hang during unloading shows as an exit
    // code or a timeout instead of taking the suite down.
    for (const char* mode : {"free", "exit", "release"}) {
        // The quotes keep a directory with spaces together as one program path.
        std::string command = "\"" + dir + "devmgr_unload_probe.exe\" " + mode;
        STARTUPINFOA si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &si, &pi));
        ASSERT_EQ(WaitForSingleObject(pi.hProcess, 30000), WAIT_OBJECT_0);
        // Starts at a value other than 0 so that a failed GetExitCodeProcess cannot pass for
        // success.
        DWORD code = 99;
        GetExitCodeProcess(pi.hProcess, &code);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        EXPECT_EQ(code, 0u) << mode;
    }
}

}  // namespace
