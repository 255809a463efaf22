// The runtime player's button faces, wherever a disc puts them: its own
// set's "Skin", a disc's flattened "Skin", "Player\Images", the disc's
// "RTPlayer" folder; without them the buttons are plain ones.

#include <gtest/gtest.h>

#include <string>

#include <rtplayer/PlayerState.h>
#include <testkit/Canvas.h>
#include <testkit/EnvPath.h>
#include <testkit/ProgramRun.h>
#include <testkit/TempDir.h>

namespace {

// Both the files copied for each case and the count the player must report: the 6 expected below
// is the length of this list.
const char* const kFaces[] = {"rtp_prev_title.bmp", "rtp_prev_chapter.bmp", "rtp_pause.bmp", "rtp_play.bmp",
                              "rtp_next_chapter.bmp", "rtp_next_title.bmp"};
const int kPrevTitleButton = 200;

// Owns one player process. A failed ASSERT leaves the test early, and the destructor still ends
// the player: Esc first, then a kill after 5 s.
struct Started {
    testkit::Process process;
    HWND hwnd = nullptr;
    ~Started() {
        if (hwnd) PostMessageA(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        if (process.handle && process.Wait(5000) < 0) TerminateProcess(process.handle, 1);
    }
    // The -2 for no answer is below the 1 that start() waits for, so a player still busy opening
    // the disc is simply asked again.
    LRESULT state(RtPlayerField field) const {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(hwnd, RegisterWindowMessageA(RTPLAYER_STATE_MESSAGE), (WPARAM)field, 0,
                                 SMTO_ABORTIFHUNG, 5000, &answer))
            return -2;
        return (LRESULT)answer;
    }
};

// False when the program does not start, shows no window in 20 s or reports no title in the 30 s
// after that. The process stays in *run either way, for its destructor to end.
bool start(const std::string& exe, Started* run) {
    const std::string dvd = testkit::windowsPathFromEnv("RTPLAYER_DVDS") + "\\two";
    if (!testkit::Start(exe, "\"" + dvd + "\"", &run->process)) return false;
    run->hwnd = testkit::WaitForWindow(run->process.pid, RTPLAYER_WINDOW_CLASS, 20000);
    // Answering once it has opened the disc (a loaded machine takes its time).
    return run->hwnd && testkit::PumpUntil([&] { return run->state(RTPLAYER_TITLE) >= 1; }, 30000);
}

// kPrevTitleButton has to match the id the player gives this button: without such a control the
// style reads as 0, which equals BS_PUSHBUTTON.
LONG buttonKind(HWND player) { return GetWindowLongA(GetDlgItem(player, kPrevTitleButton), GWL_STYLE) & BS_TYPEMASK; }

}  // namespace

TEST(RuntimePlayerSkin, TheInstalledSetDrawsItsButtonsWithItsFaces) {
    Started run;
    ASSERT_TRUE(start(testkit::BinFolder() + "Player\\RTPlayer.exe", &run));
    EXPECT_EQ(6, run.state(RTPLAYER_SKIN_IMAGES));
    EXPECT_EQ(BS_OWNERDRAW, buttonKind(run.hwnd));
    std::string dir = testkit::windowsPathFromEnv("RTPLAYER_SCREENSHOTS");
    if (!dir.empty()) {
        // The window with its skinned buttons, for a person to look at.
        SetWindowPos(run.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // The pixels are taken from the screen, so the window and its buttons have to be painted
        // and on top before the copy.
        RedrawWindow(run.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::Pump(500);
        RECT rc;
        GetWindowRect(run.hwnd, &rc);
        testkit::Canvas shot(rc.right - rc.left, rc.bottom - rc.top);
        HDC screen = GetDC(nullptr);
        BitBlt(shot.dc(), 0, 0, shot.width(), shot.height(), screen, rc.left, rc.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        CreateDirectoryA(dir.c_str(), nullptr);
        shot.saveBmp(dir + "\\rtplayer-skin.bmp");
    }
}

// Builds a small disc for each case: the player in the root, the faces in the case's folder or
// nowhere. With "Player\Images" they lie two levels below the program and all 6 must be found;
// with "" the count must be 0 and the button a plain one.
TEST(RuntimePlayerSkin, FindsItsFacesWhereverADiscPutsThem) {
    const std::string set = testkit::BinFolder() + "Player\\";
    struct Case {
        const char* folder;  // where the faces lie, relative to the player; "" none
        int faces;
    } cases[] = {{"Skin", 6}, {"Player\\Skin", 6}, {"Player\\Images", 6}, {"RTPlayer", 6}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // A new folder for each case, so faces laid out for an earlier one cannot be found.
        testkit::TempDir root;
        // The set's own "Skin" is not copied along, as its faces would be found in the case
        // without any.
        for (const char* f : {"RTPlayer.exe", "Q32VIDEO.dll"})
            ASSERT_TRUE(CopyFileA((set + f).c_str(), root.file(f).c_str(), FALSE));
        if (c.folder[0]) {
            root.makeDir(c.folder);
            for (const char* face : kFaces)
                ASSERT_TRUE(CopyFileA((set + "Skin\\" + face).c_str(),
                                      root.file(std::string(c.folder) + "\\" + face).c_str(), FALSE));
        }
        // Declared after root and so destroyed before it: the player is ended before the folder
        // holding its program file is cleaned up.
        Started run;
        ASSERT_TRUE(start(root.file("RTPlayer.exe"), &run));
        EXPECT_EQ(c.faces, run.state(RTPLAYER_SKIN_IMAGES));
        EXPECT_EQ(c.faces ? BS_OWNERDRAW : BS_PUSHBUTTON, buttonKind(run.hwnd));
        // Plays with or without them.
        EXPECT_TRUE(testkit::PumpUntil([&] { return run.state(RTPLAYER_FRAME) >= 0; }, 10000));
    }
}
