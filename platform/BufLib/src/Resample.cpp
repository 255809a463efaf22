/*
 * Resizes a picture one axis at a time. makeTaps works out which source pixels feed each output
 * pixel and with what weight, once for columns and once for rows; Resample then blends along the
 * source rows into mid, and blends rows of mid into dst. Nearest mode takes the same two passes
 * with a single tap of full weight. The sizes must be at least 1 and match the buffers, since the
 * passes index them without checks.
 */
#include "Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace buflib {
namespace {

const int kWeightBits = 14;
const int kMidBits = 6;  // fraction bits kept between the two passes

// The source pixels and fixed-point weights (summing to 1 << kWeightBits)
// of each output pixel along one axis.
struct Taps {
    int count = 0;                 // taps per output pixel
    std::vector<int> first;        // first source index of each output pixel
    std::vector<int32_t> weights;  // count per output pixel
};

Taps makeTaps(int in, int out, bool filtered)
{
    Taps t;
    const double scale = double(in) / out;
    t.first.resize(out);
    if (!filtered) {
        t.count = 1;
        t.weights.assign(out, 1 << kWeightBits);
        for (int i = 0; i < out; ++i)
            t.first[i] = std::min(in - 1, int((i + 0.5) * scale));
        return t;
    }
    const double support = std::max(1.0, scale);
    // Never more taps than source pixels, which keeps in - t.count below from going negative.
    t.count = std::min(in, int(std::ceil(support)) * 2 + 1);
    t.weights.assign(size_t(out) * t.count, 0);
    std::vector<double> w(t.count);
    for (int i = 0; i < out; ++i) {
        // Doubling a row gives scale 0.5 and support 1: output 1 has its centre at 0.25, so
        // sources 0 and 1 weigh 0.75 and 0.25.
        const double center = (i + 0.5) * scale - 0.5;
        int first = int(std::floor(center - support)) + 1;
        // Shifts the window inside the source, so first + k is a valid index for each tap. Taps
        // this brings in beyond the support get weight 0.
        first = std::max(0, std::min(first, in - t.count));
        double sum = 0;
        for (int k = 0; k < t.count; ++k) {
            const double d = std::fabs((first + k - center) / support);
            w[k] = d < 1 ? 1 - d : 0;
            sum += w[k];
        }
        if (sum <= 0) {  // centre outside every tap's reach: the nearest one
            const int nearest = std::max(0, std::min(in - 1, int(std::lround(center)))) - first;
            std::fill(w.begin(), w.end(), 0.0);
            w[std::max(0, std::min(t.count - 1, nearest))] = 1;
            sum = 1;
        }
        // Rounded weights; the rounding error goes to the largest.
        int32_t total = 0, largest = 0;
        int32_t* dst = &t.weights[size_t(i) * t.count];
        for (int k = 0; k < t.count; ++k) {
            dst[k] = int32_t(std::lround(w[k] / sum * (1 << kWeightBits)));
            total += dst[k];
            if (dst[k] > dst[largest])
                largest = k;
        }
        // Makes the sum exact, so flat areas keep their value. From 4 to 2, output 0 rounds to
        // 7022, 7022, 2341 and 0, which is 16385; the first tap drops to 7021.
        dst[largest] += (1 << kWeightBits) - total;
        t.first[i] = first;
    }
    return t;
}

}  // namespace

void Resample(const uint8_t* src, int sw, int sh, uint8_t* dst, int dw, int dh, bool filtered)
{
    const Taps tx = makeTaps(sw, dw, filtered);
    const Taps ty = makeTaps(sh, dh, filtered);
    // Horizontal pass, only over the source rows some output row uses.
    std::vector<char> used(sh, 0);
    for (int y = 0; y < dh; ++y)
        for (int k = 0; k < ty.count; ++k)
            if (ty.weights[size_t(y) * ty.count + k])
                used[ty.first[y] + k] = 1;
    const size_t midStride = size_t(dw) * 3;
    std::vector<uint16_t> mid(midStride * sh);
    // The first pass drops 8 of the 14 weight bits: a flat 255 becomes 255 * 16384 >> 8 = 16320,
    // which fits mid's 16 bits. The second pass shifts by 20 and returns 255.
    const int hShift = kWeightBits - kMidBits;
    for (int y = 0; y < sh; ++y) {
        if (!used[y])
            continue;
        const uint8_t* row = src + size_t(y) * sw * 3;
        uint16_t* out = &mid[midStride * y];
        for (int x = 0; x < dw; ++x) {
            const uint8_t* p = row + size_t(tx.first[x]) * 3;
            const int32_t* w = &tx.weights[size_t(x) * tx.count];
            int32_t r = 0, g = 0, b = 0;
            for (int k = 0; k < tx.count; ++k, p += 3) {
                r += p[0] * w[k];
                g += p[1] * w[k];
                b += p[2] * w[k];
            }
            out[0] = uint16_t((r + (1 << (hShift - 1))) >> hShift);
            out[1] = uint16_t((g + (1 << (hShift - 1))) >> hShift);
            out[2] = uint16_t((b + (1 << (hShift - 1))) >> hShift);
            out += 3;
        }
    }
    // Vertical pass, a whole output row at a time.
    std::vector<int32_t> acc(midStride);
    const int vShift = kWeightBits + kMidBits;
    for (int y = 0; y < dh; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const int32_t* w = &ty.weights[size_t(y) * ty.count];
        for (int k = 0; k < ty.count; ++k) {
            // Matches the test that filled used: a row skipped in the horizontal pass has weight 0
            // here and is not read.
            if (!w[k])
                continue;
            const uint16_t* in = &mid[midStride * (ty.first[y] + k)];
            const int32_t wk = w[k];
            for (size_t i = 0; i < midStride; ++i)
                acc[i] += in[i] * wk;
        }
        uint8_t* out = dst + midStride * y;
        for (size_t i = 0; i < midStride; ++i) {
            const int32_t v = (acc[i] + (1 << (vShift - 1))) >> vShift;
            out[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
}

}  // namespace buflib
