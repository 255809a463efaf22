#pragma once
// Sequence, group and end headers of a video stream.

#include <mpegcodec/MpegCodec.h>

#include <cstdint>
#include <vector>

namespace mpegcodec {

// Sequence header (and, for MPEG-2, its extension) with the intra
// weighting matrix this encoder uses.
void WriteSequenceHeader(std::vector<uint8_t>& out, const VideoSettings& settings);
// Group of pictures header, its time code from the frame number.
void WriteGroupHeader(std::vector<uint8_t>& out, uint64_t frame, bool ntsc, bool closed);
void WriteSequenceEnd(std::vector<uint8_t>& out);

}  // namespace mpegcodec
