#include "Dct.h"

#include <algorithm>
#include <cstdlib>

namespace mpegcodec {

namespace {

// The factored 8-point transform of Loeffler, Ligtenberg and Moschytz in
// fixed point: constants of 13 fractional bits, the first pass keeping two
// more bits than the input, the second removing them with rounding.
const int kConstBits = 13, kPassBits = 2;
constexpr int Fix(double x) { return (int)(x * (1 << kConstBits) + 0.5); }
const int c0298 = Fix(0.298631336), c0390 = Fix(0.390180644), c0541 = Fix(0.541196100),
          c0765 = Fix(0.765366865), c0899 = Fix(0.899976223), c1175 = Fix(1.175875602),
          c1501 = Fix(1.501321110), c1847 = Fix(1.847759065), c1961 = Fix(1.961570560),
          c2053 = Fix(2.053119869), c2562 = Fix(2.562915447), c3072 = Fix(3.072711026);

inline int Descale(long long x, int n) { return (int)((x + (1ll << (n - 1))) >> n); }
inline int Descale(int x, int n) { return (x + (1 << (n - 1))) >> n; }

// One 8-point forward transform of s (stride `step`) into d (32 bits hold
// it for residuals of 9 bits), every output
// scaled by 2 sqrt(2) against the orthonormal transform: the sums shifted
// up by `up` bits and down by `sumDown`, the products descaled by `down`.
template <typename In>
void Forward8(const In* s, int step, int* d, int dstep, int up, int sumDown, int down) {
    const int t0 = s[0] + s[7 * step], t7 = s[0] - s[7 * step];
    const int t1 = s[step] + s[6 * step], t6 = s[step] - s[6 * step];
    const int t2 = s[2 * step] + s[5 * step], t5 = s[2 * step] - s[5 * step];
    const int t3 = s[3 * step] + s[4 * step], t4 = s[3 * step] - s[4 * step];
    const int t10 = t0 + t3, t13 = t0 - t3, t11 = t1 + t2, t12 = t1 - t2;
    d[0] = sumDown ? Descale(t10 + t11, sumDown) : (int)((t10 + t11) << up);
    d[4 * dstep] = sumDown ? Descale(t10 - t11, sumDown) : (int)((t10 - t11) << up);
    const int z1 = (t12 + t13) * c0541;
    d[2 * dstep] = Descale(z1 + t13 * c0765, down);
    d[6 * dstep] = Descale(z1 - t12 * c1847, down);
    int a1 = t4 + t7, a2 = t5 + t6, a3 = t4 + t6, a4 = t5 + t7;
    const int z5 = (a3 + a4) * c1175;
    const int b4 = t4 * c0298, b5 = t5 * c2053, b6 = t6 * c3072, b7 = t7 * c1501;
    a1 *= -c0899;
    a2 *= -c2562;
    a3 = a3 * -c1961 + z5;
    a4 = a4 * -c0390 + z5;
    d[7 * dstep] = Descale(b4 + a1 + a3, down);
    d[5 * dstep] = Descale(b5 + a2 + a4, down);
    d[3 * dstep] = Descale(b6 + a2 + a3, down);
    d[dstep] = Descale(b7 + a1 + a4, down);
}

// One 8-point inverse transform, its sums in Acc; the outputs scaled by 2 sqrt(2) against
// the orthonormal inverse, times 2^(kConstBits), then descaled by `down`.
template <typename Acc, typename In>
void Inverse8(const In* s, int step, int* d, int dstep, int down) {
    Acc z2 = s[2 * step], z3 = s[6 * step];
    Acc z1 = (z2 + z3) * c0541;
    const Acc e2 = z1 - z3 * c1847, e3 = z1 + z2 * c0765;
    z2 = s[0];
    z3 = s[4 * step];
    const Acc e0 = (z2 + z3) << kConstBits, e1 = (z2 - z3) << kConstBits;
    const Acc t10 = e0 + e3, t13 = e0 - e3, t11 = e1 + e2, t12 = e1 - e2;
    Acc o0 = s[7 * step], o1 = s[5 * step], o2 = s[3 * step], o3 = s[step];
    Acc a1 = o0 + o3, a2 = o1 + o2, a3 = o0 + o2, a4 = o1 + o3;
    const Acc z5 = (a3 + a4) * c1175;
    o0 *= c0298;
    o1 *= c2053;
    o2 *= c3072;
    o3 *= c1501;
    a1 *= -c0899;
    a2 *= -c2562;
    a3 = a3 * -c1961 + z5;
    a4 = a4 * -c0390 + z5;
    o0 += a1 + a3;
    o1 += a2 + a4;
    o2 += a2 + a3;
    o3 += a1 + a4;
    d[0] = Descale(t10 + o3, down);
    d[7 * dstep] = Descale(t10 - o3, down);
    d[dstep] = Descale(t11 + o2, down);
    d[6 * dstep] = Descale(t11 - o2, down);
    d[2 * dstep] = Descale(t12 + o1, down);
    d[5 * dstep] = Descale(t12 - o1, down);
    d[3 * dstep] = Descale(t13 + o0, down);
    d[4 * dstep] = Descale(t13 - o0, down);
}

}  // namespace

void ForwardDct(const int16_t in[64], int out[64]) {
    int tmp[64];
    // Rows: scaled by 2 sqrt(2), two bits kept.
    for (int y = 0; y < 8; ++y) Forward8(in + y * 8, 1, tmp + y * 8, 1, kPassBits, 0, kConstBits - kPassBits);
    // Columns: scaled by 2 sqrt(2) again: 8 times the orthonormal transform
    // and the two bits in all.
    for (int x = 0; x < 8; ++x) Forward8(tmp + x, 8, out + x, 8, 0, kPassBits, kConstBits + kPassBits);
}

void InverseDct(const int16_t in[64], int16_t out[64]) {
    int tmp[64], res[64];
    // Columns in 32 bits: coefficients of 12 bits keep the sums well
    // within them.
    int peak = 0;
    for (int x = 0; x < 8; ++x) {
        const int16_t* c = in + x;
        // A column of zeros but its first stays flat.
        if (!c[8] && !c[16] && !c[24] && !c[32] && !c[40] && !c[48] && !c[56]) {
            const int v = c[0] * (1 << kPassBits);
            for (int y = 0; y < 8; ++y) tmp[y * 8 + x] = v;
        } else {
            Inverse8<int>(c, 8, tmp + x, 8, kConstBits - kPassBits);
        }
    }
    for (int v : tmp) peak = std::max(peak, std::abs(v));
    // Rows: 32 bits for what real pictures give, 64 beyond. The two passes
    // scale by 8: three bits, and the kept two, go.
    for (int y = 0; y < 8; ++y) {
        if (peak < (1 << 16)) Inverse8<int>(tmp + y * 8, 1, res + y * 8, 1, kConstBits + kPassBits + 3);
        else Inverse8<long long>(tmp + y * 8, 1, res + y * 8, 1, kConstBits + kPassBits + 3);
    }
    for (int i = 0; i < 64; ++i) out[i] = (int16_t)(res[i] < -256 ? -256 : res[i] > 255 ? 255 : res[i]);
}

}  // namespace mpegcodec
