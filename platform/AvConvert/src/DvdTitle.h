#pragma once
// A source converted for a DVD: authored as the one title of a DVD (frames
// coded as they come, so that a source of any length fits; sound as LPCM,
// or Layer II where the disc takes MPEG audio), its title's video objects
// joined into one program stream with its navigation packs.

#include <string>

#include "Target.h"
#include "Transcode.h"

namespace avconvert {

HRESULT DvdTitle(const Target& target, const TranscodeJob& job, const std::string& output, std::string* error);

}  // namespace avconvert
