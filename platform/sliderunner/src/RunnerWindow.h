#pragma once
// The runner's window: plays the disc's slide show from its start to its
// end, each frame drawn by the slide renderer at the size it is shown, its
// sound through the video library; a slide whose file cannot be shown is
// named for its time.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "DiscSettings.h"
#include "RunnerLibraries.h"
#include "SoundPlan.h"

namespace sliderunner {

class RunnerWindow {
public:
    ~RunnerWindow();
    // root: the disc's root folder, with its trailing backslash.
    bool create(const std::string& root, int show);
    HWND hwnd() const { return m_hwnd; }
    // Keys of the runner, whichever of its windows has the focus.
    bool key(UINT vk);

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
    void open();
    void layout();
    void paint();
    void tick();
    void draw(double seconds, int slide);
    void seek(double seconds);
    void togglePause();
    void slideStep(int step);
    double clock() const;
    int slideAt(double seconds) const;
    void setNotice(int kind, const std::string& text);
    LRESULT state(WPARAM field);
    RECT pictureRect() const;

    HWND m_hwnd = nullptr, m_notice = nullptr;
    std::string m_root;
    DiscSettings m_settings;
    RunnerLibraries m_libs;
    bool m_libsLoaded = false;
    HSNVSLIDE m_show = nullptr;
    std::unique_ptr<SoundPlan> m_sound;
    std::vector<double> m_starts;  // each slide's start, then the show's end (seconds)
    std::vector<int> m_kinds;      // each slide's item kind
    std::vector<double> m_transitions;
    // The clock: the show's position at m_startTick, held when paused.
    double m_startAt = 0;
    DWORD m_startTick = 0;
    bool m_paused = false, m_finished = false;
    double m_drawnAt = -1;         // the show's time of the picture shown
    int m_failedSlide = -1;        // the slide named as not shown
    std::vector<BYTE> m_picture;   // the DIB shown
    int m_noticeKind = 0;
    int m_soundNotice = 0;         // a sound problem, said once the slide's own notice is gone
    std::string m_soundProblem;
    unsigned m_shown = 0;
    UINT m_stateMessage = 0;
};

}  // namespace sliderunner
