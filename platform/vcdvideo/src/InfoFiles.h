#pragma once
// The information files of a Video CD (VCD/INFO.VCD, VCD/ENTRIES.VCD) and
// of a Super Video CD (SVCD/INFO.SVD, ENTRIES.SVD, TRACKS.SVD, SEARCH.DAT,
// EXT/SCANDATA.DAT), from the planned disc.  All numbers big-endian,
// addresses as BCD minutes, seconds and frames.

#include <vcdvideo/VcdProject.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vcdvideo {

// One MPEG track as the information files see it.
struct TrackFacts {
    bool pal = true;
    bool audio = true;
    double seconds = 0;                    // playing time
    uint32_t start = 0;                    // first sector (its file's)
    std::vector<uint32_t> entries;         // sectors of its entry points, the first at start
    // Access points: sector and time from the track's first picture (s).
    std::vector<std::pair<uint32_t, double>> accessPoints;
};

// One 150-sector segment of the segment play item area.
struct SegmentFacts {
    bool pal = true, still = true, highResolution = false, audio = false, video = true;
    bool continuation = false;  // the second or a later segment of an item
};

struct InfoInput {
    DiscKind kind = DiscKind::Vcd;
    std::string albumId;
    std::vector<TrackFacts> tracks;     // MPEG tracks in disc order (track 2 on)
    std::vector<SegmentFacts> segments;
    uint32_t segmentStart = 0;          // first sector of the segment area
    uint32_t psdBytes = 0;
    uint32_t lists = 0;                 // list numbers in the LOT
    bool extendedPlayback = false;      // a Video CD's EXT/PSD_X.VCD is there
};

std::vector<uint8_t> InfoFile(const InfoInput& in);
std::vector<uint8_t> EntriesFile(const InfoInput& in);
std::vector<uint8_t> TracksFile(const InfoInput& in);    // Super Video CD
std::vector<uint8_t> SearchFile(const InfoInput& in);    // Super Video CD
std::vector<uint8_t> ScanDataFile(const InfoInput& in);  // Super Video CD

// The entries of the disc in order: at most 500.
size_t EntryCount(const InfoInput& in);

}  // namespace vcdvideo
