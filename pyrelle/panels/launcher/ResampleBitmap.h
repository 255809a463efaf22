#pragma once
// Resampling of a bitmap to another size by area averaging, in 12-bit fixed
// point (4096 = one whole pixel), through 24-bit bottom-up DIB rows.

#include <windows.h>

#include <vector>

// One entry per pixel of the longer axis: w0 is the pixel's share in the
// current cell of the other grid; w1 != 0 means the other grid moves on
// after this pixel, and w1 > 0 is the share that belongs to the next cell.
struct RESAMPLE_WEIGHT {
    int w0;
    int w1;
};

// n entries.  reduce: n the source length, m the target length (m <= n);
// else n the target length and m the source length (m <= n).
std::vector<RESAMPLE_WEIGHT> BuildResampleWeights(int n, int m, bool reduce);

// Rows of 24-bit pixels (bottom-up or top-down alike), each row padded to
// a multiple of 4 bytes.  The target must hold the target size.
void ShrinkBitmapBits(const BYTE* src, int w, int h, BYTE* dst, int width, int height);
void EnlargeBitmapBits(const BYTE* src, int w, int h, BYTE* dst, int width, int height);

// A new screen-compatible bitmap of width by height (their low 16 bits)
// with the source resampled into it; NULL when one side would grow and the
// other shrink, or on any failure.  The caller deletes it.
HBITMAP gfnResampleBitmap(HBITMAP source, int width, int height);
