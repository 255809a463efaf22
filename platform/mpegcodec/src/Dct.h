#pragma once
// The 8x8 discrete cosine transform of MPEG video (orthonormal: the DC
// term is eight times the block's mean) and its inverse.

#include <cstdint>

namespace mpegcodec {

// in: 64 samples, raster order; out: 64 coefficients, raster order,
// eight times the orthonormal ones (three bits of fraction).
void ForwardDct(const int16_t in[64], int out[64]);
// in: 64 coefficients; out: samples rounded to integers, clamped to
// -256..255 as a decoder does.
void InverseDct(const int16_t in[64], int16_t out[64]);

}  // namespace mpegcodec
