#pragma once
// Variable-length codes of MPEG-1 and MPEG-2 video (the code tables of the
// video syntax), looked up by value.

#include <cstdint>

namespace mpegcodec {

struct Vlc {
    uint32_t code = 0;
    int bits = 0;  // 0: no short code, use the escape
};

// macroblock_address_increment 1..33.
const Vlc& AddressIncrementCode(int increment);
// coded_block_pattern 1..63 (4:2:0).
const Vlc& BlockPatternCode(int pattern);
// motion_code -16..16.
const Vlc& MotionCode(int code);
// dct_dc_size 0..11, luminance or chrominance.
const Vlc& DcSizeCode(int size, bool chroma);
// DCT coefficient table zero (run 0..31, |level| >= 1), without the sign
// bit; bits 0 when the pair goes by escape.
const Vlc& CoefficientCode(int run, int level);

// Scan order: zigzag position -> raster index.
extern const uint8_t kZigzag[64];
// The intra weighting matrix this encoder sends, in raster order.
extern const uint8_t kIntraMatrix[64];

}  // namespace mpegcodec
