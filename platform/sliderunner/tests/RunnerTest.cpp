// The slide-show runner on a PC picture disc's folder (made read-only by
// run_tests.sh, in a Wine prefix of its own): the show from its first
// picture to its end, the missing file named, keys, what the disc's
// settings say, and a disc without its libraries.

#include <gtest/gtest.h>

#include <SnvSlide.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <sliderunner/DiscPaths.h>
#include <sliderunner/RunnerState.h>
#include <testkit/Canvas.h>
#include <testkit/EnvPath.h>
#include <testkit/ProgramRun.h>
#include <testkit/TempDir.h>

namespace {

std::string disc() { return testkit::windowsPathFromEnv("SLIDERUNNER_DISC"); }

// The runner started from a disc's root.
class RunnerRun {
public:
    bool start(const std::string& root) {
        m_message = RegisterWindowMessageA(SLIDERUNNER_STATE_MESSAGE);
        if (!testkit::Start(root + "\\sliderunner.exe", "", &m_process)) return false;
        m_hwnd = testkit::WaitForWindow(m_process.pid, SLIDERUNNER_WINDOW_CLASS, 20000);
        return m_hwnd != nullptr;
    }
    ~RunnerRun() {
        if (m_process.handle && WaitForSingleObject(m_process.handle, 0) == WAIT_TIMEOUT) {
            if (m_hwnd) PostMessageA(m_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
            if (m_process.Wait(5000) < 0) TerminateProcess(m_process.handle, 1);
        }
    }
    HWND hwnd() const { return m_hwnd; }
    LRESULT state(SlideRunnerField field) const {
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(m_hwnd, m_message, (WPARAM)field, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -2;
        return (LRESULT)answer;
    }
    void press(UINT vk) const { PostMessageA(m_hwnd, WM_KEYDOWN, vk, 0); }
    bool waitFor(SlideRunnerField field, LRESULT value, DWORD ms) const {
        return testkit::PumpUntil([&] { return state(field) == value; }, ms);
    }
    std::string notice() const {
        char text[1024] = "";
        GetDlgItemTextA(m_hwnd, SLIDERUNNER_NOTICE_ID, text, sizeof text);
        return text;
    }
    std::string caption() const {
        char text[256] = "";
        GetWindowTextA(m_hwnd, text, sizeof text);
        return text;
    }
    // The show's picture as the runner's window holds it (0xRRGGBB, rows
    // from the top), painted just before.
    std::vector<uint32_t> picture(int* width, int* height) const {
        std::vector<uint32_t> pixels;
        *width = *height = 0;
        if (state(SLIDERUNNER_CAPTURE) != 1) return pixels;
        const std::string name = SLIDERUNNER_CAPTURE_MAPPING + std::to_string(m_process.pid);
        HANDLE map = OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str());
        if (!map) return pixels;
        if (const DWORD* view = (const DWORD*)MapViewOfFile(map, FILE_MAP_READ, 0, 0, 0)) {
            *width = (int)view[0];
            *height = (int)view[1];
            pixels.assign(view + 2, view + 2 + (size_t)*width * *height);
            UnmapViewOfFile(view);
        }
        CloseHandle(map);
        return pixels;
    }
    // With SLIDERUNNER_SCREENSHOTS set, the window as <name>.bmp there.
    void screenshot(const char* name) const {
        std::string dir = testkit::windowsPathFromEnv("SLIDERUNNER_SCREENSHOTS");
        if (dir.empty()) return;
        CreateDirectoryA(dir.c_str(), nullptr);
        SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        testkit::Pump(300);
        RECT rc;
        GetWindowRect(m_hwnd, &rc);
        testkit::Canvas shot(rc.right - rc.left, rc.bottom - rc.top);
        HDC screen = GetDC(nullptr);
        BitBlt(shot.dc(), 0, 0, shot.width(), shot.height(), screen, rc.left, rc.top, SRCCOPY);
        ReleaseDC(nullptr, screen);
        shot.saveBmp(dir + "\\" + name + ".bmp");
    }
    // Closes it with Esc; its exit code (-1: it did not end).
    int close() {
        press(VK_ESCAPE);
        int code = m_process.Wait(10000);
        m_hwnd = nullptr;
        return code;
    }

private:
    testkit::Process m_process;
    HWND m_hwnd = nullptr;
    UINT m_message = 0;
};

// PSNR of two pictures of one size.
double psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    double se = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        for (int c = 0; c < 3; ++c) {
            double d = (double)(a[i] >> 8 * c & 255) - (double)(b[i] >> 8 * c & 255);
            se += d * d;
        }
    double mse = se / ((double)a.size() * 3);
    return mse == 0 ? 99 : 10 * log10(255.0 * 255.0 / mse);
}

// The slide renderer's drawing of the disc's show at a time and size, as
// 0xRRGGBB rows from the top.
std::vector<uint32_t> rendered(const std::string& root, double seconds, int w, int h) {
    std::vector<uint32_t> pixels;
    HSNVSLIDE show = snvOpenDocument((root + "\\" SLIDERUNNER_SHOW).c_str(), w, h, 0);
    if (!show) return pixels;
    if (BITMAPINFOHEADER* dib = snvGetFrameAt(show, seconds, w, h)) {
        const uint8_t* bits = (const uint8_t*)dib + dib->biSize;
        const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
        pixels.resize((size_t)w * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = bits + stride * (h - 1 - y) + 3 * x;
                pixels[(size_t)y * w + x] = (uint32_t)p[2] << 16 | p[1] << 8 | p[0];
            }
    }
    snvEndRenderer(show);
    return pixels;
}

// The shown picture against a reference of its size.
double shownAgainst(const RunnerRun& run, const std::function<std::vector<uint32_t>(int, int)>& reference) {
    int w = 0, h = 0;
    std::vector<uint32_t> shown = run.picture(&w, &h);
    std::vector<uint32_t> ref = reference(w, h);
    return !shown.empty() && ref.size() == shown.size() ? psnr(shown, ref) : 0;
}

// The shown picture against the renderer's at the runner's position
// (paused).
double shownAgainstRenderer(const RunnerRun& run, const std::string& root) {
    return shownAgainst(run, [&](int w, int h) {
        return rendered(root, run.state(SLIDERUNNER_POSITION) / 1000.0, w, h);
    });
}

// A writable copy of the disc (the libraries, the runner, the show's
// media), with its settings replaced.
void copyTree(const std::string& from, const std::string& to) {
    CreateDirectoryA(to.c_str(), nullptr);
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            copyTree(from + "\\" + name, to + "\\" + name);
        } else {
            CopyFileA((from + "\\" + name).c_str(), (to + "\\" + name).c_str(), FALSE);
            SetFileAttributesA((to + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
        }
    } while (FindNextFileA(find, &fd));
    FindClose(find);
}

}  // namespace

