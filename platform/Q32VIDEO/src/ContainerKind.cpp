/*
 * Names a file's kind from its first bytes alone. identifyContainer runs its tests in a fixed
 * order and the first match wins; containerName runs it again and words the result for a message.
 */
#include "ContainerKind.h"

#include <string.h>

#include "mpeg/PsDemuxer.h"

namespace q32video {

namespace {

// The length is checked before the compare, so a short head simply does not match.
bool at(const BYTE* head, size_t bytes, size_t offset, const char* magic, size_t n) {
    return offset + n <= bytes && memcmp(head + offset, magic, n) == 0;
}

bool transportStream(const BYTE* h, size_t n) {
    // Sync bytes every 188 bytes (or 192 with time codes before them).
    for (size_t step : {(size_t)188, (size_t)192}) {
        // The first sync byte may lie anywhere in the first packet. Four must follow at equal
        // steps, so 188-byte packets need a head of at least 565 bytes.
        for (size_t first = 0; first < step && first + 3 * step < n; ++first) {
            if (h[first] == 0x47 && h[first + step] == 0x47 && h[first + 2 * step] == 0x47 &&
                h[first + 3 * step] == 0x47)
                return true;
        }
    }
    return false;
}

bool videoElementary(const BYTE* h, size_t n) {
    size_t i = 0;
    while (i < n && i < 2048 && h[i] == 0) ++i;
    // A sequence header starts with 00 00 01 B3, and more zeros may stand before it as padding.
    return i >= 2 && i + 2 <= n && h[i] == 1 && h[i + 1] == 0xB3;
}

}  // namespace

Container identifyContainer(const BYTE* h, size_t n) {
    if (at(h, n, 0, "RIFF", 4) && at(h, n, 8, "WAVE", 4)) return Container::wav;
    if (at(h, n, 0, "RIFF", 4) && at(h, n, 8, "AVI ", 4)) return Container::avi;
    if (looksLikeProgramStream(h, n)) return Container::mpegProgram;
    if (videoElementary(h, n)) return Container::mpegVideo;
    if (at(h, n, 0, "BM", 2) || at(h, n, 0, "\x89PNG\r\n\x1A\n", 8) || at(h, n, 0, "\xFF\xD8\xFF", 3) ||
        at(h, n, 0, "GIF87a", 6) || at(h, n, 0, "GIF89a", 6) || at(h, n, 0, "II*\0", 4) || at(h, n, 0, "MM\0*", 4))
        return Container::picture;
    if (at(h, n, 4, "ftyp", 4) || at(h, n, 4, "moov", 4) || at(h, n, 4, "mdat", 4) || at(h, n, 4, "wide", 4) ||
        at(h, n, 4, "free", 4) || at(h, n, 4, "skip", 4))
        return Container::mp4;
    // Tried after the signatures above, because 0x47 is an ordinary byte value (the G of GIF, for
    // one) and proves less than they do.
    if (transportStream(h, n)) return Container::transport;
    if (at(h, n, 0, "\x1A\x45\xDF\xA3", 4) || at(h, n, 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11", 8) ||
        at(h, n, 0, "FLV", 3) || at(h, n, 0, "OggS", 4) || at(h, n, 0, ".RMF", 4) || at(h, n, 0, "RIFF", 4))
        return Container::other;
    return Container::unknown;
}

const char* containerName(const BYTE* h, size_t n) {
    switch (identifyContainer(h, n)) {
    case Container::transport: return "an MPEG transport stream";
    case Container::mp4: return "an MP4 or QuickTime file";
    case Container::other:
        if (at(h, n, 0, "\x1A\x45\xDF\xA3", 4)) return "a Matroska file";
        if (at(h, n, 0, "FLV", 3)) return "a Flash video file";
        if (at(h, n, 0, "OggS", 4)) return "an Ogg file";
        if (at(h, n, 0, ".RMF", 4)) return "a RealMedia file";
        if (at(h, n, 0, "RIFF", 4)) return "a RIFF file of a kind the library does not read";
        // The five other signatures behind Container::other are ruled out above, which leaves only
        // ASF.
        return "an ASF (Windows Media) file";
    default: return "a file of a kind the library does not read";
    }
}

}  // namespace q32video
