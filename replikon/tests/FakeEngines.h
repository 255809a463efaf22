#pragma once
// Recording stand-ins for the copy and shrink engines, put in place of the
// real ones for one test: every block the road hands over is kept as the
// engine received it, and the answers are the test's.

#include "ReplikonEngines.h"

#include <functional>
#include <string>
#include <vector>

namespace replikon_test {

class FakeEngines {
public:
    FakeEngines();
    ~FakeEngines();

    // What the engines received, in order ("run", "burn", "analyse",
    // "shrink"), and each block's bytes as handed over.
    std::vector<std::string> calls;
    std::string copyJob;      // the last COPY_JOB (run or burn)
    std::string analysis;     // the last SHRINK_ANALYSIS
    std::string shrinkJob;    // the last SHRINK_JOB as received
    int burnDvdRam = -1;
    // Whether the disc-status refresh was on during the last run or burn.
    bool refreshDuringCopy = false;

    // Answers of the analysis and the shrink.
    int analyseResult = -1;
    DWORD analyseFlags = 0;
    ULONGLONG videoSize = 0;
    int shrinkResult = 0;
    // The shrink's result folder (made, with a VIDEO_TS inside, when set).
    std::string resultFolder;
    float writeUnit = 1385.0f;
    // Called during a run or a burn (e.g. to look at the windows).
    std::function<void()> duringCopy;

    static FakeEngines* current;

private:
    ReplikonEngines m_saved;
};

}  // namespace replikon_test
