#pragma once
// What the library tells of a file it opens, whatever its kind; the file
// information record and the video description are filled from it.

#include <windows.h>

#include "Q32VIDEO.h"

namespace q32video {

struct MediaDescription {
    DWORD kind = 0, streamFormat = 0;
    DWORD width = 0, height = 0;
    DWORD frameCount = 0;
    DWORD rateNum = 0, rateDen = 1;  // frames per second, num / den
    DWORD flags = 0;
    DWORD audioStreams = 0, audioFormat = 0, audioRate = 0, audioChannels = 0, audioBitRate = 0;
    DWORD videoCodec = 0, fourcc = 0;
    DWORD videoBitRate = 0, averageBitRate = 0;
    DWORD aspectX = 0, aspectY = 0, aspectCode = 0;
    DWORD gopLength = 0, profileLevel = 0, vbvBufferSize = 0, muxRate = 0;

    // How long `frames` frames last, in seconds.
    double seconds(unsigned long long frames) const {
        return rateNum ? (double)frames * rateDen / rateNum : 0.0;
    }
};

void fillVidData(const MediaDescription& d, VIDDATA* data);
// The video fields of the file information (the audio ones are the audio
// reader's).
void fillVideoInfo(const MediaDescription& d, MEDIA_FILE_INFO* info);

}  // namespace q32video
