/*
 * Copies one description into the two public records. fillVidData clears its record first, while
 * fillVideoInfo sets only its own fields and leaves the others, such as the audio ones, as they
 * were.
 */
#include "MediaDescription.h"

#include <string.h>

namespace q32video {

namespace {
// Frames per 1000 seconds, rounded to the nearest: 30000 / 1001 gives 29970. A denominator of 0
// gives 0.
DWORD rateTimes1000(const MediaDescription& d) {
    return d.rateDen ? (DWORD)(((unsigned long long)d.rateNum * 1000 + d.rateDen / 2) / d.rateDen) : 0;
}
}  // namespace

void fillVidData(const MediaDescription& d, VIDDATA* v) {
    // The caller's cbSize has to outlive the clearing, so it is saved and put back.
    const DWORD size = v->cbSize;
    memset(v, 0, sizeof(*v));
    v->cbSize = size;
    v->dwKind = d.kind;
    v->dwStreamFormat = d.streamFormat;
    v->dwWidth = d.width;
    v->dwHeight = d.height;
    v->dwBitCount = 24;
    v->dwFrameCount = d.frameCount;
    v->dwFrameRate = rateTimes1000(d);
    // A frame's duration is the inverse of the rate, hence the swap: 25 / 1 frames per second
    // become 1 / 25 second.
    v->dwDurationNum = d.rateDen;
    v->dwDurationDen = d.rateNum;
    v->dwFlags = d.flags;
    v->dwAudioStreams = d.audioStreams;
    v->dwAudioFormat = d.audioFormat;
    v->dwAudioRate = d.audioRate;
    v->dwAudioChannels = d.audioChannels;
    v->dwAudioBitRate = d.audioBitRate;
    v->dwVideoCodec = d.videoCodec;
    v->dwFourCC = d.fourcc;
    v->dwVideoBitRate = d.videoBitRate;
    v->dwAverageBitRate = d.averageBitRate;
    v->dwAspectX = d.aspectX;
    v->dwAspectY = d.aspectY;
    v->dwAspectCode = d.aspectCode;
    v->dwGopLength = d.gopLength;
    v->dwProfileLevel = d.profileLevel;
    v->dwVbvBufferSize = d.vbvBufferSize;
    v->dwMuxRate = d.muxRate;
}

void fillVideoInfo(const MediaDescription& d, MEDIA_FILE_INFO* info) {
    info->dwKind = d.kind;
    info->dwFormatIndex = d.kind;
    info->dwStreamFormat = d.streamFormat;
    // Both a frame count and a width are needed to count as video.
    info->wHasVideo = d.frameCount && d.width ? 1 : 0;
    info->dwFrameCount = d.frameCount;
    info->dwWidth = d.width;
    info->dwHeight = d.height;
    info->dwFrameRate = rateTimes1000(d);
    info->dwDurationNum = d.rateDen;
    info->dwDurationDen = d.rateNum;
    info->dwFlags = d.flags;
    info->dwAudioStreams = d.audioStreams;
    info->dwAudioFormat = d.audioFormat;
    info->dwVideoCodec = d.videoCodec;
    info->dwVideoBitRate = d.videoBitRate;
    info->dwAverageBitRate = d.averageBitRate;
    info->dwAspectX = d.aspectX;
    info->dwAspectY = d.aspectY;
    info->dwGopLength = d.gopLength;
}

}  // namespace q32video
