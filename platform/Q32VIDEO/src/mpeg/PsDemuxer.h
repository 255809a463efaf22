#pragma once
// The packets of an MPEG-1 system stream or an MPEG-2 program stream (DVD
// VOBs included), in file order: pack headers are read and skipped, PES
// packets handed out with their time stamps and where their payload lies.

#include <windows.h>

#include "ByteSource.h"

namespace q32video {

struct PesPacket {
    BYTE streamId = 0;
    BYTE subId = 0;                    // private stream 1's sub-stream id
    bool hasPts = false, hasDts = false;
    unsigned long long pts = 0, dts = 0;
    unsigned long long offset = 0;     // of the packet's start code
    unsigned long long payload = 0;    // of the elementary stream bytes
    DWORD payloadBytes = 0;
    BYTE privateHeader[8] = {};        // private stream 1: bytes after the sub-stream id
    int privateBytes = 0;
};

class PsDemuxer {
public:
    explicit PsDemuxer(ByteSource& source) : m_source(source) {}

    enum Result { kPacket, kEnd, kDamaged };
    // The next packet of an elementary stream (video, audio, private stream 1
    // and 2); padding, maps and directories are skipped.  kDamaged for a
    // packet that runs past the end of the file (a file cut short) or a read
    // error; bytes that are no packet are skipped up to the next pack.
    Result next(PesPacket* packet);
    void rewind();

    bool mpeg2() const { return m_mpeg2; }      // MPEG-2 pack headers seen
    DWORD muxRate() const { return m_muxRate; } // bit/s, of the last pack
    bool navigation() const { return m_navigation; }  // DVD navigation packs seen
    unsigned long long skippedBytes() const { return m_skipped; }
    bool cutShort() const { return m_cutShort; }

private:
    bool resync();

    ByteSource& m_source;
    unsigned long long m_at = 0;
    bool m_mpeg2 = false, m_navigation = false, m_cutShort = false;
    DWORD m_muxRate = 0;
    unsigned long long m_skipped = 0;
};

// Whether the bytes begin like a system or program stream (a pack header).
bool looksLikeProgramStream(const BYTE* data, size_t bytes);

}  // namespace q32video
