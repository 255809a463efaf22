/*
 * Fetches a block from a reference plane, interpolating at half-sample positions. predict() first
 * makes sure that all samples needed can be read, building a padded copy at the borders, so the
 * inner loops need no border tests. dispatch() then turns the half-sample flags into one of the
 * instantiations of run().
 */
#include "MotionCompensation.h"

#include <string.h>

namespace q32video {

namespace {

template <int HX, int HY, bool AVG>
void run(BYTE* to, int toStride, const BYTE* s, int stride, int w, int h) {
    for (int r = 0; r < h; ++r, to += toStride, s += stride) {
        for (int i = 0; i < w; ++i) {
            int v;
            if (!HX && !HY) v = s[i];
            else if (HX && !HY) v = (s[i] + s[i + 1] + 1) >> 1;
            else if (!HX && HY) v = (s[i] + s[i + stride] + 1) >> 1;
            else v = (s[i] + s[i + 1] + s[i + stride] + s[i + stride + 1] + 2) >> 2;
            // Interpolation is rounded before this second average: 10 and 13 give 12, and with 15
            // already in place (15 + 12 + 1) >> 1 = 14.
            to[i] = AVG ? (BYTE)((to[i] + v + 1) >> 1) : (BYTE)v;
        }
    }
}

template <bool AVG>
void dispatch(BYTE* to, int toStride, const BYTE* s, int stride, int hx, int hy, int w, int h) {
    switch (hx | hy << 1) {
    case 0:
        if (!AVG) {
            for (int r = 0; r < h; ++r, to += toStride, s += stride) memcpy(to, s, (size_t)w);
            return;
        }
        run<0, 0, AVG>(to, toStride, s, stride, w, h);
        return;
    case 1: run<1, 0, AVG>(to, toStride, s, stride, w, h); return;
    case 2: run<0, 1, AVG>(to, toStride, s, stride, w, h); return;
    default: run<1, 1, AVG>(to, toStride, s, stride, w, h); return;
    }
}

}  // namespace

void predict(BYTE* to, int toStride, const PlaneView& from, int x, int y, int hx, int hy, int w, int h, bool average) {
    const BYTE* s;
    int stride;
    // Room for a 16 x 16 block and the extra column and row of half-sample positions; a larger w
    // or h would overrun it.
    BYTE edge[17 * 17];
    // At width 720 and w = 16, x = 704 lies inside with hx = 0, but with hx = 1 it needs column
    // 720 and takes the padded path.
    if (x >= 0 && y >= 0 && x + w + hx <= from.width && y + h + hy <= from.height) {
        s = from.base + (ptrdiff_t)y * from.stride + x;
        stride = from.stride;
    } else {
        // Reaching out of the picture: the block with its edges repeated.
        for (int r = 0; r <= h; ++r) {
            int sy = y + r;
            sy = sy < 0 ? 0 : sy >= from.height ? from.height - 1 : sy;
            for (int c = 0; c <= w; ++c) {
                int sx = x + c;
                sx = sx < 0 ? 0 : sx >= from.width ? from.width - 1 : sx;
                edge[r * 17 + c] = from.base[(ptrdiff_t)sy * from.stride + sx];
            }
        }
        s = edge;
        stride = 17;
    }
    if (average) dispatch<true>(to, toStride, s, stride, hx, hy, w, h);
    else dispatch<false>(to, toStride, s, stride, hx, hy, w, h);
}

}  // namespace q32video
