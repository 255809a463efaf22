#include "Ac3Encoder.h"

#include <math.h>
#include <string.h>

#include "Ac3Bits.h"
#include "Ac3Transform.h"

namespace q32video {
namespace ac3 {

namespace {

const int kRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};

enum { kReuse = 0, kD15 = 1, kD25 = 2, kD45 = 3 };
const int kGroupSize[4] = {0, 1, 2, 4};

int exponentGroups(int strategy, int end) {
    switch (strategy) {
    case kD15: return (end - 1) / 3;
    case kD25: return (end - 1 + 3) / 6;
    case kD45: return (end - 1 + 9) / 12;
    }
    return 0;
}

// One channel's exponent set as sent: the coded groups and the exponent
// every bin gets from them.
struct ExponentSet {
    int strategy = kD15;
    uint8_t first = 0;
    std::vector<uint8_t> groups;  // 7-bit codes
    uint8_t exp[kBins];
};

// Turns wanted exponents (the largest each bin may have) into a codable set:
// shared by the strategy's groups, steps of at most 2, the first at most 15.
void codeExponents(const uint8_t* wanted, int end, int strategy, ExponentSet* set) {
    set->strategy = strategy;
    const int g = kGroupSize[strategy];
    const int n = exponentGroups(strategy, end) * 3;  // differential exponents
    std::vector<int> e(n + 1);
    e[0] = wanted[0] > 15 ? 15 : wanted[0];
    for (int i = 1; i <= n; ++i) {
        int m = 24;
        for (int k = 0; k < g; ++k) {
            const int bin = 1 + (i - 1) * g + k;
            if (bin < end && wanted[bin] < m) m = wanted[bin];
        }
        // Bins past the bandwidth: whatever keeps the steps small.
        if (1 + (i - 1) * g >= end) m = e[i - 1];
        e[i] = m;
    }
    for (int i = 1; i <= n; ++i)
        if (e[i] > e[i - 1] + 2) e[i] = e[i - 1] + 2;
    for (int i = n - 1; i >= 0; --i)
        if (e[i] > e[i + 1] + 2) e[i] = e[i + 1] + 2;
    set->first = (uint8_t)e[0];
    set->groups.resize(n / 3);
    for (int k = 0; k < n / 3; ++k) {
        const int d0 = e[3 * k + 1] - e[3 * k] + 2;
        const int d1 = e[3 * k + 2] - e[3 * k + 1] + 2;
        const int d2 = e[3 * k + 3] - e[3 * k + 2] + 2;
        set->groups[k] = (uint8_t)(d0 * 25 + d1 * 5 + d2);
    }
    memset(set->exp, 24, sizeof set->exp);
    set->exp[0] = (uint8_t)e[0];
    for (int i = 1; i <= n; ++i)
        for (int k = 0; k < g; ++k) {
            const int bin = 1 + (i - 1) * g + k;
            if (bin < kBins) set->exp[bin] = (uint8_t)e[i];
        }
}

// The exponent of a coefficient: the number of left shifts that bring its
// magnitude into [0.5, 1), at most 24.
uint8_t exponentOf(float c) {
    uint32_t bits;
    memcpy(&bits, &c, 4);
    const int biased = (int)((bits >> 23) & 0xff);
    const int e = 126 - biased;
    return (uint8_t)(e < 0 ? 0 : e > 24 ? 24 : e);
}

int quantizeSymmetric(float m, int levels) {
    int q = (int)floorf((m + 1.0f) * levels * 0.5f);
    return q < 0 ? 0 : q >= levels ? levels - 1 : q;
}

int quantizeAsymmetric(float m, int bits) {
    const int half = 1 << (bits - 1);
    int q = (int)lrintf(m * half);
    return q < -half ? -half : q > half - 1 ? half - 1 : q;
}

// The sum (0) or difference (1) signal of a rematrixing band; the bands
// are bins 13-24, 25-36, 37-60 and 61 up.
const int kRematrixStart[5] = {13, 25, 37, 61, 253};

// CRC-16 with x^16 + x^15 + x^2 + 1, MSB first, starting at 0.
uint16_t crc16(const uint8_t* p, size_t n, uint16_t crc = 0) {
    static uint16_t table[256];
    static bool ready = false;
    if (!ready) {
        for (int i = 0; i < 256; ++i) {
            uint16_t c = (uint16_t)(i << 8);
            for (int k = 0; k < 8; ++k) c = (uint16_t)(c & 0x8000 ? (c << 1) ^ 0x8005 : c << 1);
            table[i] = c;
        }
        ready = true;
    }
    for (size_t i = 0; i < n; ++i) crc = (uint16_t)((crc << 8) ^ table[((crc >> 8) ^ p[i]) & 0xff]);
    return crc;
}

// a * b modulo the CRC polynomial (degree below 16 each).
uint16_t polyMul(uint16_t a, uint16_t b) {
    uint32_t r = 0;
    for (int i = 0; i < 16; ++i)
        if (b & (1u << i)) r ^= (uint32_t)a << i;
    for (int i = 31; i >= 16; --i)
        if (r & (1u << i)) r ^= (uint32_t)0x18005 << (i - 16);
    return (uint16_t)r;
}

uint16_t polyPow(uint16_t a, uint32_t n) {
    uint16_t r = 1;
    while (n) {
        if (n & 1) r = polyMul(r, a);
        a = polyMul(a, a);
        n >>= 1;
    }
    return r;
}

// The order of x modulo the polynomial: x^order = 1.
uint32_t xOrder() {
    static uint32_t order = 0;
    if (!order) {
        uint16_t v = 2;
        for (uint32_t n = 1; n < 70000; ++n) {
            if (v == 1) {
                order = n;
                break;
            }
            v = polyMul(v, 2);
        }
    }
    return order;
}

}  // namespace

bool Encoder::init(int bitRate) {
    int index = -1;
    for (int i = 0; i < 19; ++i)
        if (kRates[i] == bitRate) index = i;
    if (index < 0) return false;
    m_frmsizecod = index * 2;
    m_frameBytes = bitRate * 4;  // 48 kHz: 2 words of 16 bits per kbit/s
    // Bandwidth by the bits each channel gets: wider as the rate grows.
    const int perChannel = bitRate / 2;
    const int code = perChannel >= 192 ? 60 : perChannel >= 160 ? 56 : perChannel >= 128 ? 52
                     : perChannel >= 112 ? 48 : perChannel >= 96 ? 44 : perChannel >= 64 ? 36 : 24;
    m_bandwidthCode = code;
    m_end = 73 + 3 * code;
    for (auto& h : m_history) h.assign(256, 0.0f);
    m_lastEnergy[0] = m_lastEnergy[1] = 0;
    m_lastOffset = 512;
    return true;
}

void Encoder::transform(int ch, const float* samples, bool shortBlocks, float* coef) {
    (void)ch;
    if (shortBlocks) ShortMdct(samples, coef);
    else LongMdct(samples, coef);
}

void Encoder::encodeFrame(const int16_t* pcm, uint8_t* out) {
    const int end = m_end;
    // Input of each channel: the previous frame's last 256 samples, then
    // this frame's 1536.
    static thread_local float input[2][1792];
    for (int ch = 0; ch < 2; ++ch) {
        memcpy(input[ch], m_history[ch].data(), 256 * sizeof(float));
        for (int i = 0; i < 1536; ++i) input[ch][256 + i] = pcm[2 * i + ch] * (1.0f / 32768.0f);
        memcpy(m_history[ch].data(), input[ch] + 1536, 256 * sizeof(float));
    }

    Block blocks[6];
    for (int b = 0; b < 6; ++b)
        for (int ch = 0; ch < 2; ++ch) {
            // A sudden attack out of near silence asks for short transforms
            // (the long transform would spread its noise into the quiet
            // before it): a segment of the high-passed signal much stronger
            // than every segment before it, in this block and the previous
            // one, which were quiet.  Over a sounding bed the long transform
            // codes better and its noise stays masked.
            const float* x = input[ch] + b * 256;
            bool attack = false;
            float reference = m_lastEnergy[ch];
            for (int seg = 0; seg < 8; ++seg) {
                float e = 0;
                for (int i = 256 + seg * 32; i < 288 + seg * 32; ++i) {
                    const float d = x[i] - x[i - 1];
                    e += d * d;
                }
                if (e > 30.0f * reference && e > 1e-4f && reference < 1e-4f) attack = true;
                reference = fmaxf(reference * 0.7f, e);
            }
            m_lastEnergy[ch] = reference;
            blocks[b].shortBlocks[ch] = attack;
            transform(ch, x, blocks[b].shortBlocks[ch], blocks[b].coef[ch]);
        }

    // Rematrixing per band: sum and difference where one of them is much
    // weaker than left and right.
    bool remat[6][4];
    for (int b = 0; b < 6; ++b) {
        Block& k = blocks[b];
        for (int band = 0; band < 4; ++band) {
            double l = 0, r = 0, s = 0, d = 0;
            const int last = kRematrixStart[band + 1] < end ? kRematrixStart[band + 1] : end;
            for (int i = kRematrixStart[band]; i < last; ++i) {
                const double a = k.coef[0][i], c = k.coef[1][i];
                l += a * a;
                r += c * c;
                s += 0.25 * (a + c) * (a + c);
                d += 0.25 * (a - c) * (a - c);
            }
            remat[b][band] = (s < d ? s : d) < 0.5 * (l < r ? l : r);
            if (remat[b][band])
                for (int i = kRematrixStart[band]; i < last; ++i) {
                    const float a = k.coef[0][i], c = k.coef[1][i];
                    k.coef[0][i] = 0.5f * (a + c);
                    k.coef[1][i] = 0.5f * (a - c);
                }
        }
    }

    // Exponents: a new set when a block's exponents move away from those
    // of the set in use; a set serves its blocks with the smallest exponent
    // of each bin (the largest coefficient).
    int strategy[6][2];
    ExponentSet sets[6][2];
    for (int ch = 0; ch < 2; ++ch) {
        uint8_t raw[6][kBins];
        for (int b = 0; b < 6; ++b)
            for (int i = 0; i < kBins; ++i) raw[b][i] = i < end ? exponentOf(blocks[b].coef[ch][i]) : 24;
        int runStart[7], runs = 0;
        for (int b = 0; b < 6; ++b) {
            int diff = 0;
            if (b > 0)
                for (int i = 0; i < end; ++i) diff += abs((int)raw[b][i] - (int)raw[runStart[runs - 1]][i]);
            // A block with short transforms begins a set of its own: its
            // spectrum is of another shape.
            const bool shortChange = b > 0 && blocks[b].shortBlocks[ch] != blocks[b - 1].shortBlocks[ch];
            if (b == 0 || diff > 2 * end || shortChange) runStart[runs++] = b;
        }
        runStart[runs] = 6;
        const int kbps = m_frameBytes / 4;
        for (int r = 0; r < runs; ++r) {
            uint8_t wanted[kBins];
            memcpy(wanted, raw[runStart[r]], kBins);
            for (int b = runStart[r] + 1; b < runStart[r + 1]; ++b)
                for (int i = 0; i < kBins; ++i)
                    if (raw[b][i] < wanted[i]) wanted[i] = raw[b][i];
            int s = kD15;
            if (kbps < 384) s = runs <= 1 ? kD15 : runs == 2 ? (kbps >= 256 ? kD15 : kD25) : (kbps >= 256 ? kD25 : kD45);
            codeExponents(wanted, end, s, &sets[runStart[r]][ch]);
            for (int b = runStart[r]; b < runStart[r + 1]; ++b) {
                strategy[b][ch] = b == runStart[r] ? s : kReuse;
                memcpy(blocks[b].exp[ch], sets[runStart[r]][ch].exp, kBins);
            }
        }
    }

    // Masking curves of every block (those of reused sets are the same).
    static thread_local MaskCurve curves[6][2];
    for (int b = 0; b < 6; ++b)
        for (int ch = 0; ch < 2; ++ch) {
            if (strategy[b][ch] != kReuse) ComputeMask(blocks[b].exp[ch], end, m_params, &curves[b][ch]);
            else curves[b][ch] = curves[b - 1][ch];
        }

    // Mantissas of every block as fractions of their exponent's step.
    static thread_local float mant[6][2][kBins];
    for (int b = 0; b < 6; ++b)
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < end; ++i) mant[b][ch][i] = blocks[b].coef[ch][i] * (float)(1 << blocks[b].exp[ch][i]);

