// Pyrelle.exe started for real: the missing resource library, a second
// start, and a start with its shutdown.
#include "TestSupport.h"
#include "q32Cfg.h"
#include "q32Comm.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pyrelle_test;

namespace {

const char kMainClass[] = "Talix Ignita0150";

std::string pyrelleExe()
{
    return BinFolder() + "Pyrelle.exe";
}

// Starts Pyrelle with args; its main window, or null when none came.
HWND startMain(const char* args, Process* p)
{
    return Start(pyrelleExe(), args, p) ? WaitForWindow(p->pid, kMainClass, 30000) : nullptr;
}

// The launcher a start without a project shows (a visible dialog of the
// process); null when none came.
struct FindLauncher {
    DWORD pid;
    HWND found;
};
BOOL CALLBACK findLauncherProc(HWND wnd, LPARAM param)
{
    FindLauncher* f = (FindLauncher*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof(name));
    if (pid != f->pid || strcmp(name, "#32770") != 0 || !IsWindowVisible(wnd))
        return TRUE;
    f->found = wnd;
    return FALSE;
}
HWND waitForLauncher(const Process& p)
{
    for (int i = 0; i < 600; ++i) {
        FindLauncher find = {p.pid, nullptr};
        EnumWindows(findLauncherProc, (LPARAM)&find);
        if (find.found)
            return find.found;
        Pump(50);
    }
    return nullptr;
}

// Starts Pyrelle with args, starts a new data project in the launcher it
// shows, and returns the main window.
HWND startPastLauncher(const char* args, Process* p)
{
    if (!Start(pyrelleExe(), args, p))
        return nullptr;
    HWND launcher = waitForLauncher(*p);
    if (!launcher)
        return nullptr;
    PostMessageA(launcher, WM_COMMAND, IDOK, 0);
    return WaitForWindow(p->pid, kMainClass, 30000);
}

// A visible control anywhere inside a window, by its id.
struct FindControl {
    int id;
    HWND found;
};
BOOL CALLBACK findControlProc(HWND child, LPARAM param)
{
    FindControl* f = (FindControl*)param;
    if (GetDlgCtrlID(child) != f->id || !IsWindowVisible(child))
        return TRUE;
    f->found = child;
    return FALSE;
}
HWND findControl(HWND parent, int id)
{
    FindControl find = {id, nullptr};
    EnumChildWindows(parent, findControlProc, (LPARAM)&find);
    return find.found;
}

// Sends the main window a message that ends the program; its exit code.
int endWith(HWND main, Process& p, UINT message, WPARAM wParam = 0)
{
    PostMessageA(main, message, wParam, 0);
    return p.Wait(20000);
}

// A window of the main window's class, as a running first copy has.
struct FakeFirstCopy {
    HANDLE mutex;
    HWND wnd = nullptr;
    explicit FakeFirstCopy(bool withWindow)
    {
        mutex = CreateMutexA(nullptr, TRUE, kMainClass);
        if (!withWindow)
            return;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kMainClass;
        RegisterClassA(&wc);
        wnd = CreateWindowA(kMainClass, "first", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    }
    ~FakeFirstCopy()
    {
        if (wnd)
            DestroyWindow(wnd);
        UnregisterClassA(kMainClass, GetModuleHandleA(nullptr));
        ReleaseMutex(mutex);
        CloseHandle(mutex);
    }
};

}  // namespace

TEST(Startup, MissingResourceLibraryShowsMessageAndEnds)
{
    testkit::TempDir dir;
    std::string exe = dir.file("Pyrelle.exe");
    ASSERT_TRUE(CopyFileA(pyrelleExe().c_str(), exe.c_str(), FALSE));
    // Every library beside the program, but not its resource library.
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((BinFolder() + "*.dll").c_str(), &found);
    ASSERT_NE(INVALID_HANDLE_VALUE, find);
    do {
        if (lstrcmpiA(found.cFileName, "PyrelleRes.dll") != 0)
            ASSERT_TRUE(CopyFileA((BinFolder() + found.cFileName).c_str(), dir.file(found.cFileName).c_str(), FALSE));
    } while (FindNextFileA(find, &found));
    FindClose(find);
    Process p;
    ASSERT_TRUE(Start(exe, "/n", &p));
    HWND box = WaitForWindow(p.pid, "#32770", 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ("Load PyrelleRes.dll fail!", DialogText(box)) << DescribeWindows(p.pid);
    EXPECT_EQ(nullptr, WaitForWindow(p.pid, kMainClass, 0));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(-1, p.Wait(15000));
    EXPECT_FALSE(testkit::fileExists(dir.file("PyrelleRes.dll")));
}

TEST(Startup, SecondStartBringsFirstWindowForwardAndEnds)
{
    FakeFirstCopy first(true);
    ASSERT_NE(nullptr, first.wnd);
    ShowWindow(first.wnd, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(first.wnd));
    Process p;
    ASSERT_TRUE(Start(pyrelleExe(), "/n", &p));
    EXPECT_NE(-1, p.Wait(30000));
    Pump(100);
    EXPECT_FALSE(IsIconic(first.wnd)) << "the first copy's window is restored";
    EXPECT_TRUE(IsWindowVisible(first.wnd));
    EXPECT_EQ(nullptr, WaitForWindow(p.pid, "#32770", 0));
}

TEST(Startup, SecondStartWithoutFirstWindowShowsMessage)
{
    FakeFirstCopy first(false);
    Process p;
    DWORD start = GetTickCount();
    ASSERT_TRUE(Start(pyrelleExe(), "/n", &p));
    HWND box = WaitForWindow(p.pid, "#32770", 30000);
    ASSERT_NE(nullptr, box);
    EXPECT_GE(GetTickCount() - start, 3000u) << "four searches, three pauses of a second";
    EXPECT_EQ("Talix Ignita is already running, but its window cannot be found.", DialogText(box));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_NE(-1, p.Wait(15000));
    EXPECT_EQ(nullptr, WaitForWindow(p.pid, kMainClass, 0));
}

// The program's profile in the prefix, moved aside for a start from an
// empty profile and put back afterwards.
class ProfileGuard {
public:
    ProfileGuard()
    {
        char appData[MAX_PATH] = {};
        q32GetAppDataFolder(appData, MAX_PATH, 0, TRUE);
        path = std::string(appData) + "Pyrelle.INI";
        saved = path + ".saved";
        DeleteFileA(saved.c_str());
        MoveFileA(path.c_str(), saved.c_str());
    }
    ~ProfileGuard()
    {
        DeleteFileA(path.c_str());
        MoveFileA(saved.c_str(), path.c_str());
    }
    std::string path, saved;
};

TEST(Startup, StartsShowsMainWindowAndShutsDownInOrder)
{
    SharedIniGuard shared;
    ProfileGuard profileGuard;
    testkit::TempDir work;
    // The working folder exists with the user's file and the program's
    // conversion folder in it.
    ASSERT_TRUE(qlcSetCommonWorkingFolder(work.path().c_str()));
    std::string userFile = work.writeFile("Ignita\\mine.txt", "keep");
    std::string userTrack = work.writeFile("Ignita\\Talix CD-Wav file\\track01.wav", "the user's");
    // No "DriveSearch" left by a program that was killed: this start seeds it.
    HKEY engineKey;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, KEY_SET_VALUE, &engineKey) == ERROR_SUCCESS) {
        RegDeleteValueA(engineKey, "DriveSearch");
        RegCloseKey(engineKey);
    }

