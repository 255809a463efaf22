#pragma once
// Frame headers of the sound formats found in MPEG files: MPEG audio
// (layers I, II and III), AC3 and DVD linear PCM.

#include <windows.h>

#include <vector>

namespace q32video {

struct MpegAudioHeader {
    int version;          // 1 = MPEG-1, 2 = MPEG-2, 25 = MPEG-2.5
    int layer;            // 1, 2 or 3
    int bitRate;          // bit/s
    int sampleRate;
    int channels;
    int frameBytes;
    int samplesPerFrame;
};
// The 4 header bytes at p; false for a forbidden or free-format header.
bool parseMpegAudioHeader(const BYTE* p, MpegAudioHeader* h);
// The WAVEFORMATEX a system codec decodes such a stream with
// (MPEGLAYER3WAVEFORMAT or MPEG1WAVEFORMAT).
std::vector<BYTE> mpegAudioCodecFormat(const MpegAudioHeader& h);

struct Ac3Header {
    int sampleRate;
    int bitRate;          // bit/s
    int channels;         // the low-frequency channel included
    int frameBytes;
};
// The sync information and stream information at p (at least 8 bytes).
bool parseAc3Header(const BYTE* p, Ac3Header* h);

struct LpcmHeader {
    int bits;             // 16, 20 or 24
    int sampleRate;       // 48000 or 96000
    int channels;
};
// The 3 header bytes DVD packets carry after the first-access-unit field.
bool parseLpcmHeader(const BYTE* p, LpcmHeader* h);

}  // namespace q32video
