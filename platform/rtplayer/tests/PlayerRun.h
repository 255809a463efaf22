#pragma once
// The runtime player started from a test: its window, its state, its keys
// and what it shows on the screen.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <rtplayer/PlayerState.h>
#include <testkit/ProgramRun.h>

class PlayerRun {
public:
    // Starts RTPlayer.exe on a DVD folder; false when no window appears.
    bool start(const std::string& folder);
    ~PlayerRun();
    HWND hwnd() const { return m_hwnd; }
    LRESULT state(RtPlayerField field) const;
    void press(UINT vk) const;
    // Waits until the field has the value (or, with atLeast, reaches it).
    bool waitFor(RtPlayerField field, LRESULT value, DWORD ms, bool atLeast = false) const;
    std::string notice() const;

    // The picture shown, as the screen shows it (0xRRGGBB, rows from the top).
    struct Picture {
        std::vector<uint32_t> pixels;
        int width = 0, height = 0;
    };
    // Reads the picture from the screen until shows() takes it or ms have
    // passed: other test programs share the display, and a window of theirs
    // may lie over the player's for a while.  False then, with the last
    // picture read in *last, what lay there in *why and, with
    // RTPLAYER_SCREENSHOTS set, the picture as <name>.bmp there.
    bool pictureOnScreen(const std::function<bool(const Picture&)>& shows, DWORD ms, const char* name, Picture* last,
                         std::string* why) const;
    // With RTPLAYER_SCREENSHOTS set, the window as <name>.bmp there.
    void screenshot(const char* name) const;
    // Closes it with Esc; its exit code (-1: it did not end).
    int close();

private:
    testkit::Process m_process;
    HWND m_hwnd = nullptr;
    UINT m_message = 0;
};
