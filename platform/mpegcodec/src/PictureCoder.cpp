/*
 * Turns a picture into MPEG-1 or MPEG-2 bits and into the samples a decoder will make of them. For
 * a P picture, analyse builds half-pel planes of the reference; code then searches and codes the
 * macroblock rows on the pool, each into its own byte vector, and joins them in order. Levels go
 * both to the bit writer and back through dequantisation and inverse transform, so that later
 * prediction starts from what the decoder holds. Vectors stay in m_motion for a second coding at
 * another q. The reference and the reconstruction must be separate pictures, since rows read one
 * while others write the other.
 */
#include "PictureCoder.h"

#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "BitWriter.h"
#include "Dct.h"
#include <mpegcodec/WorkerPool.h>
#include "VlcTables.h"

namespace mpegcodec {

namespace {

// Full-pel search reach around the best start; f_code 2 allows vectors of
// -16 to +15.5 pels.
const int kSearchPels = 15;

inline int Sign(int v) { return (v > 0) - (v < 0); }

// Prediction of a w x h block at (x, y) of plane moved by a half-pel vector.
void Predict(const uint8_t* plane, int stride, int x, int y, int hx, int hy, int w, int h, uint8_t* out) {
    // The shift rounds down and the low bit adds the half, also for negative vectors: -3 gives -2
    // and a half, that is -1.5 pels. Nothing is checked against the plane's edges; a half-pel
    // vector reads one more column or row than w x h, which the caller must keep inside.
    const uint8_t* p = plane + (y + (hy >> 1)) * stride + x + (hx >> 1);
    bool fx = hx & 1, fy = hy & 1;
    for (int j = 0; j < h; ++j, p += stride, out += w) {
        if (!fx && !fy) std::memcpy(out, p, w);
        else if (fx && !fy)
            for (int i = 0; i < w; ++i) out[i] = (uint8_t)((p[i] + p[i + 1] + 1) >> 1);
        else if (!fx)
            for (int i = 0; i < w; ++i) out[i] = (uint8_t)((p[i] + p[i + stride] + 1) >> 1);
        else
            for (int i = 0; i < w; ++i)
                out[i] = (uint8_t)((p[i] + p[i + 1] + p[i + stride] + p[i + stride + 1] + 2) >> 2);
    }
}

// Sum of absolute differences of two 16x16 blocks, stopping once it
// reaches limit; sixteen bytes at a time where the processor has SSE2.
int Sad16Plain(const uint8_t* a, int strideA, const uint8_t* b, int strideB, int limit) {
    int s = 0;
    for (int j = 0; j < 16; ++j, a += strideA, b += strideB) {
        for (int i = 0; i < 16; ++i) s += std::abs(a[i] - b[i]);
        // A return at or above limit is only a partial sum. Callers pass their best so far and
        // test for less, so such a value just means "not better".
        if (s >= limit) return s;
    }
    return s;
}

// Gives the same sum as the plain version whenever it stays below limit. The limit is tested every
// four rows instead of each row, so the partial sums returned on an early stop can differ, but
// both are at least limit and are rejected alike.
__attribute__((target("sse2"))) int Sad16Sse2(const uint8_t* a, int strideA, const uint8_t* b, int strideB,
                                               int limit) {
    int s = 0;
    for (int j = 0; j < 16; j += 4) {
        __m128i sum = _mm_setzero_si128();
        for (int k = 0; k < 4; ++k, a += strideA, b += strideB)
            sum = _mm_add_epi64(sum, _mm_sad_epu8(_mm_loadu_si128((const __m128i*)a),
                                                  _mm_loadu_si128((const __m128i*)b)));
        // The instruction leaves one sum for each eight bytes, in the low and the high half of the
        // register; both have to be added.
        s += _mm_cvtsi128_si32(sum) + _mm_cvtsi128_si32(_mm_srli_si128(sum, 8));
        if (s >= limit) return s;
    }
    return s;
}

bool HasSse2() {
    // Asked of the system, which knows whether it keeps the registers.
    typedef BOOL(WINAPI * FeatureFn)(DWORD);
    // Looked up at run time, so that a system without the function gives a null pointer here and
    // falls back to the plain loop.
    static const FeatureFn present =
        (FeatureFn)GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsProcessorFeaturePresent");
    static const bool sse2 = present && present(PF_XMMI64_INSTRUCTIONS_AVAILABLE);
    return sse2;
}

int Sad16(const uint8_t* a, int strideA, const uint8_t* b, int strideB, int limit) {
    // Settled on the first call; the initialisation of a local static is thread-safe, which
    // matters because the rows call this from several threads.
    static const bool sse2 = HasSse2();
    return sse2 ? Sad16Sse2(a, strideA, b, strideB, limit) : Sad16Plain(a, strideA, b, strideB, limit);
}

// Quantised coefficients of one block. They stay in raster order for the dequantiser; the zigzag
// order is applied only when they are written.
struct Levels {
    int16_t v[64];  // raster order
};

class BlockWriter {
public:
    BlockWriter(BitWriter& bw, bool mpeg1) : m_bw(bw), m_mpeg1(mpeg1) {}

