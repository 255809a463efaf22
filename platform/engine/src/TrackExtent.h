#pragma once
// Where one recorded track of a disc lies, as the engine wrote it.

#include <windows.h>

#include <string>
#include <vector>

namespace txengine {

// Data tracks hold 2048-byte blocks; audio tracks CD-DA frames; Mode 2
// tracks raw CD-ROM XA sectors (Video CD, Super Video CD).
enum class TrackKind { Data, Audio, Mode2 };

struct TrackExtent {
    int session = 1;
    DWORD start = 0;   // first block
    DWORD length = 0;  // blocks
    TrackKind kind = TrackKind::Data;
};

// world.ini's TrackTable text: "session/start/length/kind" per track, kind
// "data", "audio" or "mode2", comma-separated.  Entries that do not read are
// left out.
std::vector<TrackExtent> parseTrackTable(const std::string& text);
std::string formatTrackTable(const std::vector<TrackExtent>& tracks);

}  // namespace txengine
