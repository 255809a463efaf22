/*
 * Decodes a sequential Huffman-coded JPEG straight to a reduced size: each 8 x 8 block becomes
 * perBlock x perBlock pixels, computed from its lowest frequencies alone. ReadJpegReduced walks
 * the marker segments for the picture's size, quantisers and Huffman tables until it meets the
 * scan, whose tables must already be defined. It then takes the scan block by block through Bits,
 * Decode and Extend into one plane for each component, and finally joins the planes into RGB. With
 * perBlock 0 it stops once the size is known. Unsupported coding and damage it notices make it
 * return false.
 */
#include "JpegReducer.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace snvslide {

namespace {

// Maps a coefficient's place in the stream to row * 8 + column: place 2 is 8, which is row 1,
// column 0.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                         41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                         30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Codes of one length are consecutive numbers, so a first code, a count and a symbol index for
// each length describe the whole table.
struct Huffman {
    bool defined = false;
    // Codes of each length: the first code, the first symbol's index, the count.
    int first[17] = {}, index[17] = {}, count[17] = {};
    uint8_t symbols[256] = {};
    // Codes of up to kLookBits bits found at once: length << 8 | symbol (0: longer).
    static const int kLookBits = 9;
    // Zero can mean "longer" because a real entry has a length of at least 1 in its high byte,
    // even for symbol 0.
    uint16_t look[1 << kLookBits] = {};

    // A short code fills every 9-bit entry that begins with it: the 3-bit code 010 has 6 free bits
    // below it and fills entries 128 to 191.
    void buildLookup() {
        std::memset(look, 0, sizeof look);
        for (int len = 1; len <= kLookBits; ++len)
            for (int i = 0; i < count[len]; ++i) {
                const int code = first[len] + i, shift = kLookBits - len;
                // Without this test the index would run past the array: code 8 at length 3 gives 8
                // << 6 = 512.
                if (code >= (1 << len)) return;  // more codes than the length holds: a damaged table
                for (int fill = 0; fill < (1 << shift); ++fill)
                    look[(code << shift) | fill] = (uint16_t)(len << 8 | symbols[index[len] + i]);
            }
    }
};

struct Component {
    int id = 0, h = 1, v = 1, table = 0, dc = 0, ac = 0;
    int blocksW = 0, blocksH = 0;  // blocks across and down, whole MCUs
    // The last DC value. The stream holds only the difference from block to block.
    int prediction = 0;
    std::vector<uint8_t> plane;    // perBlock pixels a block
};

// The entropy-coded data, read a few bytes ahead. Past its end or at a
// marker it reads zeros; taking any of those makes the data bad.
class Bits {
public:
    Bits(const uint8_t* p, const uint8_t* end) : m_p(p), m_end(end) {}
    // The next n bits (n <= 24), not taken.
    int peek(int n) {
        fill();
        // fill() leaves at least 25 bits held, which covers n up to 24. n must not be 0, as a
        // shift by 32 is undefined.
        return (int)(m_acc >> (32 - n));
    }
    void skip(int n) {
        // Only taking bits counts as an error, not looking at them: Decode looks at 9 bits even
        // when a shorter code is the last in the data. The bits must have been peeked first, so
        // that m_count covers n.
        if (n > m_real) m_bad = true;
        m_real = n > m_real ? 0 : m_real - n;
        m_acc <<= n;
        m_count -= n;
    }
    int bits(int n) {
        // A size of 0 is common in the data and has no bits; peek(0) would be undefined.
        if (!n) return 0;
        const int v = peek(n);
        skip(n);
        return v;
    }
    // A restart marker: the bits left of the byte dropped, the marker passed.
    bool restart() {
        m_acc = 0;
        m_count = m_real = 0;
        m_stopped = false;
        // fill() never goes past a marker, so m_p stands on it once the data before it has been
        // read in. If something else stands there, the answer is false and the caller gives up.
        if (m_p + 1 < m_end && m_p[0] == 0xFF && m_p[1] >= 0xD0 && m_p[1] <= 0xD7) return m_p += 2, true;
        return false;
    }
    bool bad() const { return m_bad; }

private:
    void fill() {
        // A new byte is shifted by 24 - m_count, so there is room for one as long as no more than
        // 24 bits are held.
        while (m_count <= 24) {
            uint32_t byte = 0;
            // In the coded data FF 00 stands for one byte of FF, and both bytes are passed. FF
            // before anything else is a marker and ends the reading.
            if (!m_stopped && m_p < m_end && (*m_p != 0xFF || (m_p + 1 < m_end && m_p[1] == 0))) {
                byte = *m_p;
                m_p += byte == 0xFF ? 2 : 1;
                m_real += 8;
            } else {
                m_stopped = true;  // the end, or a marker: left where it is
            }
            m_acc |= byte << (24 - m_count);
            // Filler zeros count as held but not in m_real, which is how skip() can tell them from
            // data.
            m_count += 8;
        }
    }

