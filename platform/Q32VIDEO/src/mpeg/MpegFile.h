#pragma once
// An MPEG file read once from end to end: its streams (with where every
// packet of the video and audio streams lies), the index of its video and
// the description callers get.  A DVD title set's VOBs are one file.

#include <windows.h>

#include <string>
#include <vector>

#include "ByteSource.h"
#include "EsView.h"
#include "MediaDescription.h"
#include "VideoIndex.h"

namespace q32video {

struct MpegStream {
    BYTE id = 0, subId = 0;
    DWORD type = 0;                 // UVIDEO_STREAM_*
    DWORD codec = 0;                // UVIDEO_VCODEC_* or UVIDEO_AUDIO_*
    DWORD bitRate = 0, sampleRate = 0, channels = 0, bits = 0;
    DWORD packets = 0;
    unsigned long long bytes = 0;
    bool hasPts = false;
    unsigned long long firstPts = 0;
    BYTE firstPrivate[8] = {};      // private stream 1 header bytes of the first packet
    EsView es;                      // video and audio streams only
};

class MpegFile {
public:
    enum Result { kNotMpeg, kRefused, kOk };
    // Reads the file and what is linked to it.  kRefused with `error` (the
    // reason, without the file's name) for a damaged file or video that
    // cannot be decoded; `description` says what was found all the same.
    Result open(const std::string& path);
    // The first half of open: the streams alone, whatever their video is.
    Result readStreams(const std::string& path);

    MediaDescription description;
    std::string error;
    ByteSource source;
    std::vector<MpegStream> streams;
    int video = -1;                 // the stream that is decoded
    VideoIndex index;
    bool elementary = false;
    bool vob = false;
    DWORD muxRate = 0;

private:
    bool demultiplex();
    void describeAudio(MpegStream& s);
    void describe();
};

}  // namespace q32video
