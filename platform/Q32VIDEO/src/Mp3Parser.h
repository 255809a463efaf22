#pragma once
// MPEG audio layer III streams: frame headers, the Xing/Info (with the LAME
// extension) and VBRI frames, and the ID3v1/ID3v2 tags around the frames.

#include <windows.h>

#include <string>

namespace q32video {

struct Mp3FrameHeader {
    int mpegVersion;  // 10 = MPEG-1, 20 = MPEG-2, 25 = MPEG-2.5
    int bitRate;      // bit/s
    int sampleRate;
    int channels;
    int frameBytes;
    int samplesPerFrame;
    int sideInfoBytes;
};

// Parses the 4 header bytes at p; false for anything but a layer III header
// with a known bit rate and sample rate.
bool mp3ParseHeader(const BYTE* p, Mp3FrameHeader* header);

struct Mp3Stream {
    Mp3FrameHeader first;   // header of the first audio frame
    DWORD audioStart;       // offset of the first audio frame
    DWORD audioEnd;         // end of the last whole frame
    DWORD frameCount;       // audio frames (the Xing/Info/VBRI frame excluded)
    DWORD skipSamples;      // decoded samples before the first real one
    DWORD totalSamples;     // real samples: encoder delay and padding removed
    DWORD averageBitRate;   // bit/s
};

enum class Mp3ScanResult { ok, notMp3, damaged };

// Bytes of ID3v2 tags at the start of `head` (the first bytes of a file),
// 0 when there are none, (DWORD)-1 for a size field that is no tag size.
DWORD mp3TagBytes(const BYTE* head, DWORD available);
// Whether two matching layer III frame headers follow each other somewhere
// in `data`: a quick look before a whole file is read.
bool mp3HasFrames(const BYTE* data, DWORD size);

// Finds the frames of a whole file held in memory.  notMp3 when no run of
// layer III frames is found; damaged for a tag claiming more bytes than the
// file has, a last frame cut short, a frame whose channel count differs from
// the first one's, or fewer frames than the Xing/Info or VBRI frame declares.
Mp3ScanResult mp3Scan(const BYTE* data, DWORD size, Mp3Stream* stream);

struct Mp3Tags {
    std::string title, artist, album, year, comment, genre;
    int track = 0;
};

// Reads the ID3v2 tag at the start and the ID3v1 tag at the end; fields of
// the ID3v2 tag win.  False when the file has neither.
bool mp3ReadTags(const BYTE* data, DWORD size, Mp3Tags* tags);

}  // namespace q32video
