#pragma once
// Reads a baseline JPEG file at an eighth, a quarter or half of its size
// straight from its coefficients (the blocks' low frequencies only), which
// is far quicker than decoding every pixel and averaging them down.

#include <mpegcodec/MpegCodec.h>

#include <string>

namespace snvslide {

// The picture in `path` at 1, 2 or 4 pixels of every 8 in each direction
// (`perBlock`), or the picture's own size when `perBlock` is 0 (only its
// size is read). False for a file that is not a baseline (sequential,
// Huffman-coded, 8-bit) JPEG of one scan that this reader takes: the
// caller reads it otherwise.
bool ReadJpegReduced(const std::string& path, int perBlock, mpegcodec::RgbImage* out, int* width, int* height);

}  // namespace snvslide
