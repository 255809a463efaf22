#pragma once
// Separable resampling of packed 24-bit rows.

#include <cstdint>

namespace buflib {

// Resizes src (sw x sh) into dst (dw x dh), both packed 3-byte pixels from
// the top.  filtered: a tent filter widened to the reduction (each output
// pixel weighs every source pixel it covers; bilinear when enlarging);
// otherwise the nearest pixel.
void Resample(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, bool filtered);

}  // namespace buflib
