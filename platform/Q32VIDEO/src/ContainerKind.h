#pragma once
// What kind of file the first bytes of a file say it is, for the files the
// library reads and those it names when it refuses them.

#include <windows.h>

#include <stddef.h>

namespace q32video {

enum class Container {
    unknown,
    wav,
    avi,
    mpegProgram,    // a system or program stream
    mpegVideo,      // a video elementary stream
    picture,        // BMP, PNG, JPEG, GIF, TIFF
    transport,
    mp4,
    other,          // Matroska, ASF, FLV, Ogg, RealMedia, another RIFF form
};

Container identifyContainer(const BYTE* head, size_t bytes);
// The name a message uses for a container ("MP4", "Matroska", ...).
const char* containerName(const BYTE* head, size_t bytes);

}  // namespace q32video
