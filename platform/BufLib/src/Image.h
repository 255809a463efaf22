#pragma once
// What an HBLIMAGE points to.

#include <cstdint>
#include <vector>

struct BLIMAGE_ {
    static const uint32_t kMagic = 0x474D4942;  // "BIMG"
    uint32_t magic = kMagic;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width x height x 3, rows from the top, R G B
};
