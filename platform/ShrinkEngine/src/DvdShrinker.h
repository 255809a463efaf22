#pragma once
// Makes the copy of a video DVD that a shrink plan chose (ShrinkPlan.h):
// the whole DVD, or the title set of its main title alone with the video
// manager rewritten to that one title set (its commands and buttons that
// led to what the copy no longer holds do nothing then); the video
// re-quantised at the plan's ratio.  Every table that gives a sector of the
// video objects is rewritten for their new sizes, and each title set lies
// where VIDEO_TS.IFO says once the files are laid out in the usual order.
// The copy's folder holds VIDEO_TS and an empty AUDIO_TS.

#include "DvdInfo.h"
#include "ShrinkPlan.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shrinkengine {

// The video manager's IFO rewritten for a copy that keeps only one title
// set, renumbered 1, with or without the disc menus; kept receives what
// the commands may still lead to.  false when the tables cannot be followed.
bool RewriteManagerForOneTitleSet(std::vector<uint8_t>* ifo, int keptTitleSet, bool menus, struct KeptTargets* kept);

struct ShrinkResult {
    std::string folder;   // the new folder that holds VIDEO_TS
    uint64_t bytes = 0;   // what the copy takes
    bool whole = false;   // every title of the DVD was kept
    double ratio = 1.0;   // of the re-quantised video's bytes, as made
};

// How far the copy is: bytes of the source done and in all; false stops
// the copy.
using ShrinkProgress = std::function<bool(uint64_t done, uint64_t total)>;

// Makes the copy in a new folder under outputFolder; false with a message
// for the user when the plan refuses, when the copy comes out larger than
// limit, when writing fails or when progress stopped it (message "stopped"
// then); nothing of the copy is left then.
bool ShrinkDvd(DvdSource& source, const DvdInfo& info, const ShrinkPlan& plan, const std::string& outputFolder,
               uint64_t limit, ShrinkResult* result, std::string* message, const ShrinkProgress& progress = nullptr);

// The message for a plan that refuses.
std::string RefusalText(const DvdInfo& info, const ShrinkPlan& plan, uint64_t limit, double minRatio);

}  // namespace shrinkengine
