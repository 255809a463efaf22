#pragma once
// ISO 9660 and Joliet structures of a planned session.

#include "SessionPlan.h"

#include <cstdint>
#include <vector>

namespace discfs {

// A path table (bytes, unpadded) of the ISO tree or the Joliet tree.
std::vector<uint8_t> BuildPathTable(const SessionPlan& plan, bool joliet, bool bigEndian);
// A directory's records, padded to whole blocks; the index is into
// plan.isoDirs (ISO) or plan.dirs (Joliet).
std::vector<uint8_t> BuildIsoDirectory(const SessionPlan& plan, int index, bool joliet);
// Primary (joliet false) or Joliet supplementary volume descriptor.
void BuildVolumeDescriptor(const SessionPlan& plan, bool joliet, uint8_t* block);
void BuildTerminator(uint8_t* block);

// Byte helpers shared with the reader.
inline void PutLE16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
inline void PutBE16(uint8_t* p, uint32_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
inline void PutLE32(uint8_t* p, uint32_t v) { PutLE16(p, v); PutLE16(p + 2, v >> 16); }
inline void PutBE32(uint8_t* p, uint32_t v) { PutBE16(p, v >> 16); PutBE16(p + 2, v); }
inline void PutBoth16(uint8_t* p, uint32_t v) { PutLE16(p, v); PutBE16(p + 2, v); }
inline void PutBoth32(uint8_t* p, uint32_t v) { PutLE32(p, v); PutBE32(p + 4, v); }
inline void PutLE64(uint8_t* p, uint64_t v) { PutLE32(p, uint32_t(v)); PutLE32(p + 4, uint32_t(v >> 32)); }
inline uint32_t GetLE16(const uint8_t* p) { return p[0] | (p[1] << 8); }
inline uint32_t GetLE32(const uint8_t* p) { return GetLE16(p) | (GetLE16(p + 2) << 16); }
inline uint32_t GetBE16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

}  // namespace discfs
