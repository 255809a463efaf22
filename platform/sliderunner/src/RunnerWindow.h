#pragma once
// The runner's window: plays the disc's slide show from its start to its
// end, each frame drawn by the slide renderer at the size it is shown, its
// sound through the video library; a slide whose file cannot be shown is
// named for its time.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <playerframe/PlayerFrame.h>

#include "DiscSettings.h"
#include "RunnerLibraries.h"
#include "SoundPlan.h"

namespace sliderunner {

class RunnerWindow : public playerframe::PlayerFrame {
public:
    ~RunnerWindow() override;
    // root: the disc's root folder, with its trailing backslash.
    bool create(const std::string& root, int show);
    bool key(UINT vk) override;

private:
    LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paint() override;
    void tick() override;
    LRESULT state(WPARAM field) override;
    void closing() override;
    void open();
    void draw(double seconds, int slide);
    void seek(double seconds);
    void togglePause();
    void slideStep(int step);
    double clock() const;
    int slideAt(double seconds) const;
    RECT showRect() const;
    LRESULT capture();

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
    std::string m_soundProblem;
    unsigned m_shown = 0;
    HANDLE m_capture = nullptr;    // the memory of the last capture
};

}  // namespace sliderunner
