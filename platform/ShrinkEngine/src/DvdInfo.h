#pragma once
// What a video DVD holds, read from its tables and measured from its video
// objects: the sizes the shrinker plans with.

#include "DvdSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shrinkengine {

// A set of video objects (a menu VOB, or a title set's title VOBs): the
// sectors it takes and, of them, those of video packs.
struct VobsBytes {
    uint64_t bytes = 0;
    uint64_t video = 0;
};

struct TitleSetInfo {
    int number = 0;
    uint64_t bytes = 0;           // its IFO, BUP and VOB files
    uint64_t ifoBytes = 0;        // its IFO (the BUP is as large)
    VobsBytes menuVobs;           // VTS_nn_0.VOB
    VobsBytes titleVobs;          // VTS_nn_1.VOB and on
    uint32_t longestSeconds = 0;  // its longest program chain
    int titles = 0;               // titles of the disc that play from it
};

struct DvdInfo {
    uint64_t totalBytes = 0;      // every file of VIDEO_TS
    uint64_t managerIfoBytes = 0;
    VobsBytes managerMenuVobs;    // VIDEO_TS.VOB
    std::vector<TitleSetInfo> titleSets;
    int mainTitleSet = 0;         // number of the set with the longest chain
    const TitleSetInfo* mainSet() const;
};

// Reads the tables and measures the video objects (every sector of a small
// DVD, an even sample of a large one); false with the reason when the
// source holds no video DVD that can be read.
bool ReadDvdInfo(DvdSource& source, DvdInfo* info, std::string* error);

// The VOB files of a title set's titles (VTS_nn_1.VOB on), in order.
std::vector<const DvdFile*> TitleVobFiles(const DvdSource& source, int titleSet);
std::string TitleSetPrefix(int titleSet);

// Bytes and video-pack bytes of the files, read as one stream of packs.
VobsBytes MeasureVobs(DvdSource& source, const std::vector<const DvdFile*>& files);

// Whether a 2048-byte pack carries video, and whether it is a navigation
// pack (pack header, system header, then the presentation control packet).
bool IsVideoPack(const uint8_t* pack);
bool IsNavPack(const uint8_t* pack);

}  // namespace shrinkengine