TEST(SlideRunner, PlaysTheDiscsShowFromItsFirstPictureToItsEnd) {
    ASSERT_FALSE(disc().empty()) << "SLIDERUNNER_DISC is not set";
    RunnerRun run;
    const DWORD started = GetTickCount();
    ASSERT_TRUE(run.start(disc()));
    EXPECT_EQ("Talix PhotoAlbum 3.0", run.caption());
    EXPECT_EQ(5, run.state(SLIDERUNNER_SLIDES));
    EXPECT_EQ(6000, run.state(SLIDERUNNER_LENGTH));
    EXPECT_EQ(SLIDERUNNER_NOTICE_NONE, run.state(SLIDERUNNER_NOTICE)) << run.notice();

    // The first picture, held, against the slide renderer's drawing.
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 1, 5000));
    ASSERT_EQ(1, run.state(SLIDERUNNER_SLIDE));
    EXPECT_GE(shownAgainstRenderer(run, disc()), 30.0);
    run.screenshot("sliderunner-first");
    const LRESULT held = run.state(SLIDERUNNER_POSITION);
    testkit::Pump(400);
    EXPECT_EQ(held, run.state(SLIDERUNNER_POSITION));
    EXPECT_EQ(0, run.state(SLIDERUNNER_SOUNDS)) << "paused, nothing sounds";
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 0, 5000));

    // On by the slides' times: the second slide not before its start.
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 2, 10000));
    EXPECT_GE(GetTickCount() - started, 1400u);
    // The clip, with the sound section and its own sound.
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 3, 10000));
    EXPECT_TRUE(testkit::PumpUntil([&] { return run.state(SLIDERUNNER_SOUNDS) == 2; }, 3000))
        << run.state(SLIDERUNNER_SOUNDS) << " sounds";
    // The missing photo, named for its time.
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 4, 10000));
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_NOTICE, SLIDERUNNER_NOTICE_CANNOT_SHOW, 3000));
    EXPECT_NE(std::string::npos, run.notice().find("lost.jpg")) << run.notice();
    run.screenshot("sliderunner-missing");
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 5, 10000));
    EXPECT_TRUE(run.waitFor(SLIDERUNNER_NOTICE, SLIDERUNNER_NOTICE_NONE, 3000)) << run.notice();
    // The end of the show: its last picture stays, the sound stops.
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_FINISHED, 1, 15000));
    EXPECT_EQ(6000, run.state(SLIDERUNNER_POSITION));
    EXPECT_EQ(0, run.state(SLIDERUNNER_SOUNDS));
    EXPECT_GE(GetTickCount() - started, 5800u);
    EXPECT_GE(run.state(SLIDERUNNER_SHOWN), 5);
    run.screenshot("sliderunner-end");
    EXPECT_EQ(0, run.close());
}

