#pragma once
// The part of a source a conversion takes: its frames at the disc's rate
// (each the source frame shown at that time, fitted to the disc's picture
// keeping its shape) and the sound that goes with them.

#include <AvConvert.h>

#include <string>

#include <mpegcodec/MpegCodec.h>

#include "Transcode.h"

namespace avconvert {

class SourceSpan {
public:
    SourceSpan() = default;
    ~SourceSpan();
    SourceSpan(const SourceSpan&) = delete;
    SourceSpan& operator=(const SourceSpan&) = delete;

    // Opens the job's source for frames at rate (frames per second x 1000);
    // false with the reason, naming the file.
    bool open(const TranscodeJob& job, DWORD rate, std::string* error);
    uint64_t frames() const { return m_frames; }
    double seconds() const { return m_seconds; }
    // The sound that goes with the frames: the replacing file from its
    // start, else the source's own over the span ("" none).
    const std::string& soundFile() const { return m_soundFile; }
    double soundStart() const { return m_soundStart; }
    // Frame k at width x height of the given shape.
    bool frame(uint64_t k, int width, int height, mpegcodec::Aspect aspect, mpegcodec::RgbImage* out,
               std::string* error);

private:
    std::string m_source;
    HVIDEOFILE m_file = nullptr;
    HVIDEOREAD m_read = nullptr;
    VIDDATA m_data = {};
    bool m_picture = false;
    DWORD m_rate = 25000, m_first = 0, m_end = 0;
    uint64_t m_frames = 0;
    double m_seconds = 0;
    std::string m_soundFile;
    double m_soundStart = 0;
    DWORD m_shown = ~0u;
    mpegcodec::RgbImage m_last;
};

}  // namespace avconvert
