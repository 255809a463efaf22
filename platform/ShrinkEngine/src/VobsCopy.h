#pragma once
// Writes a set of video objects of the copy: the sectors of the source's
// VOB files, as they are or with their video re-quantised, into the copy's
// files (one file, or parts of at most 1 GiB for a title set's titles).
// Re-quantised, the packs that carried video shrink or go, so every sector
// moves: the map gives where each source sector (or, for a pack that went,
// the pack after it) lies in the copy, and each navigation pack is
// rewritten for the new sectors.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DvdSource.h"

namespace shrinkengine {

class Requantiser;

// Source sector -> copy sector, one entry more than the source has sectors
// (the last: the copy's sector count).  Empty: sectors stay where they are.
struct SectorMap {
    std::vector<uint32_t> to;
    bool moves() const { return !to.empty(); }
    uint32_t start(uint32_t sector) const
    {
        return to.empty() ? sector : to[sector < to.size() ? sector : to.size() - 1];
    }
    // The last sector of a run that ended at sector on the source.
    uint32_t end(uint32_t sector) const
    {
        if (to.empty())
            return sector;
        const uint32_t next = start(sector + 1);
        return next ? next - 1 : 0;
    }
};

struct VobsJob {
    std::vector<const DvdFile*> files;  // the source's, in order
    std::string folder;                 // the copy's VIDEO_TS
    std::string prefix;                 // "VTS_01_" or "VIDEO_TS"
    bool titles = false;                // parts VTS_nn_1.VOB on; else prefix + "0.VOB" (or ".VOB")
    Requantiser* requantiser = nullptr; // null: the sectors are copied
    // Applied to the copy's sectors before they are written (whole sectors).
    std::function<void(uint8_t* sectors, size_t bytes)> edit;
    // Asked between units: false stops the copy.
    std::function<bool(uint64_t sourceBytesDone)> progress;
};

struct VobsResult {
    uint64_t sectors = 0;       // the copy's
    uint64_t videoIn = 0, videoOut = 0;  // bytes of the video stream
    SectorMap map;
};

// false with the reason in *why.
bool CopyVobs(DvdSource& source, const VobsJob& job, VobsResult* result, std::string* why);

}  // namespace shrinkengine
