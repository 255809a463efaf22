#pragma once
// Playback control of a disc: the lists a player follows (play lists,
// selection lists, end lists), their list numbers, and the PSD and LOT
// files that hold them.

#include <vcdvideo/VcdProject.h>

#include <cstdint>
#include <vector>

namespace vcdvideo {

// What the playback control needs of the planned disc.
struct PlaybackInput {
    DiscKind kind = DiscKind::Vcd;
    bool firstPlay = false;             // the first MPEG track is the first-play title
    std::vector<AfterPlay> titles;      // per title; title t is track t + 2 (+ 1 with a first play)
    // Entry numbers (0-based, of the disc's entry table) of each title's
    // chapters; chapter 1 plays the whole track.
    std::vector<std::vector<int>> chapterEntries;
    std::vector<MenuPage> pages;        // selections and keys
    std::vector<int> pageSegments;      // segment number (0-based) of each page's still
    bool repeat = false;
};

// One list of the playback control.
struct PlaybackList {
    enum class Type { Play, Selection, End };
    Type type = Type::Play;
    int lid = 0;                // list number, from 1
    uint16_t item = 0;          // play item (track 2-99, entry 100-599, segment 1000-2979; 0 none)
    int previous = 0, next = 0, back = 0;  // lids; 0: disabled
    std::vector<int> choices;   // selection lists: the lid of each selection
};

struct Playback {
    std::vector<PlaybackList> lists;  // lists[i].lid == i + 1
    // The files: PSD (VCD and SVCD), the extended PSD of a Video CD
    // (EXT/PSD_X.VCD), each with its LOT of 32 sectors.
    std::vector<uint8_t> psd, lot, psdX, lotX;
};

// Plans the lists; VCD_E_TOO_MANY when a page has more than 99 selections
// or the lists do not fit the format's offsets, VCD_E_BAD_PROJECT for a
// selection of a title, chapter or page that does not exist.
HRESULT PlanPlayback(const PlaybackInput& input, Playback* out, std::string* problem);

}  // namespace vcdvideo
