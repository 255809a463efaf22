#pragma once
// The scan information of Super Video CD streams: user data in each intra
// picture naming the sectors of the intra pictures before and after it and
// of those about ten seconds back and ahead, for the player's fast search.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpegcodec {

// Where a run of video stream bytes went in the multiplexed stream.
struct Placement {
    size_t esStart, length, outStart;
};

// intraSectors and intraTimes (90 kHz) for each intra picture in stream
// order; scanAt: the offset in the video stream of its scan information's
// twelve bytes (0: none). Writes them into the multiplexed stream.
void FillScanInformation(std::vector<uint8_t>& muxed, const std::vector<Placement>& placements,
                         const std::vector<uint32_t>& intraSectors, const std::vector<uint64_t>& intraTimes,
                         const std::vector<size_t>& scanAt);

}  // namespace mpegcodec
