#pragma once
// Multiplexing one audio title into video object units: LPCM packets, the
// still video and a navigation pack heading each unit.

#include <dvdvideo/DvdFolder.h>

#include "VobFiles.h"

namespace dvdvideo {

struct VobuEntry {
    uint32_t sector = 0;  // from the start of the set of video objects
    uint64_t start = 0;   // presentation time from the title's start, 90 kHz
};
struct CellEntry {
    uint32_t firstSector = 0, lastVobuStart = 0, lastSector = 0;
    uint64_t ticks = 0;   // playing time
};
struct TitleLayout {
    std::vector<VobuEntry> vobus;
    std::vector<CellEntry> cells;
    uint64_t ticks = 0;
};

// Appends the title's units to files; done counts audio bytes across titles
// for progress.
HRESULT WriteTitleVobs(VobFiles& files, const TitleInput& title, const TvFormat& format,
                       const mpegcodec::StillEncoder& still, const BuildProgress& progress, uint64_t* done,
                       uint64_t total, TitleLayout* layout);

// Fills the search information of a cell's navigation packs once all its
// units are written.
HRESULT PatchSearchInfo(VobFiles& files, const std::vector<VobuEntry>& vobus, size_t first, size_t count);

}  // namespace dvdvideo
