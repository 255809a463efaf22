/*
 * Writes the bytes of one sector at a time: a pack header, then either a PES packet filled out to
 * the sector's end or the two empty packets of a navigation pack. PutPesPack relies on PesCapacity
 * for the room left by the headers, so callers that size their data with it get the same answer.
 * Nothing is kept between calls, and the buffers passed in must hold kSector bytes.
 */
#include "Packs.h"

#include <algorithm>

namespace dvdvideo {

namespace {

// Spreads 33 bits over five bytes as 3, 15 and 15 bits, each group closed by a 1 bit. With prefix
// 2, t = 45000 becomes 21 00 03 5F 91.
void putTimeStamp(uint8_t* p, int prefix, uint64_t t) {
    p[0] = (uint8_t)((prefix << 4) | (((t >> 30) & 7) << 1) | 1);
    p[1] = (uint8_t)(t >> 22);
    p[2] = (uint8_t)(((t >> 15) & 0x7F) << 1 | 1);
    p[3] = (uint8_t)(t >> 7);
    p[4] = (uint8_t)((t & 0x7F) << 1 | 1);
}

// Two digits at most, so v must be below 100: 59 gives 0x59.
uint8_t bcd(unsigned v) { return (uint8_t)(((v / 10) << 4) | (v % 10)); }

}  // namespace

void PutPackHeader(uint8_t* p, uint64_t scr) {
    p[0] = 0; p[1] = 0; p[2] = 1; p[3] = 0xBA;
    p[4] = (uint8_t)(0x44 | (((scr >> 30) & 7) << 3) | ((scr >> 28) & 3));
    p[5] = (uint8_t)(scr >> 20);
    p[6] = (uint8_t)((((scr >> 15) & 0x1F) << 3) | 4 | ((scr >> 13) & 3));
    p[7] = (uint8_t)(scr >> 5);
    p[8] = (uint8_t)(((scr & 0x1F) << 3) | 4);  // extension 0
    p[9] = 1;
    // Program mux rate 25200 x 50 bytes/s.
    p[10] = 0x01; p[11] = 0x89; p[12] = 0xC3;
    p[13] = 0xF8;
}

size_t PesCapacity(size_t subLen, bool pts, bool dts) {
    return kSector - 14 - 9 - (pts ? 5 : 0) - (dts ? 5 : 0) - subLen;
}

size_t PutPesPack(uint8_t* pack, uint64_t scr, uint8_t streamId, const uint8_t* sub, size_t subLen,
                  const uint8_t* data, size_t dataLen, uint64_t pts, uint64_t dts) {
    // A decoding time without a presentation time is dropped.
    bool hasPts = pts != kNoTime, hasDts = hasPts && dts != kNoTime;
    size_t cap = PesCapacity(subLen, hasPts, hasDts);
    size_t take = std::min(cap, dataLen);
    size_t left = cap - take;
    // A short remainder goes into the PES header as stuffing, a longer one
    // into a padding packet behind it.
    size_t stuffing = left < 6 ? left : 0;
    // A padding packet needs 6 bytes for its own header, so a gap of 1 to 5 bytes can be filled
    // only by stuffing. A gap of 100 gives a padding packet with 94 bytes of 0xFF.
    size_t padding = left < 6 ? 0 : left;
    PutPackHeader(pack, scr);
    uint8_t* p = pack + 14;
    size_t headerData = (hasPts ? 5 : 0) + (hasDts ? 5 : 0) + stuffing;
    // Counts what follows the length field: 3 bytes of flags and header length, then the header
    // data, sub and the payload, but not the padding packet.
    size_t pesLen = 3 + headerData + subLen + take;
    p[0] = 0; p[1] = 0; p[2] = 1; p[3] = streamId;
    be16(p + 4, (uint32_t)pesLen);
    p[6] = 0x81;
    p[7] = (uint8_t)(hasDts ? 0xC0 : hasPts ? 0x80 : 0);
    p[8] = (uint8_t)headerData;
    p += 9;
    if (hasPts) { putTimeStamp(p, hasDts ? 3 : 2, pts); p += 5; }
    if (hasDts) { putTimeStamp(p, 1, dts); p += 5; }
    memset(p, 0xFF, stuffing);
    p += stuffing;
    if (subLen) { memcpy(p, sub, subLen); p += subLen; }
    memcpy(p, data, take);
    p += take;
    if (padding) {
        p[0] = 0; p[1] = 0; p[2] = 1; p[3] = 0xBE;
        be16(p + 4, (uint32_t)(padding - 6));
        memset(p + 6, 0xFF, padding - 6);
    }
    return take;
}

// The parts fill the sector exactly: 14 + 24 + (6 + 980) + (6 + 1018) = 2048. Clearing the sector
// first leaves the fields at kPciAt and kDsiAt zero for the caller to fill.
void PutNavPack(uint8_t* pack, uint64_t scr) {
    memset(pack, 0, kSector);
    PutPackHeader(pack, scr);
    static const uint8_t system[24] = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x12, 0x80, 0xC4, 0xE1, 0x04, 0xE1, 0xFF,
                                       0xB9, 0xE0, 0xE8, 0xB8, 0xC0, 0x20, 0xBD, 0xE0, 0x3A, 0xBF, 0xE0, 0x02};
    memcpy(pack + 14, system, 24);
    uint8_t* p = pack + 38;
    p[0] = 0; p[1] = 0; p[2] = 1; p[3] = 0xBF;
    be16(p + 4, 980);
    p[6] = 0x00;  // PCI
    p += 6 + 980;
    p[0] = 0; p[1] = 0; p[2] = 1; p[3] = 0xBF;
    be16(p + 4, 1018);
    p[6] = 0x01;  // DSI
}

// 61.5 seconds is 5535000 ticks: PAL gives 00 01 01 52 (frame 12), otherwise 00 01 01 D4 (frame
// 14). Part of a frame is dropped, and hours stop at 99 to stay within two digits.
void PutDvdTime(uint8_t* p, uint64_t ticks, bool pal) {
    uint64_t secs = ticks / 90000;
    uint64_t frames = pal ? (ticks % 90000) / 3600 : (ticks % 90000) / 3003;
    if (!pal && frames > 29) frames = 29;
    p[0] = bcd((unsigned)std::min<uint64_t>(secs / 3600, 99));
    p[1] = bcd((unsigned)((secs / 60) % 60));
    p[2] = bcd((unsigned)(secs % 60));
    p[3] = (uint8_t)((pal ? 0x40 : 0xC0) | bcd((unsigned)frames));
}

}  // namespace dvdvideo