    // Writes the bit count of the difference, then the difference in that many bits, negative ones
    // offset by 2^size - 1. A difference of 5 has size 3 and bits 101; -5 has size 3 and -5 + 8 -
    // 1 = 2, bits 010. Zero is the size code alone.
    void dc(int diff, bool chroma) {
        int mag = std::abs(diff), size = 0;
        while ((1 << size) <= mag) ++size;
        const Vlc& v = DcSizeCode(size, chroma);
        m_bw.put(v.code, v.bits);
        if (size) m_bw.put(diff > 0 ? (uint32_t)diff : (uint32_t)(diff + (1 << size) - 1), size);
    }
    // The coefficients from zigzag position `from` and the end of block.
    void coefficients(const Levels& l, int from) {
        int run = 0;
        // Only a block that starts at position 0 has the short first code. Intra blocks start at
        // 1, after their separately coded DC, and use the ordinary table throughout.
        bool first = from == 0;
        for (int i = from; i < 64; ++i) {
            int level = l.v[kZigzag[i]];
            if (!level) {
                ++run;
                continue;
            }
            int mag = std::abs(level);
            if (first && run == 0 && mag == 1) {
                // These two bits could be mistaken for the end of block, which is 10, were it not
                // that a block coded from position 0 has at least one level. Callers therefore
                // must not pass an all-zero block with from 0; the coded block pattern leaves
                // those out.
                m_bw.put(2 | (level < 0), 2);  // "1s" as the first coefficient
            } else {
                const Vlc& v = CoefficientCode(run, mag);
                // Zero bits mark a run and level pair that has no code of its own in the table.
                if (v.bits) {
                    m_bw.put((v.code << 1) | (level < 0), v.bits + 1);
                } else {
                    m_bw.put(1, 6);  // escape
                    m_bw.put((uint32_t)run, 6);
                    if (!m_mpeg1) m_bw.put((uint32_t)level & 0xFFF, 12);
                    else if (mag < 128) m_bw.put((uint32_t)level & 0xFF, 8);
                    else if (level > 0) m_bw.put((uint32_t)level, 16);
                    else m_bw.put(0x8000u | (uint32_t)(level + 256), 16);
                }
            }
            first = false;
            run = 0;
        }
        // Zeros after the last level are never written; this code stands for them.
        m_bw.put(2, 2);  // end of block
    }

private:
    BitWriter& m_bw;
    bool m_mpeg1;
};

// Quantisation and the decoder's reconstruction, both standards. q is
// the quantiser_scale_code; both standards then step by 2 q for 16 in the
// weighting matrix.
struct Quantiser {
    bool mpeg1;
    int q;
    // Reciprocals of the steps in 20 bits, for the transform's coefficients
    // (eight times the orthonormal ones): intra W q, non-intra 16 q.
    int intraRecip[64];
    int interRecip;
    Quantiser(bool isMpeg1, int scale) : mpeg1(isMpeg1), q(scale) {
        // Rounded to nearest, so that a multiplication and a shift can replace a division for each
        // coefficient. With weight 16 and q 4 the step is 64 and the reciprocal 16384.
        for (int i = 0; i < 64; ++i) intraRecip[i] = ((1 << 20) + kIntraMatrix[i] * q / 2) / (kIntraMatrix[i] * q);
        interRecip = (1 << 20) / (16 * q);
    }
    // The largest magnitude the escape codes can carry: 255 in the long form of MPEG-1, 2047 in
    // the 12 bits of MPEG-2.
    int maxLevel() const { return mpeg1 ? 255 : 2047; }

