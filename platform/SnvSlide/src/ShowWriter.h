#pragma once
// A whole show made into a disc's stream: every frame drawn by the slide
// renderer, coded and multiplexed for DVD, Video CD or Super Video CD with
// the show's mixed sound; or the sound alone as a Layer II track.

#include <mpegcodec/MpegCodec.h>

#include <string>

#include "SlideRenderer.h"

namespace snvslide {

// What a render mode makes.
struct ModeInfo {
    mpegcodec::DiscFormat format = mpegcodec::DiscFormat::Dvd;
    bool ntsc = false;
    int width = 0, height = 0;
};
// Modes 1 and 4 (DVD NTSC, PAL), 6 and 7 (Video CD), 8 and 9 (SVCD).
bool ModeOf(int mode, ModeInfo* info);
// Audio modes 0 (DVD), 1 (SVCD), 2 (Video CD).
bool AudioModeOf(int audioMode, mpegcodec::DiscFormat* format);
// The frame rate of a TV system, as a number and as a ratio.
double FrameRate(bool ntsc);

// Progress from 0 to 100; answering false stops the work.
typedef bool (*ProgressProc)(void* context, int percent);

struct WriteResult {
    bool aborted = false;
    std::string error;
    uint64_t bytes = 0;
};

// Renders the show for a mode into `out`. A failed or stopped render leaves
// no file.
bool WriteShowVideo(const SlideShowDoc& doc, int mode, RenderOptions options, const std::string& out,
                    ProgressProc progress, void* context, WriteResult* result);
// The show's sound for an audio mode as a Layer II track.
bool WriteShowSound(const SlideShowDoc& doc, int audioMode, const std::string& out, ProgressProc progress,
                    void* context, WriteResult* result);

}  // namespace snvslide
