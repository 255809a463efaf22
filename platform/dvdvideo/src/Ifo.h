#pragma once
// Information files: the video manager (VIDEO_TS.IFO) and the title sets
// (VTS_nn_0.IFO), with their tables of programs, cells, chapters and times.

#include <array>
#include <cstdint>
#include <vector>

#include "TitleVobs.h"

namespace dvdvideo {

using Command = std::array<uint8_t, 8>;
Command JumpTitle(int title);
Command CallMenuPage(int pgc);
Command JumpMenuPage(int pgc);     // first play only
Command LinkPage(int pgc);         // inside the menu
// Chapter choice from the menu: a button keeps the chapter in a register and
// links to the title's helper chain; the title's first commands move to it.
Command SetChapterAndLink(int chapter, int pgc);
std::vector<Command> ChapterEntry(int chapters);

struct ChainPlan {
    std::vector<CellEntry> cells;       // one program per cell
    uint64_t ticks = 0;
    std::vector<Command> pre, post;
    uint8_t cellStill = 0;              // 0xFF: every cell holds its picture
    const uint32_t* palette = nullptr;  // 16 entries 0x00YYCrCb, or NULL
    bool subpicture = false;            // sub-picture stream 0 shown
    bool audio = true;
    uint16_t vobId = 1;                 // of the cells
};

struct VideoAttributes {
    bool pal = false;
};

// VTS_nn_0.IFO of a title set holding one title; vobsSectors: its VOB files.
std::vector<uint8_t> BuildTitleSetIfo(const TitleLayout& title, const ChainPlan& pgc, const VideoAttributes& video,
                                      uint32_t vobsSectors);

struct TitleEntry {
    int chapters = 0;
    uint32_t titleSetSector = 0;  // the title set's IFO from the start of VIDEO_TS.IFO
    bool hasJumps = false;
};
struct MenuLayout {
    std::vector<ChainPlan> pages;         // one cell each
    std::vector<ChainPlan> helpers;       // chains without cells after the pages
    std::vector<VobuEntry> vobus;       // one per page
    uint32_t vobSectors = 0;            // VIDEO_TS.VOB
    uint32_t palette[16] = {};          // the pages' highlight colours
};

// VIDEO_TS.IFO: its size in sectors does not depend on the title sets'
// addresses, so it can be built once to measure and again with them.
std::vector<uint8_t> BuildManagerIfo(const std::vector<TitleEntry>& titles, const std::vector<uint8_t>& titleSetAttributes,
                                     const Command& firstPlay, const MenuLayout* menu, const VideoAttributes& video);

// The attribute block (from offset 0x100) of a title set IFO, as the
// manager's attribute table copies it.
std::vector<uint8_t> TitleSetAttributes(const std::vector<uint8_t>& titleSetIfo);

}  // namespace dvdvideo