    // Returns the DC level (0..255) in l.v[0].
    void intra(const int f[64], Levels& l) const {
        // The transform's DC is 64 times the block's mean, so this is the mean rounded to a whole
        // sample value. A flat block of 100 gives 6400 and level 100, which dequantIntra turns
        // into 800, the orthonormal DC.
        l.v[0] = (int16_t)std::clamp((f[0] + 32) >> 6, 0, 255);
        for (int i = 1; i < 64; ++i) {
            // Adding half before the shift rounds to the nearest level. With a step of 64, a
            // coefficient of 200 gives 3 and one of 230 gives 4.
            const int level = std::min((std::abs(f[i]) * intraRecip[i] + (1 << 19)) >> 20, maxLevel());
            l.v[i] = (int16_t)(f[i] < 0 ? -level : level);
        }
    }
    // Returns whether any level is nonzero.
    bool inter(const int f[64], Levels& l) const {
        int any = 0;
        for (int i = 0; i < 64; ++i) {
            // Cut off rather than rounded, so a coefficient smaller than 16 q becomes zero, which
            // saves bits on small prediction errors. The decoder puts a level back in the middle
            // of its interval: at q 4, 200 gives level 3, which MPEG-2 rebuilds as 7 * 4 = 28 in
            // orthonormal scale, where the input was 25.
            const int level = std::min((std::abs(f[i]) * interRecip) >> 20, maxLevel());
            l.v[i] = (int16_t)(f[i] < 0 ? -level : level);
            any |= level;
        }
        return any != 0;
    }
    // Must follow the decoder's arithmetic exactly, truncation toward zero included; a difference
    // of one here would build up from picture to picture through the prediction.
    void dequantIntra(const Levels& l, int16_t out[64]) const {
        out[0] = (int16_t)(l.v[0] * 8);
        int sum = out[0];
        for (int i = 1; i < 64; ++i) {
            int v = 0;
            if (l.v[i]) {
                if (mpeg1) {
                    v = (2 * l.v[i] * q * kIntraMatrix[i]) / 16;
                    // MPEG-1 makes each nonzero even value odd by moving it one toward zero,
                    // before the clamp: level 3 at q 4 and weight 16 gives 24, then 23.
                    if (!(v & 1)) v -= Sign(v);
                } else {
                    v = (l.v[i] * kIntraMatrix[i] * 2 * q * 2) / 32;
                }
            }
            v = std::clamp(v, -2048, 2047);
            out[i] = (int16_t)v;
            // Summed after the clamp, because the parity that mismatch tests is that of the values
            // the inverse transform receives.
            sum += v;
        }
        if (!mpeg1) mismatch(out, sum);
    }
    void dequantInter(const Levels& l, int16_t out[64]) const {
        int sum = 0;
        for (int i = 0; i < 64; ++i) {
            int v = 0;
            if (l.v[i]) {
                if (mpeg1) {
                    // The added sign moves the result half a step away from zero, to the middle of
                    // the interval that inter cut off. A zero level has no such offset and stays
                    // zero.
                    v = ((2 * l.v[i] + Sign(l.v[i])) * q * 16) / 16;
                    if (!(v & 1)) v -= Sign(v);
                } else {
                    v = ((2 * l.v[i] + Sign(l.v[i])) * 16 * 2 * q) / 32;
                }
            }
            v = std::clamp(v, -2048, 2047);
            out[i] = (int16_t)v;
            sum += v;
        }
        if (!mpeg1) mismatch(out, sum);
    }
    // MPEG-2 wants the sum of the 64 coefficients odd, which keeps different inverse transforms
    // from drifting apart. An even sum flips the lowest bit of the last coefficient, so 0 becomes
    // 1 and 5 becomes 4.
    static void mismatch(int16_t out[64], int sum) {
        if (!(sum & 1)) out[63] = (int16_t)((out[63] & 1) ? out[63] - 1 : out[63] + 1);
    }
};

// A macroblock's six blocks: four luma, Cb, Cr.
struct BlockPlace {
    int plane;  // 0 Y, 1 Cb, 2 Cr
    int dx, dy;
};
// In the order the blocks are coded. Block b also owns bit 32 >> b of the coded block pattern, so
// the order here can't change on its own.
const BlockPlace kBlocks[6] = {{0, 0, 0}, {0, 8, 0}, {0, 0, 8}, {0, 8, 8}, {1, 0, 0}, {2, 0, 0}};

// Pointers into the picture's own vectors, valid only while these aren't resized. Chroma has half
// the width, as in 4:2:0.
struct Planes {
    const uint8_t* p[3];
    int stride[3];
    explicit Planes(const YuvPicture& pic) {
        p[0] = pic.y.data();
        p[1] = pic.cb.data();
        p[2] = pic.cr.data();
        stride[0] = pic.width;
        stride[1] = stride[2] = pic.width / 2;
    }
};

// The distance from the last coded macroblock, at least 1. An increment of 70 is two escapes and
// then the code for 4; 33 still has its own code.
void PutAddressIncrement(BitWriter& bw, int inc) {
    while (inc > 33) {
        bw.put(8, 11);  // escape: 33 further
        inc -= 33;
    }
    const Vlc& v = AddressIncrementCode(inc);
    bw.put(v.code, v.bits);
}

}  // namespace

// The pool is borrowed and must outlive the coder. Sizes are counted in whole macroblocks, so
// width and height need to be multiples of 16 for the whole picture to be coded.
PictureCoder::PictureCoder(const VideoSettings& settings, WorkerPool* pool)
    : m_settings(settings),
      m_pool(pool),
      m_mpeg1(settings.standard == Standard::Mpeg1),
      m_mbw(settings.width / 16),
      m_mbh(settings.height / 16),
      m_fcode(2) {
    m_motion.resize((size_t)m_mbw * m_mbh);
    m_lastMotion = m_motion;
}

void PictureCoder::SetVbvDelay(std::vector<uint8_t>& s, size_t at, uint16_t delay) {
    // 32 bits of start code, 10 of temporal reference, 3 of type.
    uint32_t w = ((uint32_t)s[at + 5] << 16) | ((uint32_t)s[at + 6] << 8) | s[at + 7];
    // The field straddles three bytes: the low 3 bits of the first, the whole second and the high
    // 5 of the third. The mask keeps the type bits before it and the header bits after it.
    w = (w & ~(0xFFFFu << 3)) | ((uint32_t)delay << 3);
    s[at + 5] = (uint8_t)(w >> 16);
    s[at + 6] = (uint8_t)(w >> 8);
    s[at + 7] = (uint8_t)w;
}

void PictureCoder::pictureHeader(std::vector<uint8_t>& out, int temporalRef, PictureType type,
                                 size_t* scanInfoAt) const {
    BitWriter bw(out);
    bool intra = type == PictureType::I;
    bw.startCode(0x00);
    bw.put((uint32_t)temporalRef & 1023, 10);
    bw.put((uint32_t)type, 3);
    // The delay isn't known yet. SetVbvDelay can overwrite these 16 bits later without moving
    // anything.
    bw.put(0xFFFF, 16);
    if (!intra) {
        bw.put(0, 1);                                  // half-pel vectors
        bw.put(m_mpeg1 ? (uint32_t)m_fcode : 7u, 3);  // MPEG-2 carries f_code in the extension
    }
    bw.put(0, 1);
    if (!m_mpeg1) {
        bw.startCode(0xB5);
        bw.put(8, 4);  // picture coding extension
        // 15 is the value for a direction without vectors: both directions of an intra picture,
        // and the backward one below in a P picture too.
        uint32_t f = intra ? 15u : (uint32_t)m_fcode;
        bw.put(f, 4);
        bw.put(f, 4);
        bw.put(15, 4);
        bw.put(15, 4);
        bw.put(0, 2);  // 8-bit DC precision
        bw.put(3, 2);  // frame picture
        bw.put(0, 1);  // top field first
        bw.put(1, 1);  // frame prediction and frame DCT
        bw.put(0, 1);  // no concealment vectors
        bw.put(0, 1);  // linear quantiser scale
        bw.put(0, 1);  // intra VLC table zero
        bw.put(0, 1);  // zigzag scan
        bw.put(0, 1);  // repeat first field
        bw.put(1, 1);  // chroma 420 type
        bw.put(1, 1);  // progressive frame
        bw.put(0, 1);  // no composite display
    }
    bw.align();
    if (m_settings.svcdScanInfo && intra) {
        // Scan information: the sector distances to the neighbouring intra
        // pictures, filled in by the multiplexer.
        bw.startCode(0xB2);
        bw.put(0x10, 8);
        bw.put(0x0E, 8);
        // The bytes that follow go straight into out, past the bit writer, so pending bits have to
        // be written before the offset is taken.
        bw.flush();
        if (scanInfoAt) *scanInfoAt = out.size();
        for (int i = 0; i < 12; ++i) out.push_back(0xFF);
    }
}

void PictureCoder::analyse(const YuvPicture& cur, const YuvPicture& ref) {
    // Kept apart from m_motion, since the search overwrites that while it reads the last picture's
    // vectors as candidates.
    m_lastMotion = m_motion;
    // The reference's luma between its samples: right, below, and both
    // (the last column and row repeated).
    const int w = ref.width, h = ref.height;
    const uint8_t* r = ref.y.data();
    for (auto& plane : m_halfPel) plane.resize((size_t)w * h);
    // A line writes only its own part of the three planes and reads only the reference, so lines
    // can run in any order.
    ParallelFor(m_pool, h, [&](int y) {
        const uint8_t* a = r + (size_t)y * w;
        const uint8_t* b = r + (size_t)std::min(y + 1, h - 1) * w;
        uint8_t* right = &m_halfPel[0][(size_t)y * w];
        uint8_t* below = &m_halfPel[1][(size_t)y * w];
        uint8_t* both = &m_halfPel[2][(size_t)y * w];
        for (int x = 0; x < w; ++x) {
            const int x1 = std::min(x + 1, w - 1);
            right[x] = (uint8_t)((a[x] + a[x1] + 1) >> 1);
            below[x] = (uint8_t)((a[x] + b[x] + 1) >> 1);
            both[x] = (uint8_t)((a[x] + a[x1] + b[x] + b[x1] + 2) >> 2);
        }
    });
    // Remembered by address alone: the reference's samples must not change between this call and
    // the coding that uses the planes.
    m_halfPelOf = &ref;
    // The motion search goes with the coding of each row: both need only
    // the row itself, and the threads meet once a picture fewer.
    m_searchFor = &cur;
}

const uint8_t* PictureCoder::lumaAt(const YuvPicture& ref, int x, int y, int hx, int hy) const {
    // 0 is the reference itself, 1 right, 2 below, 3 both. For hx 3 and hy -1 that is plane 3, one
    // sample right and one line up. The planes have the same rounding as Predict, so either way
    // gives the same samples.
    const int kind = (hx & 1) | (hy & 1) << 1;
    const uint8_t* plane = kind ? m_halfPel[kind - 1].data() : ref.y.data();
    return plane + (size_t)(y + (hy >> 1)) * ref.width + x + (hx >> 1);
}

void PictureCoder::searchRow(int row, const YuvPicture& cur, const YuvPicture& ref) {
    const int w = cur.width, h = cur.height;
    const uint8_t* c = cur.y.data();
    const uint8_t* r = ref.y.data();
    // Starts from zero in each row instead of looking at the row above, so the result doesn't
    // depend on which thread finishes first.
    int leftX = 0, leftY = 0;
    for (int mx = 0; mx < m_mbw; ++mx) {
        const int px = mx * 16, py = row * 16;
        const uint8_t* cb = c + py * w + px;
        // Full-pel candidates: zero, the left neighbour's vector, the last
        // picture's vector here.
        auto inside = [&](int fx, int fy) {
            return px + fx >= 0 && py + fy >= 0 && px + fx + 16 <= w && py + fy + 16 <= h &&
                   std::abs(fx) <= kSearchPels && std::abs(fy) <= kSearchPels;
        };
        auto sadAt = [&](int fx, int fy, int limit) {
            return Sad16(cb, w, r + (py + fy) * w + px + fx, w, limit);
        };
        // The limit is beyond any sum of 256 differences, so this one is exact; it is needed in
        // full for the comparison with the best vector below.
        int zeroSad = sadAt(0, 0, 1 << 30);
        int bx = 0, by = 0, best = zeroSad;
        const Motion& last = m_lastMotion[(size_t)row * m_mbw + mx];
        // Half-pel vectors rounded down to full pels, as the descent works on full pels only.
        const int cand[2][2] = {{leftX >> 1, leftY >> 1}, {last.x >> 1, last.y >> 1}};
        for (const auto& cd : cand)
            if ((cd[0] || cd[1]) && inside(cd[0], cd[1])) {
                int s = sadAt(cd[0], cd[1], best);
                if (s < best) best = s, bx = cd[0], by = cd[1];
            }
        // Small diamond descent.
        for (int iter = 0; iter < 32; ++iter) {
            static const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            // The centre stays put while its four neighbours are compared, then moves to the best
            // of them. The loop ends when none is better or after 32 steps.
            int nbx = bx, nby = by;
            for (const auto& k : d) {
                int fx = bx + k[0], fy = by + k[1];
                if (!inside(fx, fy)) continue;
                int s = sadAt(fx, fy, best);
                if (s < best) best = s, nbx = fx, nby = fy;
            }
            if (nbx == bx && nby == by) break;
            bx = nbx, by = nby;
        }
        // Half-pel refinement.
        int hx = bx * 2, hy = by * 2;
        int bestHx = hx, bestHy = hy;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dy) continue;
                int tx = hx + dx, ty = hy + dy;
                // The block must lie inside the picture together with the extra column or row of a
                // half-pel position. The reach needs no test: 15 pels and a half are 31 half pels,
                // still within f_code 2. With the vector inside here, the halved chroma vector is
                // inside its planes too.
                if (px + (tx >> 1) < 0 || py + (ty >> 1) < 0 || px + (tx >> 1) + 16 + (tx & 1) > w ||
                    py + (ty >> 1) + 16 + (ty & 1) > h)
                    continue;
                int s = Sad16(cb, w, lumaAt(ref, px, py, tx, ty), w, best);
                if (s < best) best = s, bestHx = tx, bestHy = ty;
            }
        Motion m;
        // Zero vectors cost least and let unchanged areas be skipped.
        if (zeroSad <= best + 64) {
            // The margin is 64: with a best of 440, a zero vector at 500 wins, while one at 505
            // loses.
            m.x = m.y = 0;
            // The intra decision below has to judge the vector that was chosen, not the one given
            // up.
            best = zeroSad;
        } else {
            m.x = bestHx;
            m.y = bestHy;
        }
        // Intra when the block is flatter than its best prediction.
        int sum = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) sum += cb[j * w + i];
        int mean = (sum + 128) >> 8, dev = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) dev += std::abs(cb[j * w + i] - mean);
        // Intra costs more bits, so prediction may be worse by 512, or two per pel, before it is
        // dropped. With a deviation of 1000, a difference of 1512 is still predicted and 1513 is
        // not. The vector stays in m even then, as a candidate for the next picture.
        m.intra = best > dev + 512;
        m_motion[(size_t)row * m_mbw + mx] = m;
        leftX = m.intra ? 0 : m.x;
        leftY = m.intra ? 0 : m.y;
    }
}