    Process p;
    HWND main = startMain("/dd /n", &p);
    ASSERT_NE(nullptr, main);
    // The window is made before it is shown; a loaded machine takes a while.
    testkit::PumpUntil([&] { return IsWindowVisible(main) && IsZoomed(main) && GetWindowTextLengthA(main) > 0; }, 30000);
    char title[256] = {};
    GetWindowTextA(main, title, sizeof(title));
    EXPECT_STREQ("Talix Ignita - Data Disc", title) << "the product, then the project";
    EXPECT_TRUE(IsWindowVisible(main));
    EXPECT_TRUE(IsZoomed(main)) << "an empty profile shows the window maximised";
    EXPECT_NE(nullptr, GetMenu(main));
    // The program's conversion work during the run.
    work.writeFile("Ignita\\Talix CD-Wav file\\track02.wav", "scratch");
    work.writeFile("Ignita\\Talix CD-Wav file\\parts\\a.pcm", "scratch");

    EXPECT_EQ(0, endWith(main, p, WM_CLOSE)) << DescribeWindows(p.pid);

    // Shutdown: what the run added to the conversion folder is gone, the
    // user's files stay, also in the conversion folder that was there
    // before; the preferences and the UI settings were saved; the recorder
    // was written.
    EXPECT_FALSE(testkit::fileExists(work.file("Ignita\\Talix CD-Wav file\\track02.wav")));
    EXPECT_FALSE(testkit::dirExists(work.file("Ignita\\Talix CD-Wav file\\parts")));
    EXPECT_EQ("the user's", testkit::readFile(userTrack));
    EXPECT_EQ("keep", testkit::readFile(userFile));
    const std::string& profile = profileGuard.path;
    EXPECT_EQ(99, (int)GetPrivateProfileIntA("Preference", "UndoLevel", -1, profile.c_str()));
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("UIConfig", "UIVersion", -1, profile.c_str()));
    EXPECT_EQ(SW_SHOWMAXIMIZED, (int)GetPrivateProfileIntA("MainWindowUI", "ShowCmd", -1, profile.c_str()));
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\Talix Systems\\Ignita\\3.5\\Pyrelle", 0,
                                           KEY_READ, &key));
    char letter[8] = {};
    DWORD size = sizeof(letter) - 1;
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "DefaultDriveLetter", nullptr, nullptr, (BYTE*)letter, &size));
    RegCloseKey(key);
    EXPECT_EQ(1u, strlen(letter));
    // A "DriveSearch" the program seeded is taken back at exit.
    DWORD search = 1;
    size = sizeof(search);
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        RegQueryValueExA(key, "DriveSearch", nullptr, nullptr, (BYTE*)&search, &size);
        RegCloseKey(key);
        EXPECT_EQ(0u, search);
    }
}

