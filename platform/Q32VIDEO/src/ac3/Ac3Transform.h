#pragma once
// The analysis transforms of A/52: a 512-point block windowed with the
// Kaiser-Bessel-derived window (alpha 5) into 256 coefficients, or into two
// transforms of 128 coefficients whose coefficients interleave.

namespace q32video {
namespace ac3 {

// samples: 512 input samples (the previous block's last 256, then 256 new).
void LongMdct(const float* samples, float* coef);
void ShortMdct(const float* samples, float* coef);
// The direct sum of the long transform's definition (for tests).
void LongMdctReference(const float* samples, float* coef);

}  // namespace ac3
}  // namespace q32video
