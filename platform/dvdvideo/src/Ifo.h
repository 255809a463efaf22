#pragma once
// Information files: the video manager (VIDEO_TS.IFO) and the title sets
// (VTS_nn_0.IFO), with their tables of programs, cells, chapters, times and
// menus.

#include <array>
#include <cstdint>
#include <vector>

#include "Mux.h"

namespace dvdvideo {

using Command = std::array<uint8_t, 8>;
Command JumpTitle(int title);
Command CallMenuPage(int pgc);     // from a title: a page of the manager's menu
Command JumpMenuPage(int pgc);     // from the first play or a title set's menu
Command LinkPage(int pgc);         // inside the menu
Command Exit();
Command SetButton(int button);      // the button highlighted
Command LinkCell(int cell);        // inside a chain: play from that cell
// Chapter choice from the menu: a button keeps the chapter in a register and
// links to the title's helper chain; the title's first commands move to it.
Command SetChapterAndLink(int chapter, int pgc);
std::vector<Command> ChapterEntry(int chapters);

struct ChainPlan {
    std::vector<CellEntry> cells;       // one program per cell
    uint64_t ticks = 0;
    std::vector<Command> pre, post;
    uint8_t cellStill = 0;              // 0xFF: every cell holds its picture
    std::vector<uint32_t> palette;      // 16 entries 0x00YYCrCb, or none
    bool subpicture = false;            // sub-picture stream 0 shown
    int audioStreams = 0;
    uint16_t vobId = 1;                 // of the cells
    uint16_t firstCellId = 1;           // cell ids count on from it within the video object
};

struct VideoAttributes {
    bool pal = false;
    bool wide = false;       // 16:9
    int pictureSize = 0;     // 0 720, 1 704, 2 352 wide, 3 352 at half height
    bool mpeg1 = false;
};

// An audio stream's attributes as the information files give them.
struct AudioAttributes {
    enum class Coding { Ac3 = 0, Mpeg1 = 2, Mpeg2 = 3, Lpcm = 4, Dts = 6 };
    Coding coding = Coding::Lpcm;
    int channels = 2;
};

struct TitleSetPlan {
    const TitleLayout* layout = nullptr;
    ChainPlan title;
    VideoAttributes video;
    std::vector<AudioAttributes> audio;
    // The title set's menu: only a root menu without cells that runs these
    // commands (the Menu key while the title plays); empty: no menu.
    std::vector<Command> rootMenu;
};

// VTS_nn_0.IFO of a title set holding one title; vobsSectors: its VOB files.
std::vector<uint8_t> BuildTitleSetIfo(const TitleSetPlan& plan, uint32_t vobsSectors);

struct TitleEntry {
    int chapters = 0;
    uint32_t titleSetSector = 0;  // the title set's IFO from the start of VIDEO_TS.IFO
    bool hasJumps = false;
    std::vector<uint8_t> attributes;  // TitleSetAttributes of its IFO
};
struct MenuLayout {
    std::vector<ChainPlan> pages;         // one cell each
    std::vector<ChainPlan> helpers;       // chains without cells after the pages
    std::vector<VobuEntry> vobus;
    uint32_t vobSectors = 0;              // VIDEO_TS.VOB
    std::vector<AudioAttributes> audio;   // of the pages' music
};

// VIDEO_TS.IFO: its size in sectors does not depend on the title sets'
// addresses, so it can be built once to measure and again with them.
std::vector<uint8_t> BuildManagerIfo(const std::vector<TitleEntry>& titles, const std::vector<Command>& firstPlay,
                                     const MenuLayout* menu, const VideoAttributes& video);

// The attribute block (from offset 0x100) of a title set IFO, as the
// manager's attribute table copies it.
std::vector<uint8_t> TitleSetAttributes(const std::vector<uint8_t>& titleSetIfo);

}  // namespace dvdvideo
