#include "PlayerRun.h"

#include <testkit/Canvas.h>
#include <testkit/EnvPath.h>

bool PlayerRun::start(const std::string& folder) {
    m_message = RegisterWindowMessageA(RTPLAYER_STATE_MESSAGE);
    if (!testkit::Start(testkit::BinFolder() + "\\RTPlayer.exe", "\"" + folder + "\"", &m_process)) return false;
    m_hwnd = testkit::WaitForWindow(m_process.pid, RTPLAYER_WINDOW_CLASS, 20000);
    return m_hwnd != nullptr;
}

PlayerRun::~PlayerRun() {
    if (m_process.handle && WaitForSingleObject(m_process.handle, 0) == WAIT_TIMEOUT) {
        if (m_hwnd) PostMessageA(m_hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        if (m_process.Wait(5000) < 0) TerminateProcess(m_process.handle, 1);
    }
}

LRESULT PlayerRun::state(RtPlayerField field) const {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutA(m_hwnd, m_message, (WPARAM)field, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -2;
    return (LRESULT)answer;
}

void PlayerRun::press(UINT vk) const { PostMessageA(m_hwnd, WM_KEYDOWN, vk, 0); }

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
    HDC screen = GetDC(nullptr);
    BitBlt(into->dc(), 0, 0, into->width(), into->height(), screen, x, y, SRCCOPY);
    ReleaseDC(nullptr, screen);
}

}  // namespace

std::vector<uint32_t> PlayerRun::picture(int* width, int* height) const {
    LRESULT origin = state(RTPLAYER_VIDEO_ORIGIN), size = state(RTPLAYER_VIDEO_SIZE);
    POINT at = {(short)LOWORD(origin), (short)HIWORD(origin)};
    ClientToScreen(m_hwnd, &at);
    *width = LOWORD(size);
    *height = HIWORD(size);
    // Other test programs share the display: the player is brought above
    // them and repaints before the screen is read.
    SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    testkit::Pump(300);
    testkit::Canvas shot(*width, *height);
    grab(&shot, at.x, at.y);
    std::vector<uint32_t> pixels((size_t)*width * *height);
    for (int y = 0; y < *height; ++y)
        for (int x = 0; x < *width; ++x) pixels[(size_t)y * *width + x] = shot.pixel(x, y);
    return pixels;
}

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
    m_hwnd = nullptr;
    return code;
}
