#pragma once
// The sound of an MPEG file: its first MPEG audio (layers I, II and III,
// decoded by the system's codecs) or LPCM stream, as PCM.

#include <memory>
#include <string>

#include "../MediaProbe.h"
#include "../VideoSource.h"
#include "MpegFile.h"

namespace q32video {

// The stream whose sound is read and what the reader delivers; false with
// the reason for a file without sound it decodes (AC3 and DTS are not).
bool describeMpegSound(const MpegFile& file, int* stream, SoundInfo* info, std::string* problem);

// A reader of that sound through its own handles to the file's files.
std::unique_ptr<AudioReader> openMpegSound(const MpegFile& file, int stream, const SoundInfo& info);

}  // namespace q32video
