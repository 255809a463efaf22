#pragma once
// Writes small PNG files for tests that need skin images: 8-bit RGBA,
// uncompressed deflate blocks, so that any decoder reads them.

#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

// Pixels are 0xAARRGGBB, row by row from the top.  True when written.
bool writePng(const std::string& path, int width, int height,
              const std::vector<uint32_t>& argb);

// A width x height image of one colour.
std::vector<uint32_t> solidPixels(int width, int height, uint32_t argb);

}  // namespace testkit
