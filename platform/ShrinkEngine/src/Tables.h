#pragma once
// Big-endian fields of the DVD-Video tables.  Offsets read from a table are
// summed in 64 bits and every field is checked against the bytes before it
// is read, so a table that points anywhere reads nothing outside them.

#include <cstdint>
#include <vector>

namespace shrinkengine {

const uint64_t kSector = 2048;

inline bool Holds(const std::vector<uint8_t>& b, uint64_t at, uint64_t len)
{
    return at <= b.size() && len <= b.size() - at;
}

inline uint32_t Be32(const std::vector<uint8_t>& b, uint64_t at)
{
    if (!Holds(b, at, 4))
        return 0;
    const size_t i = (size_t)at;
    return (uint32_t)b[i] << 24 | (uint32_t)b[i + 1] << 16 | (uint32_t)b[i + 2] << 8 | b[i + 3];
}

inline uint16_t Be16(const std::vector<uint8_t>& b, uint64_t at)
{
    return Holds(b, at, 2) ? (uint16_t)(b[(size_t)at] << 8 | b[(size_t)at + 1]) : 0;
}

inline uint32_t Be32Raw(const uint8_t* p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

inline uint16_t Be16Raw(const uint8_t* p)
{
    return (uint16_t)(p[0] << 8 | p[1]);
}

inline void Put32Raw(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)(v >> 24);
    p[1] = (uint8_t)(v >> 16);
    p[2] = (uint8_t)(v >> 8);
    p[3] = (uint8_t)v;
}

inline void Put16Raw(uint8_t* p, uint16_t v)
{
    p[0] = (uint8_t)(v >> 8);
    p[1] = (uint8_t)v;
}

// Writes only where the bytes hold the field.
inline void Put32(std::vector<uint8_t>& b, uint64_t at, uint32_t v)
{
    if (Holds(b, at, 4))
        Put32Raw(&b[(size_t)at], v);
}

inline void Put16(std::vector<uint8_t>& b, uint64_t at, uint16_t v)
{
    if (Holds(b, at, 2))
        Put16Raw(&b[(size_t)at], v);
}

inline uint64_t Sectors(uint64_t bytes)
{
    return (bytes + kSector - 1) / kSector;
}

inline uint64_t SectorBytes(uint64_t bytes)
{
    return Sectors(bytes) * kSector;
}

}  // namespace shrinkengine
