#pragma once
// Makes a source into a stream of the disc's format: its packs only
// (re-multiplexed) when it is of the format already, else decoded through
// the video library and coded again at the format's size, rate and sound.

#include <AvConvert.h>

#include <string>

#include "Target.h"

namespace avconvert {

struct TranscodeJob {
    std::string source, audio;  // audio: a sound file that replaces the source's ("" none)
    DWORD in = 0, out = 0;      // display frames of the source, out 0: to the end
    bool remultiplex = false;   // the source is of the format: its streams are kept
    double peak = 0;            // normalising: the sound's highest sample, part of full scale (0: as it is)
    PFN_AVC_PROGRESS progress = nullptr;
    void* context = nullptr;
};

// Writes the stream to output.  E_ABORT when the progress stopped it; a
// failure says why in *error, naming the file.  Nothing is left at output
// after a failure.
HRESULT Transcode(const Target& target, const TranscodeJob& job, const std::string& output, std::string* error);

}  // namespace avconvert