    const int budget = m_frameBytes * 8;
    auto writeFrame = [&](int offsetCode, BitWriter& w, bool mantissas) {
        const int csnr = offsetCode >> 4, fsnr = offsetCode & 15;
        const int snroffset = ((csnr - 15) * 16 + fsnr) * 4;
        // syncinfo
        w.put(0x0B77, 16);
        w.put(0, 16);  // crc1, set at the end
        w.put(0, 2);   // 48 kHz
        w.put(m_frmsizecod, 6);
        // bsi
        w.put(8, 5);   // bsid
        w.put(0, 3);   // complete main service
        w.put(2, 3);   // L, R
        w.put(0, 2);   // surround not indicated
        w.put(0, 1);   // no LFE
        w.put(27, 5);  // dialogue level -27 dB
        w.put(0, 1);   // no compression word
        w.put(0, 1);   // no language code
        w.put(0, 1);   // no production information
        w.put(0, 1);   // not copyrighted
        w.put(1, 1);   // original
        w.put(0, 1);
        w.put(0, 1);
        w.put(0, 1);   // no additional information
        uint8_t bap[kBins];
        for (int b = 0; b < 6; ++b) {
            for (int ch = 0; ch < 2; ++ch) w.put(blocks[b].shortBlocks[ch] ? 1 : 0, 1);
            for (int ch = 0; ch < 2; ++ch) w.put(0, 1);  // no dither
            w.put(0, 1);                                   // no dynamic range word
            if (b == 0) {
                w.put(1, 1);  // coupling strategy follows
                w.put(0, 1);  // coupling not in use
            } else {
                w.put(0, 1);
            }
            bool rematChanged = b == 0;
            if (b > 0)
                for (int band = 0; band < 4; ++band) rematChanged |= remat[b][band] != remat[b - 1][band];
            w.put(rematChanged ? 1 : 0, 1);
            if (rematChanged)
                for (int band = 0; band < 4; ++band) w.put(remat[b][band] ? 1 : 0, 1);
            for (int ch = 0; ch < 2; ++ch) w.put(strategy[b][ch], 2);
            for (int ch = 0; ch < 2; ++ch)
                if (strategy[b][ch] != kReuse) w.put(m_bandwidthCode, 6);
            for (int ch = 0; ch < 2; ++ch) {
                if (strategy[b][ch] == kReuse) continue;
                const ExponentSet& s = sets[b][ch];
                w.put(s.first, 4);
                for (uint8_t g : s.groups) w.put(g, 7);
                w.put(0, 2);  // gain range
            }
            if (b == 0) {
                w.put(1, 1);
                w.put(m_params.sdcycod, 2);
                w.put(m_params.fdcycod, 2);
                w.put(m_params.sgaincod, 2);
                w.put(m_params.dbpbcod, 2);
                w.put(m_params.floorcod, 3);
                w.put(1, 1);
                w.put(csnr, 6);
                for (int ch = 0; ch < 2; ++ch) {
                    w.put(fsnr, 4);
                    w.put(m_params.fgaincod, 3);
                }
            } else {
                w.put(0, 1);
                w.put(0, 1);
            }
            w.put(0, 1);  // no delta bit allocation
            w.put(0, 1);  // no skipped field
            // Mantissas, the grouped quantizers' groups shared by both channels.
            if (!mantissas) continue;
            GroupState groups;
            for (int ch = 0; ch < 2; ++ch) {
                ComputeBap(curves[b][ch], snroffset, m_params, bap);
                for (int i = 0; i < end; ++i) {
                    const int p = bap[i];
                    if (!p) continue;
                    const float m = mant[b][ch][i];
                    if (p == 1 || p == 2 || p == 4) groups.add(w, p, quantizeSymmetric(m, kBapLevels[p]));
                    else if (p == 3 || p == 5) w.put(quantizeSymmetric(m, kBapLevels[p]), kBapBits[p]);
                    else w.put((uint32_t)quantizeAsymmetric(m, kBapBits[p]) & ((1u << kBapBits[p]) - 1), kBapBits[p]);
                }
            }
            groups.flush(w);
        }
    };