    const uint8_t *m_p, *m_end;
    uint32_t m_acc = 0;
    int m_count = 0, m_real = 0;  // bits held, and how many of them are the data's
    bool m_stopped = false, m_bad = false;
};

// Takes one code and returns its symbol, 0 to 255, or -1 when no code matches. Codes of up to 9
// bits come from the lookup; longer ones are tried one length at a time.
int Decode(Bits& b, const Huffman& t) {
    const uint16_t e = t.look[b.peek(Huffman::kLookBits)];
    if (e) {
        b.skip(e >> 8);
        return e & 255;
    }
    for (int len = Huffman::kLookBits + 1; len <= 16; ++len) {
        const int code = b.peek(len);
        if (code - t.first[len] < t.count[len] && code >= t.first[len]) {
            b.skip(len);
            return t.symbols[t.index[len] + code - t.first[len]];
        }
    }
    return -1;
}

// Turns n bits into a signed value: a leading 0 bit means negative. For n = 3, 5 stays 5 and 2
// becomes 2 - 8 + 1 = -5.
int Extend(int v, int n) { return n && v < (1 << (n - 1)) ? v - (1 << n) + 1 : v; }

bool ReadFile(const std::string& path, std::vector<uint8_t>* data) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return false;
    fseek(f, 0, SEEK_END);
    const long size = ftell(f);
    fseek(f, 0, SEEK_SET);
    // More than 4 bytes, so the caller can test the first two unchecked, and below 1 GiB. A failed
    // ftell gives -1 and is refused here as well.
    bool ok = size > 4 && size < (1L << 30);
    if (ok) {
        data->resize((size_t)size);
        ok = fread(data->data(), 1, data->size(), f) == data->size();
    }
    fclose(f);
    return ok;
}

// The added half makes the cast round: 99.6 gives 100. Values outside 0 to 255 are held at the
// ends.
uint8_t Clamp(double v) { return (uint8_t)std::max(0.0, std::min(255.0, v + 0.5)); }

}  // namespace

