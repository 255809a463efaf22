#pragma once
// The show's sound as the runner plays it: its sound sections (their files
// one after the other from the section's start to the show's end), each
// slide's narration and each video clip's own sound (for the slide's
// time), every file through the video library's preview player, started
// where the show's clock stands.

#include <memory>
#include <string>
#include <vector>

#include "RunnerLibraries.h"

namespace sliderunner {

class SoundPlan {
public:
    explicit SoundPlan(RunnerLibraries& libs) : m_libs(libs) {}
    ~SoundPlan();
    SoundPlan(const SoundPlan&) = delete;
    SoundPlan& operator=(const SoundPlan&) = delete;

    // Lays out the sound of a show whose slides begin at `starts` (seconds,
    // one more entry: the show's end). Files that cannot be played are
    // left out; `problem` names the first of them (a clip without sound is
    // none).
    void prepare(const std::string& showPath, const std::vector<double>& starts, std::string* problem);
    // Plays what sounds at `seconds` from the files' right places; files
    // that no longer sound stop.
    void update(double seconds);
    // Stops every file (pause, a jump); the next update starts them again.
    void stop();
    // Files playing now.
    int playing() const;

private:
    struct File {
        std::unique_ptr<MEDIA_FILE_INFO> info;
        double length = 0;  // seconds
    };
    struct Source {
        double start = 0, limit = 0;  // seconds of the show
        std::vector<File> files;
        int current = -1;             // the file playing, -1: none
        int refused = -1;             // a file the player would not start, not tried again
    };
    void end(Source& s);

    RunnerLibraries& m_libs;
    std::vector<Source> m_sources;
};

}  // namespace sliderunner