TEST(SlideRunner, KeysMoveBySlidesAndAHeldClipShowsItsFrame) {
    RunnerRun run;
    ASSERT_TRUE(run.start(disc()));
    run.press(VK_RIGHT);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 2, 5000));
    run.press(VK_RIGHT);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 3, 5000));
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 1, 5000));
    // Held in the clip (cross-fades and clips are drawn by the renderer
    // too): the screen shows the renderer's frame of that moment.
    EXPECT_GE(shownAgainstRenderer(run, disc()), 30.0);
    run.screenshot("sliderunner-clip");
    run.press(VK_LEFT);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 2, 5000));
    EXPECT_EQ(1500, run.state(SLIDERUNNER_POSITION)) << "held at the slide's start, in its cross-fade";
    EXPECT_EQ(1, run.state(SLIDERUNNER_PAUSED));
    EXPECT_GE(shownAgainstRenderer(run, disc()), 30.0);
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 0, 5000));
    for (int i = 0; i < 4; ++i) run.press(VK_RIGHT);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_FINISHED, 1, 5000));
    EXPECT_EQ(0, run.close());
}

TEST(SlideRunner, ClipsStandAndTheShowIsSilentWhereTheDiscsSettingsSaySo) {
    testkit::TempDir temp;
    const std::string copy = temp.file("disc");
    copyTree(disc(), copy);
    temp.writeFile("disc\\" SLIDERUNNER_SETTINGS_FILE, "[VIODRIVER]\r\nTalixVideoPlay=1\r\nTalixAudioPlay=1\r\n");
    RunnerRun run;
    ASSERT_TRUE(run.start(copy));
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 3, 10000));
    // Held twice, a moment apart, in the clip: both times its first
    // picture, the renderer's at the slide's start; nothing sounds.
    auto first = [&](int w, int h) { return rendered(copy, 2.5, w, h); };
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 1, 5000));
    EXPECT_GE(shownAgainst(run, first), 30.0);
    const LRESULT held = run.state(SLIDERUNNER_POSITION);
    run.press(VK_SPACE);
    testkit::Pump(300);
    EXPECT_EQ(0, run.state(SLIDERUNNER_SOUNDS));
    run.press(VK_SPACE);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_PAUSED, 1, 5000));
    ASSERT_EQ(3, run.state(SLIDERUNNER_SLIDE));
    EXPECT_GT(run.state(SLIDERUNNER_POSITION), held + 200) << "held later in the clip";
    EXPECT_GE(shownAgainst(run, first), 30.0);
    EXPECT_EQ(0, run.close());
}

TEST(SlideRunner, AMissingClipIsNamedForItsTimeAndTheShowGoesOn) {
    testkit::TempDir temp;
    const std::string copy = temp.file("disc");
    copyTree(disc(), copy);
    ASSERT_TRUE(DeleteFileA((copy + "\\Media\\clip.mpg").c_str()));
    RunnerRun run;
    ASSERT_TRUE(run.start(copy));
    EXPECT_EQ(6000, run.state(SLIDERUNNER_LENGTH)) << "the clip keeps its time";
    run.press(VK_RIGHT);
    run.press(VK_RIGHT);
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 3, 5000));
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_NOTICE, SLIDERUNNER_NOTICE_CANNOT_SHOW, 3000));
    EXPECT_NE(std::string::npos, run.notice().find("clip.mpg")) << run.notice();
    ASSERT_TRUE(run.waitFor(SLIDERUNNER_SLIDE, 5, 10000));
    EXPECT_TRUE(run.waitFor(SLIDERUNNER_NOTICE, SLIDERUNNER_NOTICE_NONE, 3000)) << run.notice();
    EXPECT_EQ(0, run.close());
}

TEST(SlideRunner, ADiscWithoutItsLibrariesOrShowSaysWhatIsMissing) {
    testkit::TempDir temp;
    struct Case {
        const char* leftOut;   // the file the copy of the disc lacks
        const char* named;     // what the runner's notice names
    } cases[] = {
        {SLIDERUNNER_RUNTIME_FOLDER "\\" SLIDERUNNER_VIDEO_LIBRARY, SLIDERUNNER_VIDEO_LIBRARY},
        {SLIDERUNNER_RUNTIME_FOLDER "\\" SLIDERUNNER_SLIDE_LIBRARY, SLIDERUNNER_SLIDE_LIBRARY},
        {SLIDERUNNER_SHOW, "AutoSlideShow.sls"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leftOut);
        const std::string copy = temp.file("disc" + std::to_string(++n));
        copyTree(disc(), copy);
        ASSERT_TRUE(DeleteFileA((copy + "\\" + c.leftOut).c_str()));
        RunnerRun run;
        ASSERT_TRUE(run.start(copy));
        ASSERT_TRUE(run.waitFor(SLIDERUNNER_NOTICE, SLIDERUNNER_NOTICE_NO_SHOW, 5000));
        EXPECT_NE(std::string::npos, run.notice().find(c.named)) << run.notice();
        EXPECT_EQ(1, run.state(SLIDERUNNER_FINISHED));
        if (n == 1) run.screenshot("sliderunner-no-libraries");
        EXPECT_EQ(0, run.close());
    }
}
