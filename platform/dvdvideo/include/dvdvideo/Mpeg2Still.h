#pragma once
// A cheap MPEG-2 video stream for still pictures: one intra-coded frame of a
// picture, followed by predicted frames whose macroblocks all repeat it.

#include <cstdint>
#include <vector>

namespace dvdvideo {

enum class TvSystem { Ntsc, Pal };

struct TvFormat {
    int width = 720;
    int height = 480;
    uint32_t frameTicks = 3003;  // 90 kHz ticks per frame
    int gopFrames = 15;          // frames of one video object unit
    int frameRateCode = 4;       // MPEG-2 frame_rate_code
    bool pal = false;
};
TvFormat FormatOf(TvSystem tv);

// A picture in 4:2:0 (BT.601 studio range), width and height multiples of 16.
struct YuvPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> y, cb, cr;
};
// From 32-bit pixels 0x00RRGGBB, top row first.
YuvPicture PictureFromRgb(const uint32_t* pixels, int width, int height);
YuvPicture SolidPicture(int width, int height, uint32_t rgb);

class StillEncoder {
public:
    StillEncoder(const TvFormat& format, const YuvPicture& picture);
    // The first frame of a group: sequence header, group header (its time
    // code from the frame number) and the intra picture.
    std::vector<uint8_t> firstFrame(uint64_t frameNumber) const;
    // The k-th frame (k >= 1) of a group: a picture that repeats the last.
    const std::vector<uint8_t>& repeatFrame(int k) const;
    // A sequence end code, for a still that ends its stream.
    static std::vector<uint8_t> sequenceEnd();

private:
    TvFormat m_format;
    std::vector<uint8_t> m_sequence;  // sequence header and extension
    std::vector<uint8_t> m_intra;     // picture header onwards
    mutable std::vector<std::vector<uint8_t>> m_repeats;
};

}  // namespace dvdvideo
