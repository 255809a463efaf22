#pragma once
// Pictures of the menu drawing core: 0x00RRGGBB pixels, top row first, and
// their exchange with packed DIBs (a BITMAPINFOHEADER, the palette when it
// has one, then the rows).

#include <windows.h>

#include <cstdint>
#include <vector>

namespace menudraw {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB

    Picture() = default;
    Picture(int w, int h, uint32_t rgb = 0) : width(w), height(h), pixels((size_t)w * h, rgb) {}
    bool empty() const { return width <= 0 || height <= 0; }
    uint32_t& at(int x, int y) { return pixels[(size_t)y * width + x]; }
    uint32_t at(int x, int y) const { return pixels[(size_t)y * width + x]; }
};

// Scales to width x height: an area average where it shrinks, bilinear where
// it grows (each direction on its own).
Picture Scale(const Picture& picture, int width, int height);
// Turns a picture counter-clockwise by a multiple of 90 degrees (other
// angles are taken to the nearest quarter turn).
Picture TurnCounterClockwise(const Picture& picture, int degrees);
// The picture scaled to cover width x height, centred, the rest cut away.
// sourceAspect and targetAspect are the display width over height of the
// picture and of the area (0: square pixels).
Picture CoverCrop(const Picture& picture, int width, int height, double sourceAspect = 0, double targetAspect = 0);

// A packed DIB of 8, 24 or 32 bits (BI_RGB, rows bottom-up or top-down; 8
// bits through its palette) as a picture; empty when it is none of these.
Picture FromDib(const BITMAPINFOHEADER* dib);
// The size in bytes of a packed DIB: header, palette and rows; 0 when the
// header is not one FromDib reads.
size_t DibBytes(const BITMAPINFOHEADER* dib);
// A packed 24-bit BI_RGB DIB, rows bottom-up and padded to 4 bytes.
std::vector<uint8_t> ToDib24(const Picture& picture);
// A packed 8-bit DIB of the values (width x height, top row first) with the
// palette's colours (0x00RRGGBB, at most 256), rows bottom-up.
std::vector<uint8_t> ToDib8(const std::vector<uint8_t>& values, int width, int height,
                            const std::vector<uint32_t>& palette);

}  // namespace menudraw
