#pragma once
// Measures a video DVD from its tables and makes a copy that fits a size:
// the whole DVD when it fits, else the title set of its main title alone
// (the longest program chain), with the video manager rewritten to that
// one title set and without the disc menus that led to the others; the
// title set's own commands and menu buttons that led to those disc menus do
// nothing then.  The video itself is copied as it is: a copy that would
// need it re-encoded is refused.  The copy's folder holds VIDEO_TS and an
// empty AUDIO_TS.

#include "DvdSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shrinkengine {

struct TitleSetInfo {
    int number = 0;
    uint64_t bytes = 0;           // its IFO, BUP and VOB files
    uint32_t longestSeconds = 0;  // its longest program chain
    int titles = 0;               // titles of the disc that play from it
};

struct DvdInfo {
    uint64_t totalBytes = 0;      // every file of VIDEO_TS
    uint64_t managerIfoBytes = 0;
    std::vector<TitleSetInfo> titleSets;
    int mainTitleSet = 0;         // number of the set with the longest chain
    // Bytes of a copy that keeps only the main title set.
    uint64_t mainOnlyBytes() const;
};

// Reads the tables; false with the reason when the source holds no video
// DVD that can be read.
bool ReadDvdInfo(DvdSource& source, DvdInfo* info, std::string* error);

// The video manager's IFO rewritten for a copy that keeps only one title
// set, renumbered 1.  false when the tables cannot be followed.
bool RewriteManagerForOneTitleSet(std::vector<uint8_t>* ifo, int keptTitleSet);

struct ShrinkResult {
    std::string folder;   // the new folder that holds VIDEO_TS
    uint64_t bytes = 0;   // what the copy takes
    bool whole = false;   // the whole DVD was copied
};

// Makes the copy in a new folder under outputFolder when it fits
// limit bytes; false with a message for the user when it does not or when
// writing fails (nothing of the copy is left then).
bool ShrinkDvd(DvdSource& source, const DvdInfo& info, const std::string& outputFolder, uint64_t limit,
               ShrinkResult* result, std::string* message);

}  // namespace shrinkengine
