#pragma once
// What one 2324-byte pack of a Video CD or Super Video CD stream carries,
// for the sector it goes into: its kind (sub-header) and whether a player
// may start there (an access point: a sequence header, a group of pictures
// header and an intra picture begin in it), with that picture's place in
// display order as the group's time code gives it.

#include <cstddef>
#include <cstdint>

namespace vcdvideo {

const size_t kPackBytes = 2324;

enum class PackKind : uint8_t { Empty, Video, Audio, Data };

struct PackInfo {
    PackKind kind = PackKind::Empty;
    bool accessPoint = false;
    bool sequenceEnd = false;  // a video sequence ends in it
    uint64_t frame = 0;  // of an access point: its group's first picture, counted from 00:00:00:00
    double fps = 0;      // of an access point: the sequence's frame rate
    bool hasTime = false;
    uint64_t firstTime = 0, lastTime = 0;  // 90 kHz: the time stamps of the pack's packets
};

// Reads one pack; a pack that holds nothing but padding (or that does not
// read as a pack) is Empty.
PackInfo ScanPack(const uint8_t* pack, size_t bytes);

}  // namespace vcdvideo