// `width` and `height` receive the full size of the picture, `out` the reduced pixels. The size is
// stored as soon as the frame header is read, so it may be set even when the result is false. With
// perBlock 0, `out` is not touched.
bool ReadJpegReduced(const std::string& path, int perBlock, mpegcodec::RgbImage* out, int* width, int* height) {
    if (perBlock != 0 && perBlock != 1 && perBlock != 2 && perBlock != 4) return false;
    std::vector<uint8_t> data;
    if (!ReadFile(path, &data) || data[0] != 0xFF || data[1] != 0xD8) return false;
    uint16_t quant[4][64] = {};
    Huffman dcTables[4], acTables[4];
    std::vector<Component> comps;
    int w = 0, h = 0, restartInterval = 0;
    size_t at = 2;
    const uint8_t* scan = nullptr;
    std::vector<int> scanOrder;
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF) return false;
        const uint8_t marker = data[at + 1];
        // Extra FF bytes may stand before a marker; they are passed one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const size_t len = (size_t)data[at + 2] << 8 | data[at + 3];
        const uint8_t* seg = &data[at + 4];
        // The stored length includes its own two bytes, so less than 2 is impossible. After this
        // test the n bytes at seg all lie inside the data.
        if (len < 2 || at + 2 + len > data.size()) return false;
        const size_t n = len - 2;
        if (marker == 0xC0 || marker == 0xC1) {
            if (n < 6 || seg[0] != 8) return false;
            h = seg[1] << 8 | seg[2];
            w = seg[3] << 8 | seg[4];
            const int count = seg[5];
            if (!w || !h || (count != 1 && count != 3) || n < 6 + 3 * (size_t)count) return false;
            for (int c = 0; c < count; ++c) {
                Component k;
                k.id = seg[6 + 3 * c];
                k.h = seg[7 + 3 * c] >> 4;
                k.v = seg[7 + 3 * c] & 15;
                k.table = seg[8 + 3 * c] & 3;
                // Factors of 1 and 2 only, so an MCU holds at most 2 x 2 blocks of a component.
                if (k.h < 1 || k.h > 2 || k.v < 1 || k.v > 2) return false;
                comps.push_back(k);
            }
            *width = w;
            *height = h;
            if (!perBlock) return true;
        } else if ((marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)) {
            return false;  // progressive, lossless or arithmetic coding
        } else if (marker == 0xDB) {
            for (size_t i = 0; i < n;) {
                const int precision = seg[i] >> 4, id = seg[i] & 3;
                ++i;
                // An entry is one or two bytes wide, so a table takes 64 or 128 bytes after its id
                // byte.
                if (i + (precision ? 128 : 64) > n) return false;
                for (int z = 0; z < 64; ++z, i += precision ? 2 : 1)
                    quant[id][kZigzag[z]] = precision ? (uint16_t)(seg[i] << 8 | seg[i + 1]) : seg[i];
            }
        } else if (marker == 0xC4) {
            for (size_t i = 0; i < n;) {
                if (i + 17 > n) return false;
                const int cls = seg[i] >> 4, id = seg[i] & 3;
                Huffman& t = cls ? acTables[id] : dcTables[id];
                t = Huffman();
                int total = 0;
                for (int l = 1; l <= 16; ++l) total += t.count[l] = seg[i + l];
                // The symbol array holds 256, and the counts come from the file, so both limits
                // are tested before the copy.
                if (total > 256 || i + 17 + total > n) return false;
                std::memcpy(t.symbols, &seg[i + 17], (size_t)total);
                // Codes are numbered upwards and doubled at each new length. With one code of
                // length 2 and five of length 3, the first is 00; then (0 + 1) << 1 = 2, so length
                // 3 runs from 010 to 110 with symbols 1 to 5.
                int code = 0, index = 0;
                for (int l = 1; l <= 16; ++l) {
                    t.first[l] = code;
                    t.index[l] = index;
                    code = (code + t.count[l]) << 1;
                    index += t.count[l];
                }
                t.buildLookup();
                t.defined = true;
                i += 17 + (size_t)total;
            }
        } else if (marker == 0xDD) {
            if (n < 2) return false;
            restartInterval = seg[0] << 8 | seg[1];
        } else if (marker == 0xDA) {
            // One scan has to hold all the components; files that split them over several scans
            // are refused.
            if (comps.empty() || n < 1 || (size_t)seg[0] != comps.size() || n < 1 + 2 * comps.size() + 3) return false;
            for (int c = 0; c < seg[0]; ++c) {
                auto k = std::find_if(comps.begin(), comps.end(), [&](const Component& x) { return x.id == seg[1 + 2 * c]; });
                if (k == comps.end()) return false;
                k->dc = seg[2 + 2 * c] >> 4;
                k->ac = seg[2 + 2 * c] & 15;
                // Each table must exist before the data that uses it, and the ids must stay inside
                // the arrays of four.
                if (k->dc > 3 || k->ac > 3 || !dcTables[k->dc].defined || !acTables[k->ac].defined) return false;
                scanOrder.push_back((int)(k - comps.begin()));
            }
            scan = seg + n;
            break;
        } else if (marker == 0xD9) {
            return false;
        }
        at += 2 + len;
    }
    if (!scan || !w) return false;

    int hmax = 1, vmax = 1;
    for (const Component& c : comps) hmax = std::max(hmax, c.h), vmax = std::max(vmax, c.v);
    if (comps.size() == 1) comps[0].h = comps[0].v = hmax = vmax = 1;  // one component: blocks in order
    // Rounded up to whole MCUs, as the data is coded: a width of 100 with hmax 2 gives 115 / 16 =
    // 7 MCUs, 112 pixels.
    const int mcusW = (w + 8 * hmax - 1) / (8 * hmax), mcusH = (h + 8 * vmax - 1) / (8 * vmax);
    if ((long long)mcusW * mcusH * hmax * vmax > 2000000) return false;  // about 128 million pixels
    const int s = perBlock;
    for (Component& c : comps) {
        c.blocksW = mcusW * c.h;
        c.blocksH = mcusH * c.v;
        c.plane.assign((size_t)c.blocksW * s * c.blocksH * s, 128);
    }
    // The reduced inverse transform: s x s points of each block from its
    // s x s lowest frequencies.
    double basis[4][4];
    // The halves and the root give the DC term a weight of 1/8 whatever s is, so brightness is the
    // same at each reduction: a DC of 800 adds 100 to every point.
    for (int x = 0; x < s; ++x)
        for (int u = 0; u < s; ++u)
            basis[x][u] = (u ? 1.0 : std::sqrt(0.5)) * std::cos((2 * x + 1) * u * 3.14159265358979323846 / (2 * s)) / 2;
    Bits bits(scan, data.data() + data.size());
    // Which zigzag places are among the s x s lowest frequencies.
    bool kept[64];
    // For s = 2 these are places 0, 1, 2 and 4, the coefficients at rows and columns 0 and 1.
    for (int k = 0; k < 64; ++k) kept[k] = (kZigzag[k] >> 3) < s && (kZigzag[k] & 7) < s;
    int coef[64];
    int untilRestart = restartInterval;
    for (int my = 0; my < mcusH; ++my)
        for (int mx = 0; mx < mcusW; ++mx) {
            if (restartInterval) {
                // The marker is looked for only when another MCU follows. With an interval of 4
                // and 8 MCUs there is one, before the fifth, and none after the last.
                if (!untilRestart) {
                    if (!bits.restart()) return false;
                    // After a restart the DC differences count from 0 again.
                    for (Component& c : comps) c.prediction = 0;
                    untilRestart = restartInterval;
                }
                --untilRestart;
            }
            for (int ci : scanOrder) {
                Component& c = comps[ci];
                const uint16_t* q = quant[c.table];
                for (int by = 0; by < c.v; ++by)
                    for (int bx = 0; bx < c.h; ++bx) {
                        // Only the s x s corner is cleared, because nothing outside it is written
                        // or read.
                        for (int vv = 0; vv < s; ++vv)
                            for (int u = 0; u < s; ++u) coef[vv * 8 + u] = 0;
                        const int t = Decode(bits, dcTables[c.dc]);
                        if (t < 0 || t > 11) return false;
                        c.prediction += Extend(bits.bits(t), t);
                        coef[0] = c.prediction * q[0];
                        for (int k = 1; k < 64;) {
                            const int rs = Decode(bits, acTables[c.ac]);
                            if (rs < 0) return false;
                            const int run = rs >> 4, size = rs & 15;
                            // A size of 0 with run 15 means sixteen zeros; with another run it
                            // ends the block, leaving the rest at zero.
                            if (!size) {
                                if (run != 15) break;
                                k += 16;
                                continue;
                            }
                            // The high half of the symbol counts the zeros to pass: 0x23 at k = 1
                            // puts a 3-bit value at k = 3.
                            k += run;
                            if (k > 63) return false;
                            const int value = Extend(bits.bits(size), size);
                            // Values outside the corner are dropped, but their bits had to be
                            // taken above, or the next code would be read from the wrong place.
                            if (kept[k]) coef[kZigzag[k]] = value * q[kZigzag[k]];
                            ++k;
                        }
                        // Checked once a block, which is enough: k always grows, so a block ends
                        // even on filler zeros.
                        if (bits.bad()) return false;
                        const int px = (mx * c.h + bx) * s, py = (my * c.v + by) * s;
                        const size_t stride = (size_t)c.blocksW * s;
                        for (int y = 0; y < s; ++y)
                            for (int x = 0; x < s; ++x) {
                                double v = 0;
                                for (int vv = 0; vv < s; ++vv)
                                    for (int u = 0; u < s; ++u) v += basis[x][u] * basis[y][vv] * coef[vv * 8 + u];
                                // Samples are stored around zero, so 128 moves them back to 0 to
                                // 255.
                                c.plane[(py + y) * stride + px + x] = Clamp(v + 128);
                            }
                    }
            }
        }
    // Colours: chroma planes taken at their own resolution.
    out->width = std::max(1, (w * s + 7) / 8);
    // Rounded up: 100 lines at s = 2 give 25, and 101 give 26. The planes cover whole MCUs, so
    // they are never smaller than this.
    out->height = std::max(1, (h * s + 7) / 8);
    out->pixels.resize((size_t)out->width * out->height);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            const auto sample = [&](const Component& c) {
                // Finds the nearest sample in a plane that may be smaller: with hmax 2 and h 1,
                // pixels 6 and 7 both take chroma column 3.
                const int cx = x * c.h / hmax, cy = y * c.v / vmax;
                return (double)c.plane[(size_t)cy * c.blocksW * s + cx];
            };
            const double Y = sample(comps[0]);
            uint32_t rgb;
            if (comps.size() == 1) {
                const uint8_t g = Clamp(Y);
                rgb = (uint32_t)g << 16 | g << 8 | g;
            } else {
                const double cb = sample(comps[1]) - 128, cr = sample(comps[2]) - 128;
                // The components are taken as Y, Cb and Cr in frame order and packed with red in
                // the highest of the three bytes. Clamp is needed because strong colours can leave
                // the 0 to 255 range.
                rgb = (uint32_t)Clamp(Y + 1.402 * cr) << 16 | (uint32_t)Clamp(Y - 0.344136 * cb - 0.714136 * cr) << 8 |
                      Clamp(Y + 1.772 * cb);
            }
            out->pixels[(size_t)y * out->width + x] = rgb;
        }
    return true;
}

}  // namespace snvslide
