/*
 * Works out how finely each mantissa is quantized, from the exponents alone, in integer levels of
 * 128 units per 6 dB. ComputeMask turns exponents into a power level per bin, sums these into
 * bands and derives a masking curve. ComputeBap then lowers that curve by an offset and maps each
 * bin's height above it to a pointer. ComputeMask must fill the MaskCurve first, with the same
 * parameters; ComputeBap can then be repeated for many offsets without redoing the curve.
 */
#include "Ac3BitAlloc.h"

#include <math.h>

namespace q32video {
namespace ac3 {

namespace {

const int kSlowDecay[4] = {0x0f, 0x11, 0x13, 0x15};
const int kFastDecay[4] = {0x3f, 0x53, 0x67, 0x7b};
const int kSlowGain[4] = {0x540, 0x4d8, 0x478, 0x410};
const int kDbPerBit[4] = {0x000, 0x700, 0x900, 0xb00};
const int kFloor[8] = {0x2f0, 0x2b0, 0x270, 0x230, 0x1f0, 0x170, 0x0f0, -0x800};
const int kFastGain[8] = {0x080, 0x100, 0x180, 0x200, 0x280, 0x300, 0x380, 0x400};

// Hearing threshold per band at 48 kHz.
const int16_t kHearing[kBands] = {
    0x04d0, 0x04d0, 0x0440, 0x0400, 0x03e0, 0x03c0, 0x03b0, 0x03b0, 0x03a0, 0x03a0,
    0x03a0, 0x03a0, 0x03a0, 0x0390, 0x0390, 0x0390, 0x0380, 0x0380, 0x0370, 0x0370,
    0x0360, 0x0360, 0x0350, 0x0350, 0x0340, 0x0340, 0x0330, 0x0320, 0x0310, 0x0300,
    0x02f0, 0x02f0, 0x02f0, 0x02f0, 0x0300, 0x0310, 0x0340, 0x0390, 0x03e0, 0x0420,
    0x0460, 0x0490, 0x04a0, 0x0460, 0x0440, 0x0440, 0x0520, 0x0800, 0x0840, 0x0840};

const uint8_t kBapOfAddress[64] = {
    0,  1,  1,  1,  1,  1,  2,  2,  3,  3,  3,  4,  4,  5,  5,  6,  6,  6,  6,  7,  7,  7,
    7,  8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13,
    13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 15, 15, 15, 15, 15, 15, 15, 15, 15};

struct Tables {
    int bandStart[kBands + 1];
    uint8_t bandOf[kBins];
    // Log-addition: the power sum of two levels 2i units apart (128 units
    // per 6 dB) above the larger, rounded down.
    int16_t logAdd[256];
    Tables() {
        int at = 0, band = 0;
        // 28 bands of one bin, then 7 of 3, 6 of 6, 4 of 12 and 5 of 24.
        const int runs[5][2] = {{28, 1}, {7, 3}, {6, 6}, {4, 12}, {5, 24}};
        for (const auto& r : runs)
            for (int i = 0; i < r[0]; ++i) {
                // The first 28 bands equal their bins; band 28 covers bins 28-30, and band 35
                // begins at bin 49.
                bandStart[band] = at;
                for (int k = 0; k < r[1]; ++k) bandOf[at + k] = (uint8_t)band;
                at += r[1];
                ++band;
            }
        bandStart[kBands] = at;  // 253
        for (int b = at; b < kBins; ++b) bandOf[b] = 0;
        const double unitsPerDb = 128.0 / 6.0;
        for (int i = 0; i < 256; ++i) {
            const double db = 2.0 * i / unitsPerDb;
            // Entry 0 is 64: two equal levels add up to 3 dB more.
            logAdd[i] = (int16_t)floor(10.0 * log10(1.0 + pow(10.0, -db / 10.0)) * unitsPerDb);
        }
    }
};
const Tables& tables() {
    static const Tables t;
    return t;
}

// For 3000 and 2900 the difference 100 gives entry 50, which is 27, so the sum is 3027.
// Differences above 511 use the last entry.
int logadd(int a, int b) {
    const int c = a - b;
    int address = (c < 0 ? -c : c) >> 1;
    if (address > 255) address = 255;
    return (c >= 0 ? a : b) + tables().logAdd[address];
}

// Carries the low-frequency compensation from band to band. A rise of exactly 256, two exponent
// steps, sets it; a fall takes 64 off; otherwise it stays. From bin 20 on it loses 128 each time
// whatever the levels do: 320, 192, 64, 0.
int lowcomp(int a, int b0, int b1, int bin) {
    if (bin < 7) {
        if (b0 + 256 == b1) a = 384;
        else if (b0 > b1) a = a - 64 > 0 ? a - 64 : 0;
    } else if (bin < 20) {
        if (b0 + 256 == b1) a = 320;
        else if (b0 > b1) a = a - 64 > 0 ? a - 64 : 0;
    } else {
        a = a - 128 > 0 ? a - 128 : 0;
    }
    return a;
}

inline int maxi(int a, int b) { return a > b ? a : b; }

}  // namespace

const int kBapLevels[16] = {0, 3, 5, 7, 11, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int kBapBits[16] = {0, 0, 0, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 16};

// end must be from 1 to 253, where the bands stop, and exps must hold that many values up to 24.
void ComputeMask(const uint8_t* exps, int end, const BitAllocParams& p, MaskCurve* out) {
    const Tables& t = tables();
    out->end = end;
    int bandPsd[kBands] = {};
    // Exponent 0 gives 3072 and exponent 24 gives 0.
    for (int bin = 0; bin < end; ++bin) out->psd[bin] = (int16_t)(3072 - (exps[bin] << 7));
    int j = 0, k = t.bandOf[0], last;
    do {
        // The last band may be cut short: with end 145, band 45 sums bins 133-144 instead of
        // 133-156.
        last = t.bandStart[k + 1] < end ? t.bandStart[k + 1] : end;
        bandPsd[k] = out->psd[j++];
        for (; j < last; ++j) bandPsd[k] = logadd(bandPsd[k], out->psd[j]);
        ++k;
    } while (end > last);

    const int bandEnd = t.bandOf[end - 1] + 1;
    const int fgain = kFastGain[p.fgaincod], sgain = kSlowGain[p.sgaincod];
    const int fdecay = kFastDecay[p.fdcycod], sdecay = kSlowDecay[p.sdcycod];
    int excite[kBands] = {};
    int low = 0, fast = 0, slow = 0, begin = 7;
    low = lowcomp(low, bandPsd[0], bandPsd[1], 0);
    excite[0] = bandPsd[0] - fgain - low;
    low = lowcomp(low, bandPsd[1], bandPsd[2], 1);
    excite[1] = bandPsd[1] - fgain - low;
    // While the levels keep falling there is no decay from earlier bands. The first band not above
    // its successor ends this stretch, and fast and slow carry over from it into the next loop.
    for (int bin = 2; bin < 7; ++bin) {
        low = lowcomp(low, bandPsd[bin], bandPsd[bin + 1], bin);
        fast = bandPsd[bin] - fgain;
        slow = bandPsd[bin] - sgain;
        excite[bin] = fast - low;
        if (bandPsd[bin] <= bandPsd[bin + 1]) {
            begin = bin + 1;
            break;
        }
    }
    const int upTo = bandEnd < 22 ? bandEnd : 22;
    for (int bin = begin; bin < upTo; ++bin) {
        low = lowcomp(low, bandPsd[bin], bandPsd[bin + 1], bin);
        // Each curve sinks by its decay unless this band is loud enough to lift it. With the
        // default parameters the fast one starts 640 below the band and loses 83 a band, the slow
        // one 1240 and 19.
        fast = maxi(fast - fdecay, bandPsd[bin] - fgain);
        slow = maxi(slow - sdecay, bandPsd[bin] - sgain);
        excite[bin] = maxi(fast - low, slow);
    }
    for (int bin = 22; bin < bandEnd; ++bin) {
        fast = maxi(fast - fdecay, bandPsd[bin] - fgain);
        slow = maxi(slow - sdecay, bandPsd[bin] - sgain);
        excite[bin] = maxi(fast, slow);
    }
    const int knee = kDbPerBit[p.dbpbcod];
    for (int bin = 0; bin < bandEnd; ++bin) {
        // Quiet bands get a higher mask. With a knee of 2304, a band at 1904 gains 400 / 4 = 100.
        if (bandPsd[bin] < knee) excite[bin] += (knee - bandPsd[bin]) >> 2;
        out->mask[bin] = (int16_t)maxi(excite[bin], kHearing[bin]);
    }
}

void ComputeBap(const MaskCurve& m, int snroffset, const BitAllocParams& p, uint8_t* bap) {
    const Tables& t = tables();
    const int floor = kFloor[p.floorcod];
    int i = 0, j = t.bandOf[0], last;
    const int end = m.end;
    do {
        last = t.bandStart[j + 1] < end ? t.bandStart[j + 1] : end;
        // A larger offset lowers the mask and so gives more bits. Taking the floor off, clamping
        // at 0 and putting it back keeps the mask from going below the floor, in steps of 32 above
        // it. With floor -2048, offset 0 and mask 1000: 3048 becomes 3040, then 992.
        int mask = m.mask[j] - snroffset - floor;
        if (mask < 0) mask = 0;
        mask = (mask & 0x1fe0) + floor;
        for (; i < last; ++i) {
            // Each address step is 32 units, 1.5 dB. A level of 2048 over a mask of 992 gives
            // address 33, pointer 10. Levels under the mask clamp to address 0, pointer 0, and get
            // no bits.
            int address = (m.psd[i] - mask) >> 5;
            address = address < 0 ? 0 : address > 63 ? 63 : address;
            bap[i] = kBapOfAddress[address];
        }
        ++j;
    } while (end > last);
}

}  // namespace ac3
}  // namespace q32video
