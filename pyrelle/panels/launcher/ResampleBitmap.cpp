/*
 * Scales a bitmap by reading it as 24-bit rows, blending pixels by fixed-point weights and writing
 * the result to a new bitmap. One weight table is built for each axis, and a pixel's share is the
 * product of its column and row weights. Shrinking walks the source and adds each pixel to the
 * target cells it touches; enlarging walks the target and blends up to four source pixels for
 * each. The tables run along the longer axis, so a single call cannot grow one side and shrink the
 * other.
 */
#include "ResampleBitmap.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Largest pixel count a skin image may have (8192 by 8192).
const int64_t kMaxPixels = 8192LL * 8192LL;

// Rounds a row up to 4 bytes: 5 pixels take 15 bytes and so 16. The sum is done in 64 bits so that
// a large width cannot overflow.
int64_t RowBytes(int width) { return ((int64_t)width * 3 + 3) & ~3LL; }

}  // namespace

// Steps along the longer axis, with d as the part of the current cell already used. Reducing 3 to
// 2 gives (2730, 0), (1365, 1365), (2730, -1): the middle pixel is split, and each cell totals
// 4095. Enlarging 2 to 3 gives (4096, 0), (2048, 2048), (4096, -1).
std::vector<RESAMPLE_WEIGHT> BuildResampleWeights(int n, int m, bool reduce) {
    std::vector<RESAMPLE_WEIGHT> table(n > 0 ? n : 0);
    if (n <= 0 || m <= 0) return table;
    const int c = reduce ? n : m;
    const int b = reduce ? (int)((int64_t)m * 4096 / n) : 4096;
    int d = 0;
    for (int i = 0; i < n; ++i) {
        const int f = m + d;
        if (f > n) {
            table[i].w0 = (int)((int64_t)(n - d) * 4096 / c);
            table[i].w1 = (int)((int64_t)(f - n) * 4096 / c);
            d = f - n;
        } else {
            table[i].w0 = b;
            // The pixel ends exactly on a cell border: -1 moves the other grid on without giving
            // the next cell a share. That is why the callers test != 0 to advance but > 0 to add.
            if (f == n) {
                table[i].w1 = -1;
                d = 0;
            } else {
                table[i].w1 = 0;
                d = f;
            }
        }
    }
    return table;
}

void ShrinkBitmapBits(const BYTE* src, int w, int h, BYTE* dst, int width, int height) {
    const std::vector<RESAMPLE_WEIGHT> xs = BuildResampleWeights(w, width, true);
    const std::vector<RESAMPLE_WEIGHT> ys = BuildResampleWeights(h, height, true);
    const int64_t srcRow = RowBytes(w), dstRow = RowBytes(width);
    // Sums of weight x weight x channel stay below 2^32: unsigned.
    std::vector<uint32_t> current(3 * (size_t)width + 3, 0), next(3 * (size_t)width + 3, 0);
    int ty = 0;
    for (int sy = 0; sy < h && ty < height; ++sy) {
        const BYTE* row = src + sy * srcRow;
        const RESAMPLE_WEIGHT& y = ys[sy];
        int tx = 0;
        for (int sx = 0; sx < w && tx < width; ++sx) {
            const RESAMPLE_WEIGHT& x = xs[sx];
            for (int ch = 0; ch < 3; ++ch) {
                const uint32_t v = row[sx * 3 + ch];
                current[tx * 3 + ch] += (uint32_t)x.w0 * (uint32_t)y.w0 * v;
                // The sums hold one pixel more than the target width, which gives the tx + 1
                // column room at the right edge.
                if (x.w1 > 0) current[(tx + 1) * 3 + ch] += (uint32_t)x.w1 * (uint32_t)y.w0 * v;
                if (y.w1 > 0) {
                    next[tx * 3 + ch] += (uint32_t)x.w0 * (uint32_t)y.w1 * v;
                    if (x.w1 > 0) next[(tx + 1) * 3 + ch] += (uint32_t)x.w1 * (uint32_t)y.w1 * v;
                }
            }
            if (x.w1 != 0) ++tx;
        }
        if (y.w1 != 0) {
            BYTE* out = dst + ty * dstRow;
            // Two 12-bit weights make 24 fraction bits, which the shift drops. The weights are
            // rounded down, so a full white cell reaches at most 255 and cannot wrap.
            for (int i = 0; i < 3 * width; ++i) out[i] = (BYTE)(current[i] >> 24);
            // The finished sums are cleared before the swap: the shares carried into the next row
            // become current, and the new next row starts at zero.
            std::fill(current.begin(), current.end(), 0u);
            current.swap(next);
            ++ty;
        }
    }
}