// The recorder remembered for the next start is always one that exists: a
// remembered "none" gives way to the recorder the program chose (the
// default world's E), an address that names no recorder leaves the
// remembered one as it was, and one that names a recorder stores it.
TEST(Startup, RemembersOnlyARecorderThatExists)
{
    const char kKey[] = "SOFTWARE\\Talix Systems\\Ignita\\3.5\\Pyrelle";
    auto value = [&](const char* set) {
        HKEY key;
        if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return std::string("(no key)");
        char text[8] = {};
        DWORD size = sizeof(text) - 1;
        if (set && !*set)
            RegDeleteValueA(key, "DefaultDriveLetter");
        else if (set)
            RegSetValueExA(key, "DefaultDriveLetter", 0, REG_SZ, (const BYTE*)set, lstrlenA(set) + 1);
        else if (RegQueryValueExA(key, "DefaultDriveLetter", nullptr, nullptr, (BYTE*)text, &size) != ERROR_SUCCESS)
            text[0] = 0;
        RegCloseKey(key);
        return std::string(text);
    };
    SharedIniGuard shared;
    ProfileGuard profileGuard;
    const std::string before = value(nullptr);
    struct Case {
        const char* remembered;
        const char* args;
        const char* after;
    } cases[] = {{"0", "/dd /n", "E"}, {"F", "/dd 9 9 9 /n", "F"}, {"E", "/dd 1 1 0 /n", "F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.remembered) + " " + c.args);
        value(c.remembered);
        Process p;
        HWND main = startMain(c.args, &p);
        ASSERT_NE(nullptr, main);
        EXPECT_EQ(0, endWith(main, p, WM_CLOSE)) << DescribeWindows(p.pid);
        EXPECT_EQ(c.after, value(nullptr));
    }
    value(before.c_str());
}

TEST(Startup, HideFlagKeepsTheMainWindowHidden)
{
    ProfileGuard profileGuard;
    Process p;
    HWND main = startMain("/hide", &p);
    ASSERT_NE(nullptr, main);
    Pump(500);
    EXPECT_FALSE(IsWindowVisible(main));
    EXPECT_EQ(nullptr, WaitForWindow(p.pid, "QlcSplashLogo", 0)) << "a project flag shows no splash";
    EXPECT_EQ(0, endWith(main, p, WM_CLOSE)) << DescribeWindows(p.pid);
}

TEST(Startup, FileExitEndsTheProgram)
{
    ProfileGuard profileGuard;
    Process p;
    HWND main = startPastLauncher("/n", &p);
    ASSERT_NE(nullptr, main);
    EXPECT_EQ(0, endWith(main, p, WM_COMMAND, ID_APP_EXIT)) << DescribeWindows(p.pid);
}

TEST(Startup, WorkingFolderMadeDuringTheRunIsRemovedAtExit)
{
    SharedIniGuard shared;
    ProfileGuard profileGuard;
    testkit::TempDir work;
    ASSERT_TRUE(qlcSetCommonWorkingFolder(work.path().c_str()));
    Process p;
    HWND main = startPastLauncher("/n", &p);
    ASSERT_NE(nullptr, main);
    // The program's conversion work, as the audio tools leave it.
    work.writeFile("Ignita\\Talix CD-Wav file\\track01.wav", "scratch");
    work.writeFile("Ignita\\temp.bin", "scratch");
    EXPECT_EQ(0, endWith(main, p, WM_CLOSE)) << DescribeWindows(p.pid);
    EXPECT_FALSE(testkit::dirExists(work.file("Ignita")));
    EXPECT_TRUE(testkit::dirExists(work.path())) << "the folder above stays";
}

TEST(Startup, LauncherChoosesTheProjectOrEndsTheProgram)
{
    ProfileGuard profileGuard;
    {
        // Without a project on the command line the launcher asks for one;
        // the main window opens on the project chosen there.
        Process p;
        ASSERT_TRUE(Start(pyrelleExe(), "/n", &p));
        HWND launcher = waitForLauncher(p);
        ASSERT_NE(nullptr, launcher) << DescribeWindows(p.pid);
        char title[256] = {};
        GetWindowTextA(launcher, title, sizeof(title));
        EXPECT_STREQ("Talix Ignita - New Project", title);
        for (int id : {1007, 1011}) {
            HWND radio = findControl(launcher, id);
            ASSERT_NE(nullptr, radio) << id;
            SendMessageA(radio, BM_CLICK, 0, 0);
        }
        PostMessageA(launcher, WM_COMMAND, IDOK, 0);
        HWND main = WaitForWindow(p.pid, kMainClass, 30000);
        ASSERT_NE(nullptr, main);
        title[0] = 0;
        for (int i = 0; i < 100 && !strstr(title, " - "); ++i) {
            Pump(50);
            GetWindowTextA(main, title, sizeof(title));
        }
        EXPECT_STREQ("Talix Ignita - Audio DVD", title);
        EXPECT_EQ(0, endWith(main, p, WM_CLOSE)) << DescribeWindows(p.pid);
    }
    {
        // Its exit button ends the program.
        Process p;
        ASSERT_TRUE(Start(pyrelleExe(), "/n", &p));
        HWND launcher = waitForLauncher(p);
        ASSERT_NE(nullptr, launcher);
        PostMessageA(launcher, WM_COMMAND, 1216, 0);
        EXPECT_NE(-1, p.Wait(20000)) << DescribeWindows(p.pid);
    }
}

namespace {
// A visible dialog of the process that passes the test; null when none.
struct FindDialog {
    DWORD pid;
    bool (*test)(HWND);
    HWND found;
};
BOOL CALLBACK findDialogProc(HWND wnd, LPARAM param)
{
    FindDialog* f = (FindDialog*)param;
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    char name[64] = {};
    GetClassNameA(wnd, name, sizeof(name));
    if (pid != f->pid || strcmp(name, "#32770") != 0 || !IsWindowVisible(wnd) || !f->test(wnd))
        return TRUE;
    f->found = wnd;
    return FALSE;
}
HWND findDialog(const Process& p, bool (*test)(HWND))
{
    FindDialog find = {p.pid, test, nullptr};
    EnumWindows(findDialogProc, (LPARAM)&find);
    return find.found;
}
HWND waitForDialog(const Process& p, bool (*test)(HWND), DWORD ms)
{
    HWND found = nullptr;
    testkit::PumpUntil([&] { return (found = findDialog(p, test)) != nullptr; }, ms);
    return found;
}
bool isFolderDialog(HWND wnd)
{
    return FindWindowExA(wnd, nullptr, "SysTreeView32", nullptr) != nullptr;
}
bool isBusyDialog(HWND wnd)
{
    return GetDlgItem(wnd, 1351) != nullptr;  // its Cancel button
}
// A message box asking OK or Cancel.
bool isQuestion(HWND wnd)
{
    return GetDlgItem(wnd, IDOK) && GetDlgItem(wnd, IDCANCEL) && !isBusyDialog(wnd) && !isFolderDialog(wnd);
}
}  // namespace

// The main window closed while Add Folder walks a large tree: the program
// ends normally, with nothing freed under the add's worker.
TEST(Startup, ClosingWhileAFolderIsAddedEndsTheProgramCleanly)
{
    ProfileGuard profileGuard;
    testkit::TempDir dir;
    // 40 folders of 150 empty files: a walk long enough to close into.
    const std::string tree = dir.makeDir("tree");
    for (int i = 0; i < 40; ++i) {
        const std::string folder = dir.makeDir("tree\\folder" + std::to_string(i));
        for (int j = 0; j < 150; ++j) {
            HANDLE file = CreateFileA((folder + "\\file" + std::to_string(j) + ".txt").c_str(), GENERIC_WRITE, 0,
                                      nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            CloseHandle(file);
        }
    }
    // The program's folder dialog opens in the folder the program starts in.
    char before[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, before);
    SetCurrentDirectoryA(tree.c_str());
    Process p;
    HWND main = startMain("/dd /n", &p);
    SetCurrentDirectoryA(before);
    ASSERT_NE(nullptr, main);
    ASSERT_TRUE(testkit::PumpUntil([&] { return IsWindowVisible(main) && IsWindowEnabled(main); }, 30000));

    PostMessageA(main, WM_COMMAND, 32801, 0);  // Project, Add Folder
    HWND folders = waitForDialog(p, isFolderDialog, 30000);
    ASSERT_NE(nullptr, folders) << DescribeWindows(p.pid);
    Pump(300);  // the dialog has chosen its first folder
    PostMessageA(folders, WM_COMMAND, IDOK, 0);
    HWND busy = waitForDialog(p, isBusyDialog, 30000);
    ASSERT_NE(nullptr, busy) << DescribeWindows(p.pid);
    PostMessageA(main, WM_CLOSE, 0, 0);

    // The project then holds files: leaving it is confirmed.
    int code = -1;
    for (int i = 0; i < 600 && (code = p.Wait(100)) == -1; ++i)
        if (HWND question = findDialog(p, isQuestion))
            PostMessageA(question, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, code) << DescribeWindows(p.pid);
}