void PictureCoder::code(const YuvPicture& cur, const YuvPicture* ref, PictureType type, int temporalRef, int q,
                        std::vector<uint8_t>& out, YuvPicture* recon, size_t* scanInfoAt) {
    pictureHeader(out, temporalRef, type, scanInfoAt);
    // Rows write into recon at the same time, so its planes get their size before any of them
    // starts. recon must not be null.
    if (recon->width != cur.width || recon->height != cur.height) {
        recon->width = cur.width;
        recon->height = cur.height;
        recon->y.assign(cur.y.size(), 0);
        recon->cb.assign(cur.cb.size(), 0);
        recon->cr.assign(cur.cr.size(), 0);
    }
    std::vector<std::vector<uint8_t>> rows(m_mbh);
    // Only the first coding after analyse searches, and only for the same pair of pictures.
    // Otherwise the vectors already in m_motion are used.
    const bool search = type == PictureType::P && ref && m_searchFor == &cur && m_halfPelOf == ref;
    ParallelFor(m_pool, m_mbh, [&](int row) {
        if (search) searchRow(row, cur, *ref);
        codeRow(row, cur, ref, type, q, rows[row], recon);
    });
    m_searchFor = nullptr;
    // Each row ends with a flush, so the slices can be joined as bytes.
    for (const auto& r : rows) out.insert(out.end(), r.begin(), r.end());
}