    // Mantissa bits at an offset: the fixed-width quantizers' bits and the
    // groups of the grouped ones, counted per block.
    auto mantissaBits = [&](int offsetCode) {
        const int snroffset = (offsetCode - 240) * 4;
        // Blocks that reuse a set have its pointers: counted once per set.
        int counts[6][2][4];
        uint8_t bap[kBins];
        int total = 0;
        for (int b = 0; b < 6; ++b) {
            int n1 = 0, n2 = 0, n4 = 0;
            for (int ch = 0; ch < 2; ++ch) {
                int* c = counts[b][ch];
                if (strategy[b][ch] == kReuse) {
                    memcpy(c, counts[b - 1][ch], sizeof counts[b][ch]);
                } else {
                    c[0] = c[1] = c[2] = c[3] = 0;
                    ComputeBap(curves[b][ch], snroffset, m_params, bap);
                    for (int i = 0; i < end; ++i) {
                        const int p = bap[i];
                        if (p == 1) ++c[1];
                        else if (p == 2) ++c[2];
                        else if (p == 4) ++c[3];
                        else c[0] += kBapBits[p];
                    }
                }
                total += c[0];
                n1 += c[1];
                n2 += c[2];
                n4 += c[3];
            }
            total += (n1 + 2) / 3 * 5 + (n2 + 2) / 3 * 7 + (n4 + 1) / 2 * 7;
        }
        return total;
    };
    int side;
    {
        BitWriter w(budget + 8192);
        writeFrame(0, w, false);
        side = (int)w.bits();
    }
    // The largest offset whose frame fits (18 bits stay for the end),
    // looked for from the last frame's: the bracket first, then halving.
    auto fits = [&](int offset) { return side + mantissaBits(offset) + 18 <= budget; };
    int lo = 0, hi = 1023;
    const int last = m_lastOffset;
    if (fits(last)) {
        lo = last;
        int step = 8;
        while (lo < 1023) {
            const int next = lo + step > 1023 ? 1023 : lo + step;
            if (!fits(next)) {
                hi = next - 1;
                break;
            }
            lo = next;
            step *= 2;
        }
    } else {
        hi = last - 1;
        int step = 8;
        while (hi > 0) {
            const int next = hi - step < 0 ? 0 : hi - step;
            if (fits(next)) {
                lo = next;
                break;
            }
            hi = next - 1;
            step *= 2;
        }
    }
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    m_lastOffset = lo;
    BitWriter w(budget + 65536);
    writeFrame(lo, w, true);
    std::vector<uint8_t> frame = w.bytes(m_frameBytes);
    // auxdatae = 0, crcrsv = 0: the bits before crc2 are zero already.
    const uint16_t crc2 = crc16(frame.data() + 2, m_frameBytes - 4);
    frame[m_frameBytes - 2] = (uint8_t)(crc2 >> 8);
    frame[m_frameBytes - 1] = (uint8_t)crc2;
    // crc1 leads the first 5/8 of the frame: the value that makes the CRC
    // of that part (crc1 included) zero.
    const int words = m_frameBytes / 2;
    const int part = ((words >> 1) + (words >> 3)) * 2;  // bytes
    frame[2] = frame[3] = 0;
    const uint16_t rest = crc16(frame.data() + 4, part - 4);
    const uint32_t shift = (uint32_t)(part - 4) * 8 + 16;
    const uint32_t order = xOrder();
    const uint16_t c1 = polyMul(rest, polyPow(2, order - shift % order));
    frame[2] = (uint8_t)(c1 >> 8);
    frame[3] = (uint8_t)c1;
    // crc2 covers crc1 too.
    const uint16_t crc2b = crc16(frame.data() + 2, m_frameBytes - 4);
    frame[m_frameBytes - 2] = (uint8_t)(crc2b >> 8);
    frame[m_frameBytes - 1] = (uint8_t)crc2b;
    memcpy(out, frame.data(), m_frameBytes);
}

}  // namespace ac3
}  // namespace q32video
