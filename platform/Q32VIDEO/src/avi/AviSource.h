#pragma once
// AVI files through the system's AVIFile library and its video codecs:
// each frame is decompressed to the format the codec gives and converted
// to 24-bit RGB here; PCM sound is read as it is stored.

#include <memory>
#include <string>

#include "../VideoSource.h"

namespace q32video {

// Null with the reason when the file cannot be read; *found says what it
// was found to be.
std::unique_ptr<VideoSource> openAviSource(const std::string& path, MediaDescription* found, std::string* reason);
std::unique_ptr<AudioReader> openAviSound(const std::string& path, std::string* reason);

}  // namespace q32video
