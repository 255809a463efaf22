/*
 * Walks a system or program stream from one start code to the next and hands out its elementary
 * stream packets. next() reads a window of bytes at m_at, notes format and mux rate from pack
 * headers, jumps over unwanted packets by their length field, and for a wanted one works out time
 * stamps and the payload's place without reading the payload on purpose. Where no known start code
 * stands at m_at, resync() moves it on to the next pack header. Position, skip count and flags
 * live in the object, so each call carries on from the one before until rewind().
 */
#include "PsDemuxer.h"

#include <string.h>

namespace q32video {

namespace {

// Joins the 33 bits of a time stamp, spread over 5 bytes as 3, 8, 7, 8 and 7 bits; the marker bits
// between them are dropped. The bytes 21 00 05 BF 21 give 65536 + 24448 + 16 = 90000, one second
// of the 90 kHz clock.
unsigned long long timeStamp(const BYTE* p) {
    return ((unsigned long long)((p[0] >> 1) & 7) << 30) | ((unsigned long long)p[1] << 22) |
           ((unsigned long long)(p[2] >> 1) << 15) | ((unsigned long long)p[3] << 7) | (p[4] >> 1);
}

bool isPack(const BYTE* p) { return p[0] == 0 && p[1] == 0 && p[2] == 1 && p[3] == 0xBA; }

// Size of the pack header at p (at least 14 bytes) and its mux rate in
// units of 50 bytes/s; 0 for no valid pack header.
int packSize(const BYTE* p, bool* mpeg2, DWORD* rate) {
    if ((p[4] & 0xC0) == 0x40) {
        *mpeg2 = true;
        *rate = ((DWORD)p[10] << 14) | ((DWORD)p[11] << 6) | (p[12] >> 2);
        // The low 3 bits count stuffing bytes, so this header takes 14 to 21 bytes.
        return 14 + (p[13] & 7);
    }
    if ((p[4] & 0xF0) == 0x20) {
        *mpeg2 = false;
        *rate = ((DWORD)(p[9] & 0x7F) << 15) | ((DWORD)p[10] << 7) | (p[11] >> 1);
        return 12;
    }
    return 0;
}

}  // namespace

bool looksLikeProgramStream(const BYTE* data, size_t bytes) {
    // Some writers put zero bytes before the first pack.
    size_t i = 0;
    while (i < bytes && i < 2048 && data[i] == 0) ++i;
    if (i < 2) return false;
    // Step back to the two zeros that belong to the start code: with 5 zeros before the 01, the
    // pack begins at offset 3.
    i -= 2;
    if (i + 14 > bytes || !isPack(data + i)) return false;
    bool mpeg2;
    DWORD rate;
    return packSize(data + i, &mpeg2, &rate) != 0;
}

// The format, navigation flag and mux rate stay known; the skip count restarts so that a second
// pass does not count the same bytes twice.
void PsDemuxer::rewind() {
    m_at = 0;
    m_skipped = 0;
    m_cutShort = false;
}

bool PsDemuxer::resync() {
    // Look for the next pack header, a block at a time.
    BYTE block[65536 + 16];
    for (;;) {
        size_t got = 0;
        if (!m_source.read(m_at, block, sizeof(block), &got)) return false;
        if (got < 14) {
            m_skipped += got;
            m_at += got;
            return true;  // the end
        }
        // Starting at 1 forces progress: next() also comes here for a pack start code with an
        // invalid header, and would find that same one for ever from 0.
        for (size_t i = 1; i + 14 <= got; ++i) {
            if (isPack(block + i)) {
                m_skipped += i;
                m_at += i;
                return true;
            }
        }
        // A pack needs 14 bytes to be tested, so one may begin in the last 13; these are read
        // again with the next block.
        const size_t keep = 13;
        m_skipped += got - keep;
        m_at += got - keep;
    }
}

PsDemuxer::Result PsDemuxer::next(PesPacket* p) {
    // Start code and length, flags and header length, the longest PES header data, then the
    // sub-stream id with its private bytes (at most 7).
    BYTE h[6 + 3 + 255 + 8];
    for (;;) {
        const unsigned long long size = m_source.size();
        if (m_at >= size) return kEnd;
        size_t got = 0;
        if (!m_source.read(m_at, h, sizeof(h), &got)) return kDamaged;
        if (got < 4) {
            m_skipped += got;
            m_at += got;
            return kEnd;
        }
        if (h[0] != 0 || h[1] != 0 || h[2] != 1 || h[3] < 0xB9) {
            if (!resync()) return kDamaged;
            continue;
        }
        const BYTE id = h[3];
        if (id == 0xB9) {  // program end; another stream may follow
            m_at += 4;
            continue;
        }
        if (id == 0xBA) {
            if (got < 14) {
                m_cutShort = true;
                return kDamaged;
            }
            bool mpeg2 = false;
            DWORD rate = 0;
            const int bytes = packSize(h, &mpeg2, &rate);
            if (!bytes) {
                if (!resync()) return kDamaged;
                continue;
            }
            m_mpeg2 = m_mpeg2 || mpeg2;
            // 50 bytes/s are 400 bit/s: a field of 25200 means 10,080,000 bit/s.
            m_muxRate = rate * 400;
            m_at += (unsigned long long)bytes;
            continue;
        }
        if (got < 6) {
            m_cutShort = true;
            return kDamaged;
        }
        const DWORD length = ((DWORD)h[4] << 8) | h[5];
        const unsigned long long end = m_at + 6 + length;
        if (end > size) {
            m_cutShort = true;
            return kDamaged;
        }
        const unsigned long long start = m_at;
        // Moved on before the header is parsed, so that each continue below drops the whole
        // packet.
        m_at = end;
        const bool elementary = id == 0xBD || id == 0xBF || (id >= 0xC0 && id <= 0xEF);
        if (!elementary) continue;  // system header, map, padding, directory, ...
        if (id == 0xBF) m_navigation = true;
        *p = PesPacket();
        p->streamId = id;
        p->offset = start;
        size_t at = 6;
        const size_t limit = got < 6 + length ? got : 6 + length;
        if (id != 0xBF) {
            // No MPEG-1 header byte starts with the bits 10: stuffing is FF, the buffer size
            // starts with 01, time stamps with 0010 or 0011, and 0F means no time stamp.
            if (limit > 8 && (h[6] & 0xC0) == 0x80) {
                // MPEG-2 PES header.
                const int flags = h[7] >> 6;
                const size_t headerBytes = h[8];
                if (9 + headerBytes > limit) continue;  // damaged packet: skip it
                if (flags >= 2 && headerBytes >= 5) {
                    p->hasPts = true;
                    p->pts = timeStamp(h + 9);
                }
                if (flags == 3 && headerBytes >= 10) {
                    p->hasDts = true;
                    p->dts = timeStamp(h + 14);
                }
                at = 9 + headerBytes;
            } else {
                // MPEG-1 packet header: stuffing, buffer size, time stamps.
                int stuffing = 0;
                while (at < limit && h[at] == 0xFF && stuffing < 16) ++at, ++stuffing;
                if (at + 2 <= limit && (h[at] & 0xC0) == 0x40) at += 2;
                if (at >= limit) continue;
                if ((h[at] & 0xF0) == 0x20 && at + 5 <= limit) {
                    p->hasPts = true;
                    p->pts = timeStamp(h + at);
                    at += 5;
                } else if ((h[at] & 0xF0) == 0x30 && at + 10 <= limit) {
                    p->hasPts = p->hasDts = true;
                    p->pts = timeStamp(h + at);
                    p->dts = timeStamp(h + at + 5);
                    at += 10;
                } else if (h[at] == 0x0F) {
                    at += 1;
                } else {
                    continue;
                }
            }
        }
        if (id == 0xBD) {
            if (at >= limit) continue;
            p->subId = h[at++];
            int extra = 0;
            if (p->subId >= 0x80 && p->subId <= 0x9F) extra = 3;       // AC3, DTS, SDDS
            else if (p->subId >= 0xA0 && p->subId <= 0xAF) extra = 6;  // LPCM
            if (at + (size_t)extra > limit) continue;
            memcpy(p->privateHeader, h + at, (size_t)extra);
            p->privateBytes = extra;
            at += (size_t)extra;
        }
        if (at > 6 + length) continue;
        p->payload = start + at;
        // With a length of 2028, 5 bytes of PES header data and an AC3 sub-stream, at is 9 + 5 + 1
        // + 3 = 18 and the payload 2016 bytes.
        p->payloadBytes = (DWORD)(6 + length - at);
        return kPacket;
    }
}

}  // namespace q32video
