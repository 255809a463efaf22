#pragma once
// The TV systems of a DVD-Video disc: picture size, frame rate and the
// frames of one video object unit; the video settings of its still
// pictures (coded by the suite's MPEG codec library).

#include <mpegcodec/MpegCodec.h>

#include <cstdint>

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

// MPEG-2 settings of a still picture held for a video object unit's frames.
mpegcodec::VideoSettings StillSettings(const TvFormat& format);

}  // namespace dvdvideo