void PictureCoder::codeRow(int row, const YuvPicture& cur, const YuvPicture* ref, PictureType type, int q,
                           std::vector<uint8_t>& out, YuvPicture* recon) const {
    BitWriter bw(out);
    BlockWriter blocks(bw, m_mpeg1);
    const Quantiser quant(m_mpeg1, q);
    Planes src(cur);
    Planes dst(*recon);
    uint8_t* dstp[3] = {recon->y.data(), recon->cb.data(), recon->cr.data()};
    const bool predicted = type == PictureType::P;

    bw.startCode((uint8_t)(row + 1));
    bw.put((uint32_t)q, 5);
    bw.put(0, 1);

    // The value of a mid-grey DC level, where the decoder also starts each slice. Together with
    // the zero vector predictors it makes a slice independent of the others.
    int dcPred[3] = {128, 128, 128};
    int pmvX = 0, pmvY = 0;
    int skipped = 0;
    int16_t pixels[64], rec[64];
    int coef[64];
    Levels levels[6];
    uint8_t pred[3][256];

    auto putVector = [&](int mv, int pmv) {
        const int r = m_fcode - 1, f = 1 << r;
        // Vectors are coded as differences that wrap. At f_code 2 the range is -32 to 31 half
        // pels: from -30 to 30 is 60, which becomes -4. The decoder reaches -34 and wraps it back
        // to 30.
        int delta = mv - pmv;
        if (delta < -16 * f) delta += 32 * f;
        if (delta > 16 * f - 1) delta -= 32 * f;
        if (delta == 0) {
            bw.put(1, 1);
            return;
        }
        int a = std::abs(delta) - 1;
        // The magnitude less one is split into a table code and r plain bits. For -4 that is 3:
        // code 2 and remainder 1.
        int code = (a >> r) + 1;
        const Vlc& v = MotionCode(code);
        bw.put((v.code << 1) | (delta < 0), v.bits + 1);
        if (r) bw.put((uint32_t)(a & (f - 1)), r);
    };

    for (int mx = 0; mx < m_mbw; ++mx) {
        const int px = mx * 16, py = row * 16;
        // An intra picture ignores m_motion, which keeps the vectors of the last search.
        const Motion m = predicted ? m_motion[(size_t)row * m_mbw + mx] : Motion{0, 0, true};
        auto blockOrigin = [&](int b, int& x, int& y) {
            const BlockPlace& bp = kBlocks[b];
            x = (bp.plane ? px / 2 : px) + bp.dx;
            y = (bp.plane ? py / 2 : py) + bp.dy;
        };
        if (m.intra) {
            PutAddressIncrement(bw, skipped + 1);
            skipped = 0;
            if (predicted) bw.put(3, 5);  // intra, P picture
            else bw.put(1, 1);            // intra, I picture
            // The decoder clears its vector predictors at an intra macroblock, so the next vector
            // must be coded against zero.
            pmvX = pmvY = 0;
            for (int b = 0; b < 6; ++b) {
                int x, y;
                blockOrigin(b, x, y);
                const int pl = kBlocks[b].plane, s = src.stride[pl];
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i) pixels[j * 8 + i] = src.p[pl][(y + j) * s + x + i];
                ForwardDct(pixels, coef);
                Levels& l = levels[b];
                quant.intra(coef, l);
                // Each plane has its own predictor. A first luma level of 100 is coded as -28, and
                // a following 103 as 3.
                blocks.dc(l.v[0] - dcPred[pl], pl != 0);
                dcPred[pl] = l.v[0];
                blocks.coefficients(l, 1);
                // The pixels have been transformed by now, so their buffer is reused for the
                // dequantised coefficients.
                quant.dequantIntra(l, pixels);
                InverseDct(pixels, rec);
                for (int j = 0; j < 8; ++j)
                    for (int i = 0; i < 8; ++i)
                        dstp[pl][(y + j) * s + x + i] = (uint8_t)std::clamp<int>(rec[j * 8 + i], 0, 255);
            }
            continue;
        }
        // Forward prediction: luma with the vector, chroma with half of it.
        const uint8_t* refp[3] = {ref->y.data(), ref->cb.data(), ref->cr.data()};
        if (m_halfPelOf == ref) {
            const uint8_t* l = lumaAt(*ref, px, py, m.x, m.y);
            for (int j = 0; j < 16; ++j) std::memcpy(pred[0] + j * 16, l + (size_t)j * ref->width, 16);
        } else {
            Predict(refp[0], src.stride[0], px, py, m.x, m.y, 16, 16, pred[0]);
        }
        // Division rounds toward zero, as the standards require, where a shift would round down:
        // -3 becomes -1, half a chroma sample to the left, and not -2.
        int cx = m.x / 2, cy = m.y / 2;
        Predict(refp[1], src.stride[1], px / 2, py / 2, cx, cy, 8, 8, pred[1]);
        Predict(refp[2], src.stride[2], px / 2, py / 2, cx, cy, 8, 8, pred[2]);
        int cbp = 0;
        for (int b = 0; b < 6; ++b) {
            int x, y;
            blockOrigin(b, x, y);
            const int pl = kBlocks[b].plane, s = src.stride[pl];
            const int pw = pl ? 8 : 16;
            const uint8_t* pp = pred[pl] + (pl ? 0 : kBlocks[b].dy * 16 + kBlocks[b].dx);
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    pixels[j * 8 + i] = (int16_t)(src.p[pl][(y + j) * s + x + i] - pp[j * pw + i]);
            ForwardDct(pixels, coef);
            // A block whose levels are all zero leaves its bit clear and costs nothing in the
            // stream.
            if (quant.inter(coef, levels[b])) cbp |= 32 >> b;
        }
        const bool zero = m.x == 0 && m.y == 0;
        // The first and last macroblock of a slice must be coded, even if they only repeat the
        // reference.
        const bool edge = mx == 0 || mx == m_mbw - 1;
        if (zero && !cbp && !edge) {
            ++skipped;
            // A skipped macroblock in a P picture resets the decoder's predictors, so they're
            // reset here as well. Its samples are still rebuilt below, from the prediction alone.
            pmvX = pmvY = 0;
            dcPred[0] = dcPred[1] = dcPred[2] = 128;
        } else {
            PutAddressIncrement(bw, skipped + 1);
            skipped = 0;
            if (!cbp) {
                // This type always carries a vector, even a zero one, as at the edges of a row.
                bw.put(1, 3);  // motion compensated, not coded
            } else if (zero) {
                bw.put(1, 2);  // not motion compensated, coded
            } else {
                bw.put(1, 1);  // motion compensated, coded
            }
            if (cbp && zero) {
                // This type sends no vector: the decoder takes zero and clears its predictors.
                pmvX = pmvY = 0;
            } else {
                putVector(m.x, pmvX);
                putVector(m.y, pmvY);
                pmvX = m.x;
                pmvY = m.y;
            }
            if (cbp) {
                const Vlc& v = BlockPatternCode(cbp);
                bw.put(v.code, v.bits);
                for (int b = 0; b < 6; ++b)
                    if (cbp & (32 >> b)) blocks.coefficients(levels[b], 0);
            }
            // Any macroblock that isn't intra puts the DC predictors back to their starting value.
            dcPred[0] = dcPred[1] = dcPred[2] = 128;
        }
        // Reconstruction: prediction plus the coded difference.
        for (int b = 0; b < 6; ++b) {
            int x, y;
            blockOrigin(b, x, y);
            const int pl = kBlocks[b].plane, s = dst.stride[pl];
            const int pw = pl ? 8 : 16;
            const uint8_t* pp = pred[pl] + (pl ? 0 : kBlocks[b].dy * 16 + kBlocks[b].dx);
            if (cbp & (32 >> b)) {
                quant.dequantInter(levels[b], pixels);
                InverseDct(pixels, rec);
            } else {
                // The decoder adds nothing to a block without coefficients, so the mismatch
                // correction mustn't be applied to it either.
                std::memset(rec, 0, sizeof rec);
            }
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    dstp[pl][(y + j) * s + x + i] = (uint8_t)std::clamp<int>(pp[j * pw + i] + rec[j * 8 + i], 0, 255);
        }
    }
    bw.flush();
}

// Makes no reconstruction, because the decoder's picture is the reference again. The row needs at
// least two macroblocks, as the second increment below would otherwise be zero.
void PictureCoder::codeRepeat(int temporalRef, std::vector<uint8_t>& out) const {
    pictureHeader(out, temporalRef, PictureType::P, nullptr);
    BitWriter bw(out);
    for (int row = 0; row < m_mbh; ++row) {
        bw.startCode((uint8_t)(row + 1));
        // No coefficients follow, so the quantiser has no effect, but zero isn't allowed in this
        // field.
        bw.put(2, 5);
        bw.put(0, 1);
        // A slice begins and ends with a coded macroblock: both are
        // zero-motion copies without coefficients; the ones between are
        // skipped.
        for (int inc : {1, m_mbw - 1}) {
            // The first increment lands on the first macroblock, the second on the last. In a row
            // of 22 it is 21, which skips the 20 in between.
            PutAddressIncrement(bw, inc);
            bw.put(1, 3);  // motion compensated, not coded
            bw.put(1, 1);  // horizontal motion code 0
            bw.put(1, 1);  // vertical motion code 0
        }
    }
    bw.flush();
}

}  // namespace mpegcodec
