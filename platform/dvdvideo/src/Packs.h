#pragma once
// 2048-byte packs of a DVD program stream: pack headers, PES packets filled
// to the pack's end, and navigation packs.

#include <cstdint>
#include <cstring>

namespace dvdvideo {

const int kSector = 2048;
const uint64_t kNoTime = ~0ull;

inline void be16(uint8_t* p, uint32_t v) { p[0] = (uint8_t)(v >> 8); p[1] = (uint8_t)v; }
inline void be32(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)(v >> 24); p[1] = (uint8_t)(v >> 16); p[2] = (uint8_t)(v >> 8); p[3] = (uint8_t)v;
}

// Pack header (14 bytes) at p.
void PutPackHeader(uint8_t* p, uint64_t scr);

// Builds one pack holding a PES packet of stream id (0xBD private stream 1
// carries sub before the data) with as much of data as fits; the rest of
// the pack is stuffing or padding.  Returns the data bytes taken.  maxData
// limits the data further (0 = none).
size_t PutPesPack(uint8_t* pack, uint64_t scr, uint8_t streamId, const uint8_t* sub, size_t subLen,
                  const uint8_t* data, size_t dataLen, uint64_t pts, uint64_t dts);
// The data bytes a PES pack can carry.
size_t PesCapacity(size_t subLen, bool pts, bool dts);

// Navigation pack: system header, PCI and DSI packets, all fields zero.
// The returned offsets address the PCI and DSI data (after the sub-stream id).
void PutNavPack(uint8_t* pack, uint64_t scr);
const int kPciAt = 14 + 24 + 6 + 1;
const int kDsiAt = 14 + 24 + 6 + 980 + 6 + 1;

// DVD time (hours, minutes, seconds, frames in BCD; frame rate in the top
// two bits of the last byte) of a duration in 90 kHz ticks.
void PutDvdTime(uint8_t* p, uint64_t ticks, bool pal);

}  // namespace dvdvideo
