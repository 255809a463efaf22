// Replikon.exe started for real on virtual recorders: the window the
// command line chooses, Esc and F6 on the main window, the drives and
// preferences kept at exit, one running copy, and a missing resource
// library.
#include "ReplikonTestSupport.h"
#include "testkit/EngineWorld.h"

#include <gtest/gtest.h>

using namespace replikon_test;
using testkit::Process;

namespace {

// Runs the built program as a separate process, works it from outside with posted messages, and
// then checks its exit code, registry values and profile. The fixture sets up virtual recorders
// before each test and sets the shared INI and the program's saved state aside, so a test starts
// without saved values unless it writes them. A test waits for a window before it posts to it, and
// for the process to end before it reads what that process saved. The name here serves twice: to
// find the hidden frame of a running copy, and for the mutex that marks one.
const char kInstanceName[] = "Talix Replikon0150";

// A caption longer than 255 characters is cut to the buffer, and a window without one gives an
// empty string.
std::string TitleOf(HWND wnd)
{
    char title[256] = {};
    GetWindowTextA(wnd, title, sizeof(title));
    return title;
}

// A top-level dialog of the process with the caption, waiting up to ms.
HWND WaitForDialog(DWORD pid, const std::string& caption, DWORD ms)
{
    // The do loop looks once even when ms is 0, so a caller can ask whether a dialog is there
    // right now. The unsigned difference of ticks stays right when GetTickCount wraps round to 0.
    DWORD start = GetTickCount();
    do {
        for (HWND wnd = FindWindowExA(nullptr, nullptr, "#32770", nullptr); wnd;
             wnd = FindWindowExA(nullptr, wnd, "#32770", nullptr)) {
            DWORD owner = 0;
            GetWindowThreadProcessId(wnd, &owner);
            // #32770 is the system's dialog class, shared by all programs, so process, visibility
            // and caption decide together. The caption must match as a whole, because "Talix
            // Replikon" also begins the captions of the stand-alone windows.
            if (owner == pid && IsWindowVisible(wnd) && TitleOf(wnd) == caption)
                return wnd;
        }
        testkit::Pump(50);
    } while (GetTickCount() - start < ms);
    return nullptr;
}

// Looks among the direct children and gives null when no dialog is there, which is how the
// command-line test tells a window with a page from one without.
HWND ChildDialog(HWND parent)
{
    return FindWindowExA(parent, nullptr, "#32770", nullptr);
}

void Click(HWND dialog, int id)
{
    // Posting returns at once, so the test isn't held up while the program runs a modal dialog
    // from its handler.
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)GetDlgItem(dialog, id));
}

void PostKey(HWND control, UINT key)
{
    PostMessageA(control, WM_KEYDOWN, key, 1);
    // The lParam of a key release: repeat count 1 in the low word, and bits 30 and 31 set because
    // the key was down and is now going up.
    PostMessageA(control, WM_KEYUP, key, 0xC0000001);
}

class ReplikonStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: E is added before F, and E is the drive expected when the saved
        // target is no longer a recorder.
        world.add(testkit::EngineWorld::dvdWriter('E')).add(testkit::EngineWorld::cdWriter('F')).write();
    }
    testkit::EngineWorld world;
    SharedIniGuard shared;
    ProgramStateGuard state;
};

}  // namespace

TEST_F(ReplikonStartup, MainWindowHostsThePageAndExitKeepsDrivesAndPreferences)
{
    // The saved target is no longer a recorder; the saved source is a folder.
    ProgramStateGuard::WriteValue("DefaultDriveLetter", "Q");
    ProgramStateGuard::WriteValue("DefaultSrc", "1");
    Process p;
    ASSERT_TRUE(testkit::Start(ReplikonExe(), "", &p));
    HWND main = WaitForDialog(p.pid, "Talix Replikon", 30000);
    ASSERT_NE(nullptr, main) << testkit::DescribeWindows(p.pid);
    HWND frame = testkit::WaitForWindow(p.pid, kInstanceName, 0);
    ASSERT_NE(nullptr, frame) << "the hidden frame a second start looks for";
    EXPECT_FALSE(IsWindowVisible(frame));

    // The client area is the background's size; the page covers it but for
    // the bar of 47 pixels at the bottom.
    RECT client, page;
    GetClientRect(main, &client);
    EXPECT_EQ(520, client.right);
    EXPECT_EQ(400, client.bottom);
    HWND pageWnd = ChildDialog(main);
    ASSERT_NE(nullptr, pageWnd);
    GetWindowRect(pageWnd, &page);
    // The rectangle is passed as two points, so both corners go from screen to client coordinates
    // of the main window.
    MapWindowPoints(nullptr, main, (POINT*)&page, 2);
    EXPECT_EQ(0, page.left);
    EXPECT_EQ(0, page.top);
    EXPECT_EQ(520, page.right);
    // 400 - 47 = 353.
    EXPECT_EQ(353, page.bottom);

    // Esc on the page closes nothing; F6 on the page opens the settings.
    HWND sourceList = GetDlgItem(pageWnd, 1269);
    PostKey(sourceList, VK_ESCAPE);
    // Nothing happening can't be waited for, so the program gets half a second to react before the
    // window is checked.
    testkit::Pump(500);
    EXPECT_TRUE(IsWindow(main));
    PostKey(sourceList, VK_F6);
    HWND settings = WaitForDialog(p.pid, "Settings", 10000);
    ASSERT_NE(nullptr, settings) << testkit::DescribeWindows(p.pid);
    Click(settings, IDCANCEL);
    EXPECT_TRUE(testkit::PumpUntil([&] { return !IsWindow(settings); }, 5000));

    Click(main, 1216);
    // The process has to be gone before the reads below, since drives and preferences are stored
    // at exit.
    EXPECT_NE(-1, p.Wait(20000)) << testkit::DescribeWindows(p.pid);
    EXPECT_EQ("E", ProgramStateGuard::ReadValue("DefaultDriveLetter")) << "the first recorder that writes";
    EXPECT_EQ("1", ProgramStateGuard::ReadValue("DefaultSrc")) << "a folder source stays";
    // The default of -1 tells a missing entry from a stored one.
    EXPECT_EQ(1, (int)GetPrivateProfileIntA("Preference", "AutoEject", -1, state.profile.c_str()));
    EXPECT_EQ(4700, (int)GetPrivateProfileIntA("Preference", "ShrinkSize", -1, state.profile.c_str()));
}

