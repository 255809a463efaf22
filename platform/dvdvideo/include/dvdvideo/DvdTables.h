#pragma once
// Reads a VIDEO_TS folder's tables the way a player follows them: the
// titles of the manager, and for each its title set, program chain, cells
// (sectors in the title set's title VOBs, read as one) and chapters, with
// the title set's picture and first sound stream.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dvdvideo {

// Codings of a title set's sound stream, as its attributes give them.
enum class DvdSound { None, Ac3, Mpeg1, Mpeg2, Lpcm, Dts, Other };

struct DvdCellInfo {
    uint32_t firstSector = 0;  // first unit, in the title set's title VOBs
    uint32_t lastSector = 0;   // the last sector of the cell's last unit
    uint32_t milliseconds = 0; // its playing time
};

struct DvdTitleInfo {
    int titleSet = 0;         // VTS_nn
    int vtsTitle = 0;         // the title's number inside its title set
    int pgc = 0;              // its program chain (from 1)
    bool pal = true;          // 625 lines (else 525)
    bool wide = false;        // 16:9 (else 4:3)
    DvdSound sound = DvdSound::None;
    std::vector<DvdCellInfo> cells;
    std::vector<int> chapterCells;  // per chapter: its first cell (index into cells)
};

struct DvdTables {
    std::vector<DvdTitleInfo> titles;
};

// One entry of the manager's title table.
struct DvdTitleEntry {
    int titleSet = 0;  // VTS_nn
    int vtsTitle = 0;  // the title's number inside its title set
};

// The manager's title table and title-set count from VIDEO_TS.IFO's bytes.
// False with a sentence in *problem when they are not a manager's IFO or
// have no title table.
bool ReadTitleTable(const std::vector<uint8_t>& vmg, std::vector<DvdTitleEntry>* titles, int* titleSets,
                    std::string* problem);
// A title's program chain, cells and chapters, and its title set's picture
// and first sound stream, from the title set's IFO bytes (titleSet and
// vtsTitle set); "" or what is wrong with them.
std::string ReadTitleChain(const std::vector<uint8_t>& vts, DvdTitleInfo* title);
// The playing time of a title set's longest program chain, milliseconds,
// from its IFO bytes; 0 when it has none.
uint32_t LongestProgramChain(const std::vector<uint8_t>& vts);

// The folder is the one holding VIDEO_TS, or VIDEO_TS itself.  Fails with
// a sentence in *problem when the manager's IFO cannot be read; a title
// whose own tables are damaged is kept without cells, its problem in
// *titleProblems (one per title, "" when sound).
HRESULT ReadDvdTables(const std::wstring& folder, DvdTables* tables, std::string* problem,
                      std::vector<std::string>* titleProblems = nullptr);

// The VIDEO_TS folder of a folder named by a user (itself or its child).
std::wstring VideoTsFolder(const std::wstring& folder);

}  // namespace dvdvideo
