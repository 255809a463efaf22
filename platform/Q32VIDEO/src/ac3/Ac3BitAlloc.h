#pragma once
// The parametric bit allocation of A/52 (the decoder's own computation,
// which the encoder must repeat exactly): the power spectral density of the
// exponents, the banded masking curve and the bit allocation pointers of a
// full-bandwidth channel at 48 kHz without coupling or delta allocation.

#include <stdint.h>

namespace q32video {
namespace ac3 {

enum { kBins = 256, kBands = 50 };

struct BitAllocParams {
    int sdcycod = 2, fdcycod = 1, sgaincod = 1, dbpbcod = 2, floorcod = 7;
    int fgaincod = 4;
};

// What does not depend on the signal-to-noise offset: each bin's PSD and
// each band's masking curve before the offset.
struct MaskCurve {
    int16_t psd[kBins];
    int16_t mask[kBands];
    int end = 0;  // bins 0 .. end-1 carry mantissas
};

void ComputeMask(const uint8_t* exps, int end, const BitAllocParams& p, MaskCurve* out);
// Bit allocation pointers (0..15) for snroffset = ((csnroffst - 15) << 4 + fsnroffst) << 2.
void ComputeBap(const MaskCurve& m, int snroffset, const BitAllocParams& p, uint8_t* bap);

// Quantizer levels of a pointer (symmetric quantizers 1..5) and the bits of
// one mantissa (asymmetric quantizers 6..15; 0 for the grouped ones).
extern const int kBapLevels[16];
extern const int kBapBits[16];

}  // namespace ac3
}  // namespace q32video