TEST_F(ReplikonStartup, TheCommandLineChoosesTheWindow)
{
    // The arguments after /d don't disturb the choice, and -I shows that a dash and a capital
    // letter work too. With /x after it, /i no longer chooses the image window: the main window
    // comes up, the one case here that has a page.
    struct Case {
        const char* args;
        const char* caption;
        bool page;
    } cases[] = {
        {"/d 3 4", "Talix Replikon - Disc to Disc", false},
        {"-I", "Talix Replikon - Image to Disc", false},
        {"/i /x", "Talix Replikon", true},
    };
    for (const Case& c : cases) {
        Process p;
        ASSERT_TRUE(testkit::Start(ReplikonExe(), c.args, &p));
        HWND wnd = WaitForDialog(p.pid, c.caption, 30000);
        ASSERT_NE(nullptr, wnd) << c.args << "\n" << testkit::DescribeWindows(p.pid);
        EXPECT_EQ(c.page, ChildDialog(wnd) != nullptr) << c.args;
        PostMessageA(wnd, WM_CLOSE, 0, 0);
        // The next case needs this copy gone, because a start beside a running copy would bring
        // that one forward and exit.
        EXPECT_EQ(0, p.Wait(20000)) << c.args;
    }
}

TEST_F(ReplikonStartup, SecondStartBringsTheFirstForwardAndChangesNothing)
{
    Process first;
    ASSERT_TRUE(testkit::Start(ReplikonExe(), "", &first));
    HWND main = WaitForDialog(first.pid, "Talix Replikon", 30000);
    ASSERT_NE(nullptr, main);
    ShowWindow(main, SW_MINIMIZE);
    ASSERT_TRUE(testkit::PumpUntil([&] { return IsIconic(main) != FALSE; }, 5000));
    // Put in while the first copy is already up, so another value found before that copy closes
    // would point to the second start.
    ProgramStateGuard::WriteValue("DefaultDriveLetter", "F");

    Process second;
    ASSERT_TRUE(testkit::Start(ReplikonExe(), "/d", &second));
    EXPECT_EQ(0, second.Wait(30000));
    EXPECT_TRUE(testkit::PumpUntil([&] { return !IsIconic(main); }, 5000)) << "the running window is restored";
    EXPECT_FALSE(IsWindowVisible(testkit::WaitForWindow(first.pid, kInstanceName, 0))) << "the frame stays hidden";
    EXPECT_EQ(nullptr, WaitForDialog(second.pid, "Talix Replikon - Disc to Disc", 0));
    EXPECT_EQ("F", ProgramStateGuard::ReadValue("DefaultDriveLetter")) << "the second start wrote nothing";
    EXPECT_FALSE(testkit::fileExists(state.profile));

    PostMessageA(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(0, first.Wait(20000));
}

TEST_F(ReplikonStartup, SecondStartWithoutAWindowToFindSaysSo)
{
    // The test holds the mutex itself, so the program believes that another copy is running, yet
    // there is no frame for it to bring forward.
    HANDLE mutex = CreateMutexA(nullptr, TRUE, kInstanceName);
    Process p;
    DWORD start = GetTickCount();
    ASSERT_TRUE(testkit::Start(ReplikonExe(), "", &p));
    HWND box = testkit::WaitForWindow(p.pid, "#32770", 30000);
    ASSERT_NE(nullptr, box);
    // Four looks have three pauses of a second between them, hence at least 3000 ms.
    EXPECT_GE(GetTickCount() - start, 3000u) << "four looks, a second apart";
    EXPECT_NE(std::string::npos, testkit::DialogText(box).find("is already running")) << testkit::DialogText(box);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(-1, p.Wait(15000));
    ReleaseMutex(mutex);
    CloseHandle(mutex);
    EXPECT_EQ("", ProgramStateGuard::ReadValue("DefaultDriveLetter"));
}

TEST_F(ReplikonStartup, MissingResourceLibraryIsReported)
{
    testkit::TempDir dir;
    std::string exe = dir.file("Replikon.exe");
    ASSERT_TRUE(CopyFileA(ReplikonExe().c_str(), exe.c_str(), FALSE));
    // With just these two files in the new folder, PyrelleRes.dll isn't beside the program when it
    // starts.
    ASSERT_TRUE(CopyFileA((testkit::BinFolder() + "TXDEVMGR.dll").c_str(), dir.file("TXDEVMGR.dll").c_str(), FALSE));
    Process p;
    ASSERT_TRUE(testkit::Start(exe, "", &p));
    HWND box = testkit::WaitForWindow(p.pid, "#32770", 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Load PyrelleRes.dll fail!", testkit::DialogText(box));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(-1, p.Wait(15000));
}
