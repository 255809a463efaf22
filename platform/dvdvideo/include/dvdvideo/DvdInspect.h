#pragma once
// Reads a DVD-Video back the way a player does: from the sectors its
// information files give, following every table to the navigation packs it
// names, and says what does not land where it should.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dvdvideo {

// Sectors of a disc counted from the start of VIDEO_TS.IFO.
class DvdSectors {
public:
    virtual ~DvdSectors() {}
    virtual HRESULT read(uint32_t sector, uint32_t count, uint8_t* out) = 0;
};

// A VIDEO_TS folder laid out where its information files say.
HRESULT FolderSectors(const std::wstring& videoTsFolder, std::unique_ptr<DvdSectors>* out);

struct DvdReport {
    int titles = 0, titleSets = 0;
    int chapters = 0, cells = 0, vobus = 0;   // over the titles
    int menuPages = 0, menuVobus = 0;
    std::vector<int> buttons;                 // per menu page
    std::vector<std::string> problems;
};

// Follows the manager's and every title set's tables: title and chapter
// tables, program chains and their commands, cell and unit address maps,
// time maps and each navigation pack's addresses.  S_OK whenever the
// manager could be read; report->problems lists what is wrong.
HRESULT InspectDvd(DvdSectors& disc, DvdReport* report);

}  // namespace dvdvideo
