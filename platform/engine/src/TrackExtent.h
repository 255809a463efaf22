#pragma once
// Where one recorded track of a disc lies, as the engine wrote it.

#include <windows.h>

#include <string>
#include <vector>

namespace txengine {

struct TrackExtent {
    int session = 1;
    DWORD start = 0;   // first block
    DWORD length = 0;  // blocks
    bool audio = false;
};

// world.ini's TrackTable text: "session/start/length/kind" per track, kind
// "data" or "audio", comma-separated.  Entries that do not read are left out.
std::vector<TrackExtent> parseTrackTable(const std::string& text);
std::string formatTrackTable(const std::vector<TrackExtent>& tracks);

}  // namespace txengine
