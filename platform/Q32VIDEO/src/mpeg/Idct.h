#pragma once
// The 8x8 inverse DCT of MPEG video, in fixed point within the accuracy
// IEEE 1180 asks of it.

#include <windows.h>

namespace q32video {

// The block (64 coefficients in raster order, each within -2048..2047) is
// transformed in place; `last` is the highest raster position that may be
// non-zero (0 for a block of its DC alone).
void idct(short* block, int last);

// Writes the transformed block to 8 rows of pixels: intra blocks as they
// are, others added to the prediction already there; clipped to 0..255.
void putBlock(const short* block, BYTE* to, int stride);
void addBlock(const short* block, BYTE* to, int stride);

}  // namespace q32video
