#pragma once
// Binary PPM pictures (P6, 8 bits per sample) as the engine's helper
// programs read them: 0x00RRGGBB pixels, top row first.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool readPpm(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    int w = 0, h = 0, max = 0;
    bool ok = fscanf(f, "P6 %d %d %d", &w, &h, &max) == 3 && w > 0 && h > 0 && w <= 8192 && h <= 8192 &&
              max == 255 && fgetc(f) != EOF;
    if (ok) pixels->assign((size_t)w * h, 0);
    std::vector<unsigned char> row((size_t)w * 3);
    for (int y = 0; ok && y < h; ++y) {
        ok = fread(row.data(), 1, row.size(), f) == row.size();
        for (int x = 0; ok && x < w; ++x)
            (*pixels)[(size_t)y * w + x] = (uint32_t)row[3 * x] << 16 | (uint32_t)row[3 * x + 1] << 8 | row[3 * x + 2];
    }
    fclose(f);
    *width = w;
    *height = h;
    return ok;
}
