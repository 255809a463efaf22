#pragma once
// UDF (ECMA-167) structures of a planned session.

#include "SessionPlan.h"

#include <cstdint>
#include <vector>

namespace discfs {

uint16_t UdfCrc(const uint8_t* data, size_t len);

// A directory's file identifier descriptors (unpadded bytes).
std::vector<uint8_t> BuildUdfDirectory(const SessionPlan& plan, int dir);

// Blocks of the volume, each into a zeroed 2048-byte buffer.
enum class UdfBlock {
    Bea, Nsr, Tea,                                   // volume recognition sequence
    Pvd, Iuvd, Pd, Lvd, Usd, Td,                     // volume descriptor sequence
    Lvid, LvidTd, Anchor, Fsd,
};
void BuildUdfBlock(const SessionPlan& plan, UdfBlock what, uint32_t location, uint8_t* block);
// File entries of a directory (index into plan.dirs) or a file (plan.files).
void BuildUdfDirEntry(const SessionPlan& plan, int dir, uint8_t* block);
void BuildUdfFileEntry(const SessionPlan& plan, int file, uint8_t* block);

}  // namespace discfs