void EnlargeBitmapBits(const BYTE* src, int w, int h, BYTE* dst, int width, int height) {
    const std::vector<RESAMPLE_WEIGHT> xs = BuildResampleWeights(width, w, false);
    const std::vector<RESAMPLE_WEIGHT> ys = BuildResampleWeights(height, h, false);
    const int64_t srcRow = RowBytes(w), dstRow = RowBytes(width);
    // Past the last row or column the edge pixel is repeated, which keeps the c + 1 and r + 1
    // reads inside the source.
    auto pixel = [&](int r, int c, int ch) -> uint32_t {
        if (r >= h) r = h - 1;
        if (c >= w) c = w - 1;
        return src[r * srcRow + c * 3 + ch];
    };
    int r = 0;
    for (int ty = 0; ty < height && r < h; ++ty) {
        const RESAMPLE_WEIGHT& y = ys[ty];
        BYTE* out = dst + ty * dstRow;
        int c = 0;
        for (int tx = 0; tx < width; ++tx) {
            const RESAMPLE_WEIGHT& x = xs[tx];
            for (int ch = 0; ch < 3; ++ch) {
                uint32_t sum = (uint32_t)x.w0 * (uint32_t)y.w0 * pixel(r, c, ch);
                if (x.w1 > 0) sum += (uint32_t)x.w1 * (uint32_t)y.w0 * pixel(r, c + 1, ch);
                if (y.w1 > 0) sum += (uint32_t)x.w0 * (uint32_t)y.w1 * pixel(r + 1, c, ch);
                if (x.w1 > 0 && y.w1 > 0) sum += (uint32_t)x.w1 * (uint32_t)y.w1 * pixel(r + 1, c + 1, ch);
                out[tx * 3 + ch] = (BYTE)(sum >> 24);
            }
            if (x.w1 != 0) ++c;
        }
        if (y.w1 != 0) ++r;
    }
}

HBITMAP gfnResampleBitmap(HBITMAP source, int width, int height) {
    // A size of 65536 becomes 0 here and is refused below.
    width &= 0xFFFF;
    height &= 0xFFFF;
    BITMAP bm;
    if (!source || !::GetObject(source, sizeof bm, &bm)) return NULL;
    const int w = bm.bmWidth, h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    if (w <= 0 || h <= 0 || width <= 0 || height <= 0) return NULL;
    if ((width < w && height > h) || (width > w && height < h)) return NULL;
    if ((int64_t)w * h > kMaxPixels || (int64_t)width * height > kMaxPixels) return NULL;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = (DWORD)(RowBytes(w) * h);

    BYTE* in = new (std::nothrow) BYTE[(size_t)(RowBytes(w) * h)];
    BYTE* out = new (std::nothrow) BYTE[(size_t)(RowBytes(width) * height)];
    HBITMAP result = NULL;
    HDC screen = ::GetDC(NULL);
    // Fewer rows than asked for count as failure, so a partly read source is not resampled.
    if (in && out && screen && ::GetDIBits(screen, source, 0, h, in, &info, DIB_RGB_COLORS) == h) {
        std::memset(out, 0, (size_t)(RowBytes(width) * height));
        // An unchanged side may go either way: with equal lengths each weight is 4096 followed by
        // a step, which copies the pixels.
        if (width <= w && height <= h)
            ShrinkBitmapBits(in, w, h, out, width, height);
        else
            EnlargeBitmapBits(in, w, h, out, width, height);
        result = ::CreateCompatibleBitmap(screen, width, height);
        if (result) {
            // The header that described the source is reused for the target; only its size fields
            // differ.
            info.bmiHeader.biWidth = width;
            info.bmiHeader.biHeight = height;
            info.bmiHeader.biSizeImage = (DWORD)(RowBytes(width) * height);
            if (::SetDIBits(screen, result, 0, height, out, &info, DIB_RGB_COLORS) != height) {
                ::DeleteObject(result);
                result = NULL;
            }
        }
    }
    if (screen) ::ReleaseDC(NULL, screen);
    delete[] in;
    delete[] out;
    return result;
}
