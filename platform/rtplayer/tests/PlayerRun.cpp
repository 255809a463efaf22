/*
 * Runs the player as a separate process and watches it from outside. start() has to succeed first,
 * since it sets the message number, process and window that the other methods use. Keys are posted
 * and take effect later, so a test follows press() with waitFor(), which polls state() until the
 * player reports the change. pictureOnScreen() asks the player where its video lies, then judges
 * the pixels on the display itself. The destructor ends a player that is still running.
 */
#include "PlayerRun.h"

#include <cstdio>
#include <memory>

#include <testkit/Canvas.h>
#include <testkit/EnvPath.h>

bool PlayerRun::start(const std::string& folder) {
    // The same string gives the same number in each process that registers it, so no fixed message
    // id has to be shared.
    m_message = RegisterWindowMessageA(RTPLAYER_STATE_MESSAGE);
    // The quotes keep a folder with spaces in one argument; the player reads only argv[1].
    if (!testkit::Start(testkit::BinFolder() + "\\RTPlayer.exe", "\"" + folder + "\"", &m_process)) return false;
    m_hwnd = testkit::WaitForWindow(m_process.pid, RTPLAYER_WINDOW_CLASS, 20000);
    if (!m_hwnd) return false;
    // In the screen's bottom right corner: the other test programs' windows
    // mostly open at its top left or in its middle.
    RECT r;
    GetWindowRect(m_hwnd, &r);
    // Screen size less window size: on a screen 1920 wide, a window 720 wide goes to x = 1200.
    SetWindowPos(m_hwnd, nullptr, GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left),
                 GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

PlayerRun::~PlayerRun() {
    // A wait of 0 ms times out only while the process still runs, so a player that has ended gets
    // neither key nor kill. After a close() that timed out m_hwnd is null: no second Esc is
    // posted, and the kill follows 5 s later.
    if (m_process.handle && WaitForSingleObject(m_process.handle, 0) == WAIT_TIMEOUT) {
        if (m_hwnd) PostMessageA(m_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        if (m_process.Wait(5000) < 0) TerminateProcess(m_process.handle, 1);
    }
}

// Gives -2 when no answer comes within 5 s. That is below any real value, so an atLeast wait for 0
// or more goes on polling.
LRESULT PlayerRun::state(RtPlayerField field) const {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(m_hwnd, m_message, (WPARAM)field, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -2;
    return (LRESULT)answer;
}

void PlayerRun::press(UINT vk) const { PostMessageA(m_hwnd, WM_KEYDOWN, vk, 0); }

// One state() call can itself block for up to 5 s, so the wait may outlast ms.
bool PlayerRun::waitFor(RtPlayerField field, LRESULT value, DWORD ms, bool atLeast) const {
    return testkit::PumpUntil(
        [&] {
            LRESULT v = state(field);
            return atLeast ? v >= value : v == value;
        },
        ms);
}

std::string PlayerRun::notice() const {
    char text[1024] = "";
    GetDlgItemTextA(m_hwnd, RTPLAYER_NOTICE_ID, text, sizeof text);
    return text;
}

namespace {

// What the screen shows at a rectangle of it.
void grab(testkit::Canvas* into, int x, int y) {
    // The DC of the whole screen, not of the player's window, so that windows lying over the
    // player are copied too.
    HDC screen = GetDC(nullptr);
    BitBlt(into->dc(), 0, 0, into->width(), into->height(), screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

std::string describeWindow(HWND hwnd) {
    char cls[64] = "", text[64] = "", line[256];
    DWORD pid = 0;
    GetClassNameA(hwnd, cls, sizeof cls);
    GetWindowTextA(hwnd, text, sizeof text);
    GetWindowThreadProcessId(hwnd, &pid);
    RECT r = {};
    GetWindowRect(hwnd, &r);
    snprintf(line, sizeof line, "%p %s \"%s\" pid %lu (%ld,%ld)-(%ld,%ld)", (void*)hwnd, cls, text, pid, r.left, r.top,
             r.right, r.bottom);
    return line;
}

struct Overlapping {
    HWND player;
    RECT rect;
    std::string text;
};

// EnumWindows goes from the top of the z-order down, and the text keeps that order. Rectangles
// that merely share an edge do not intersect and are left out.
BOOL CALLBACK collectOverlapping(HWND hwnd, LPARAM lParam) {
    Overlapping* o = (Overlapping*)lParam;
    RECT r, common;
    if (hwnd != o->player && GetWindowRect(hwnd, &r) && IntersectRect(&common, &r, &o->rect))
        o->text += std::string("\n  ") + (IsWindowVisible(hwnd) ? "" : "(hidden) ") + ((GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) ? "(topmost) " : "") + describeWindow(hwnd);
    return TRUE;
}

}  // namespace

bool PlayerRun::pictureOnScreen(const std::function<bool(const Picture&)>& shows, DWORD ms, const char* name,
                                Picture* last, std::string* why) const {
    DWORD start = GetTickCount();
    int reads = 0;
    bool shown = false;
    POINT at = {};
    std::unique_ptr<testkit::Canvas> shot;
    // The time is checked between rounds only: with ms = 0 there is still one round of up to six
    // reads.
    for (int round = 0; !shown && (round == 0 || GetTickCount() - start < ms); ++round) {
        // The player is brought above every window of the display.  Wine
        // raises a top-level window on the X server only when its z-order
        // changes: a window that another program showed later lies above
        // the player there while the player stays first in Wine's z-order
        // (and under WindowFromPoint), so the player goes to the bottom and
        // comes back to the top.
        SetWindowPos(m_hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // HWND_BOTTOM also took away the topmost state, so this is a real change of z-order in
        // each round.
        SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        // It paints what the raise bared in its own time; the screen is read
        // as it does, before other programs show new windows over it again.
        for (int look = 0; look < 6 && !shown; ++look) {
            testkit::Pump(100);
            LRESULT origin = state(RTPLAYER_VIDEO_ORIGIN), size = state(RTPLAYER_VIDEO_SIZE);
            at = {(short)LOWORD(origin), (short)HIWORD(origin)};
            ClientToScreen(m_hwnd, &at);
            // A negative origin, such as the -2 of an unanswered message, makes the picture empty.
            last->width = origin < 0 ? 0 : LOWORD(size);
            last->height = origin < 0 ? 0 : HIWORD(size);
            // At least 1x1 even for an empty picture, so pixels has an element and the mean below
            // never divides by zero.
            shot.reset(new testkit::Canvas(last->width > 0 ? last->width : 1, last->height > 0 ? last->height : 1));
            grab(shot.get(), at.x, at.y);
            last->pixels.resize((size_t)shot->width() * shot->height());
            for (int y = 0; y < shot->height(); ++y)
                for (int x = 0; x < shot->width(); ++x) last->pixels[(size_t)y * shot->width() + x] = shot->pixel(x, y);
            ++reads;
            // shows() gets only pictures with a size, so it may divide by width and height.
            shown = last->width > 0 && last->height > 0 && shows(*last);
        }
    }
    if (!shown && why) {
        // What lay there, for the failure's message.
        double sum[3] = {};
        // Shifts of 16, 8 and 0 take out red, green and blue: 0x336699 adds 51, 102 and 153.
        for (uint32_t p : last->pixels)
            for (int c = 0; c < 3; ++c) sum[c] += p >> (16 - 8 * c) & 255;
        double n = (double)last->pixels.size();
        char line[256];
        snprintf(line, sizeof line, "%d reads in %lu ms; the last: %dx%d at (%ld,%ld), mean colour %.0f,%.0f,%.0f", reads,
                 GetTickCount() - start, last->width, last->height, at.x, at.y, sum[0] / n, sum[1] / n, sum[2] / n);
        *why = line;
        SYSTEMTIME st; GetSystemTime(&st);
        snprintf(line, sizeof line, " at %02d:%02d:%02d.%03d", st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
        *why += line;
        snprintf(line, sizeof line, "\nthe player: frame %ld, paused %ld, notice %ld \"%s\"", (long)state(RTPLAYER_FRAME),
                 (long)state(RTPLAYER_PAUSED), (long)state(RTPLAYER_NOTICE), notice().c_str());
        *why += line;
        const int w = last->width, h = last->height;
        // The right and bottom edges are excluded, hence the -1: 640x480 at (100,50) is probed up
        // to (739,529), with its centre at (420,290).
        const POINT probes[] = {
            {at.x, at.y}, {at.x + w - 1, at.y}, {at.x, at.y + h - 1}, {at.x + w - 1, at.y + h - 1}, {at.x + w / 2, at.y + h / 2}};
        for (const POINT& p : probes) {
            snprintf(line, sizeof line, "\nWindowFromPoint(%ld,%ld): ", p.x, p.y);
            *why += line + describeWindow(WindowFromPoint(p));
        }
        Overlapping others = {m_hwnd, {at.x, at.y, at.x + w, at.y + h}, ""};
        EnumWindows(collectOverlapping, (LPARAM)&others);
        *why += "\nthe other visible windows there, in Wine's z-order:" + others.text;
        std::string dir = testkit::windowsPathFromEnv("RTPLAYER_SCREENSHOTS");
        if (!dir.empty() && name) {
            // Fails harmlessly when the folder is already there, so the result is not looked at.
            CreateDirectoryA(dir.c_str(), nullptr);
            std::string file = dir + "\\" + name + ".bmp";
            if (shot->saveBmp(file)) *why += "\nthe last read: " + file;
        }
    }
    return shown;
}

// Copies the window with its frame as the screen has it, without raising it first: whatever covers
// it is in the image.
void PlayerRun::screenshot(const char* name) const {
    std::string dir = testkit::windowsPathFromEnv("RTPLAYER_SCREENSHOTS");
    if (dir.empty()) return;
    CreateDirectoryA(dir.c_str(), nullptr);
    RECT rc;
    GetWindowRect(m_hwnd, &rc);
    testkit::Canvas shot(rc.right - rc.left, rc.bottom - rc.top);
    grab(&shot, rc.left, rc.top);
    shot.saveBmp(dir + "\\" + name + ".bmp");
}

int PlayerRun::close() {
    press(VK_ESCAPE);
    int code = m_process.Wait(10000);
    // Cleared even when the wait timed out, so the destructor posts nothing more to this window.
    m_hwnd = nullptr;
    return code;
}
