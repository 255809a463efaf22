/*
 * Turns 64 coefficients into samples with a pass over the rows and then one over the columns, in
 * integers throughout. idct() uses `last` to take shortcuts for a lone DC or a lone first row,
 * which give the same values as the full path. Clipping to 0..255 waits until putBlock() or
 * addBlock(), because a difference must keep its sign until it is added to the prediction.
 */
#include "Idct.h"

namespace q32video {

namespace {

// cos(k pi / 16) in 13 bits for the rows and 12 bits for the columns; rows
// keep 4 bits of fraction for the columns.  Within -2048..2047 no sum
// leaves 32 bits.
enum { R1 = 8035, R2 = 7568, R3 = 6811, R4 = 5793, R5 = 4551, R6 = 3135, R7 = 1598 };
enum { K1 = 4017, K2 = 3784, K3 = 3406, K4 = 2896, K5 = 2276, K6 = 1567, K7 = 799 };
// Each pass carries a factor of 1/2. For the rows 13 bits less 10 leave a gain of 8, that half
// times the 16 of the 4 fraction bits; for the columns 12 less 17 leave 1/32, the half with the 16
// taken out again.
const int kRowShift = 10, kColumnShift = 17;
const int kRowRound = 1 << (kRowShift - 1), kColumnRound = 1 << (kColumnShift - 1);

inline BYTE clipped(int v) { return (BYTE)(v < 0 ? 0 : v > 255 ? 255 : v); }

inline short saturate(int v) { return (short)(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void row(const short* x, int* y) {
    if (!(x[1] | x[2] | x[3] | x[4] | x[5] | x[6] | x[7])) {
        const int v = (x[0] * R4 + kRowRound) >> kRowShift;
        for (int i = 0; i < 8; ++i) y[i] = v;
        return;
    }
    const int t0 = (x[0] + x[4]) * R4, t1 = (x[0] - x[4]) * R4;
    // Even coefficients make the e terms and odd ones the o terms. Outputs i and 7 - i use the
    // same pair and differ in the sign of the odd part.
    const int p = x[2] * R2 + x[6] * R6, q = x[2] * R6 - x[6] * R2;
    const int e0 = t0 + p, e3 = t0 - p, e1 = t1 + q, e2 = t1 - q;
    const int o0 = x[1] * R1 + x[3] * R3 + x[5] * R5 + x[7] * R7;
    const int o1 = x[1] * R3 - x[3] * R7 - x[5] * R1 - x[7] * R5;
    const int o2 = x[1] * R5 - x[3] * R1 + x[5] * R7 + x[7] * R3;
    const int o3 = x[1] * R7 - x[3] * R5 + x[5] * R3 - x[7] * R1;
    y[0] = (e0 + o0 + kRowRound) >> kRowShift, y[7] = (e0 - o0 + kRowRound) >> kRowShift;
    y[1] = (e1 + o1 + kRowRound) >> kRowShift, y[6] = (e1 - o1 + kRowRound) >> kRowShift;
    y[2] = (e2 + o2 + kRowRound) >> kRowShift, y[5] = (e2 - o2 + kRowRound) >> kRowShift;
    y[3] = (e3 + o3 + kRowRound) >> kRowShift, y[4] = (e3 - o3 + kRowRound) >> kRowShift;
}

void column(const int* x, short* y) {
    // x and y step by 8.
    const int t0 = (x[0] + x[32]) * K4, t1 = (x[0] - x[32]) * K4;
    const int p = x[16] * K2 + x[48] * K6, q = x[16] * K6 - x[48] * K2;
    const int e0 = t0 + p, e3 = t0 - p, e1 = t1 + q, e2 = t1 - q;
    const int o0 = x[8] * K1 + x[24] * K3 + x[40] * K5 + x[56] * K7;
    const int o1 = x[8] * K3 - x[24] * K7 - x[40] * K1 - x[56] * K5;
    const int o2 = x[8] * K5 - x[24] * K1 + x[40] * K7 + x[56] * K3;
    const int o3 = x[8] * K7 - x[24] * K5 + x[40] * K3 - x[56] * K1;
    y[0] = saturate((e0 + o0 + kColumnRound) >> kColumnShift), y[56] = saturate((e0 - o0 + kColumnRound) >> kColumnShift);
    y[8] = saturate((e1 + o1 + kColumnRound) >> kColumnShift), y[48] = saturate((e1 - o1 + kColumnRound) >> kColumnShift);
    y[16] = saturate((e2 + o2 + kColumnRound) >> kColumnShift), y[40] = saturate((e2 - o2 + kColumnRound) >> kColumnShift);
    y[24] = saturate((e3 + o3 + kColumnRound) >> kColumnShift), y[32] = saturate((e3 - o3 + kColumnRound) >> kColumnShift);
}

}  // namespace

void idct(short* block, int last) {
    int rows[64];
    if (last == 0) {
        // A DC of 80 gives r = (463440 + 512) >> 10 = 453, then (1311888 + 65536) >> 17 = 10, an
        // eighth of the DC.
        const int r = (block[0] * R4 + kRowRound) >> kRowShift;
        const short v = saturate((r * K4 + kColumnRound) >> kColumnShift);
        for (int i = 0; i < 64; ++i) block[i] = v;
        return;
    }
    // With last = 17 three rows are transformed and the others zeroed, so a `last` that is too low
    // drops coefficients.
    const int rowCount = last / 8 + 1;
    for (int r = 0; r < rowCount; ++r) row(block + 8 * r, rows + 8 * r);
    for (int i = rowCount * 8; i < 64; ++i) rows[i] = 0;
    if (rowCount == 1) {
        for (int c = 0; c < 8; ++c) {
            const short v = saturate((rows[c] * K4 + kColumnRound) >> kColumnShift);
            for (int r = 0; r < 8; ++r) block[8 * r + c] = v;
        }
        return;
    }
    for (int c = 0; c < 8; ++c) column(rows + c, block + c);
}

void putBlock(const short* block, BYTE* to, int stride) {
    for (int r = 0; r < 8; ++r, to += stride, block += 8)
        for (int i = 0; i < 8; ++i) to[i] = clipped(block[i]);
}

void addBlock(const short* block, BYTE* to, int stride) {
    for (int r = 0; r < 8; ++r, to += stride, block += 8)
        for (int i = 0; i < 8; ++i) to[i] = clipped(to[i] + block[i]);
}

}  // namespace q32video
