/*
 * Encodes one picture as an MPEG-2 intra frame and, to prolong it, small frames that repeat it.
 * PictureFromRgb turns pixels into 4:2:0 planes; the StillEncoder constructor codes the sequence
 * header and the intra picture once, firstFrame puts a group header with a time code between them,
 * and repeatFrame builds predicted pictures that copy the one before. The code tables, the
 * quantiser and the predictors rely on flags written by pictureHeader and sequenceHeader, so a
 * change on one side needs the matching change on the other.
 */
#include <dvdvideo/Mpeg2Still.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BitWriter.h"

namespace dvdvideo {

namespace {

// Maps scan position to row times eight plus column, the same layout Dct::forward writes; position
// 1 is the lowest horizontal frequency.
const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The quantiser scale code of every slice: fine enough for small text.
const int kQuantCode = 2;
// Twice the code because pictureHeader selects the linear scale. With weights of 16 one level is
// worth 4 in the transform: 10 becomes 2.5, rounds to 3 and decodes as 12.
const int kQuantScale = 2 * kQuantCode;

struct Vlc {
    uint32_t code;
    int bits;
};
// dct_dc_size VLCs, luminance and chrominance.
const Vlc kDcLuma[12] = {{4, 3},  {0, 2},   {1, 2},   {5, 3},   {6, 3},   {14, 4},
                         {30, 5}, {62, 6},  {126, 7}, {254, 8}, {510, 9}, {511, 9}};
const Vlc kDcChroma[12] = {{0, 2},   {1, 2},    {2, 2},    {6, 3},     {14, 4},    {30, 5},
                           {62, 6},  {126, 7},  {254, 8},  {510, 9},   {1022, 10}, {1023, 10}};

// Short run/level codes (sign bit appended); the rest go by escape.
struct RunLevel {
    int run, level;
    uint32_t code;
    int bits;
};
// The code for run 0, level 1 is the one for coefficients after the first. That fits because in an
// intra block the DC term comes first and is coded apart.
const RunLevel kShort[] = {{0, 1, 0x3, 2}, {1, 1, 0x3, 3}, {0, 2, 0x4, 4}, {2, 1, 0x5, 4}};

void putCoefficient(BitWriter& bw, int run, int level) {
    int mag = std::abs(level);
    for (const RunLevel& r : kShort)
        if (r.run == run && r.level == mag) {
            bw.put(r.code, r.bits);
            bw.put(level < 0 ? 1 : 0, 1);
            return;
        }
    // The escape form has 24 bits: prefix, run, then the level in 12-bit two's complement, so -3
    // becomes 0xFFD.
    bw.put(1, 6);  // escape
    bw.put((uint32_t)run, 6);
    bw.put((uint32_t)level & 0xFFF, 12);
}

void putDcDiff(BitWriter& bw, int diff, bool chroma) {
    // The size is the number of bits in the magnitude. A negative difference is stored with 2^size
    // - 1 added: 5 gives size 3 and bits 101, -5 gives size 3 and bits 010.
    int mag = std::abs(diff), size = 0;
    while ((1 << size) <= mag) ++size;
    const Vlc& v = (chroma ? kDcChroma : kDcLuma)[size];
    bw.put(v.code, v.bits);
    if (size) bw.put(diff > 0 ? (uint32_t)diff : (uint32_t)(diff + (1 << size) - 1), size);
}

struct Dct {
    double c[8][8];
    Dct() {
        for (int u = 0; u < 8; ++u)
            for (int x = 0; x < 8; ++x)
                c[u][x] = (u == 0 ? std::sqrt(0.125) : 0.5) * std::cos((2 * x + 1) * u * 3.14159265358979323846 / 16);
    }
    // Orthonormal 2-D DCT: the DC term is eight times the block's mean.
    void forward(const double in[64], double out[64]) const {
        double tmp[64];
        for (int y = 0; y < 8; ++y)
            for (int u = 0; u < 8; ++u) {
                double s = 0;
                for (int x = 0; x < 8; ++x) s += c[u][x] * in[y * 8 + x];
                tmp[y * 8 + u] = s;
            }
        for (int u = 0; u < 8; ++u)
            for (int v = 0; v < 8; ++v) {
                double s = 0;
                for (int y = 0; y < 8; ++y) s += c[v][y] * tmp[y * 8 + u];
                out[v * 8 + u] = s;
            }
    }
};

void encodeBlock(BitWriter& bw, const Dct& dct, const uint8_t* plane, int stride, int x0, int y0, bool chroma,
                 int* dcPred) {
    double in[64], out[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) in[y * 8 + x] = plane[(y0 + y) * stride + x0 + x];
    dct.forward(in, out);
    // With 8-bit DC precision the value sent is the block's mean, so differences stay within 255
    // and need a size of 8 at most.
    int dc = std::clamp((int)std::lround(out[0] / 8.0), 0, 255);
    putDcDiff(bw, dc - *dcPred, chroma);
    *dcPred = dc;
    int run = 0;
    for (int i = 1; i < 64; ++i) {
        // Flat weighting matrix of 16: level = F / quantiser scale.
        int level = (int)std::lround(out[kZigzag[i]] / kQuantScale);
        // The escape code carries 12 signed bits, and -2048 is not allowed.
        level = std::clamp(level, -2047, 2047);
        if (!level) {
            ++run;
            continue;
        }
        putCoefficient(bw, run, level);
        run = 0;
    }
    // Ends the block without writing the zeros still counted in run.
    bw.put(2, 2);  // end of block
}

// macroblock_address_increment VLCs 1 to 11.
const Vlc kAddrInc[12] = {{0, 0}, {1, 1}, {3, 3}, {2, 3}, {3, 4}, {2, 4}, {3, 5},
                          {2, 5}, {7, 7}, {6, 7}, {11, 8}, {10, 8}};

// Writes how many macroblocks to move on. In a picture 720 wide repeatFrame needs 44: one escape
// for 33, then the code for 11.
void putAddressIncrement(BitWriter& bw, int inc) {
    while (inc > 33) {
        bw.put(8, 11);  // escape: 33 further
        inc -= 33;
    }
    if (inc <= 11) {
        bw.put(kAddrInc[inc].code, kAddrInc[inc].bits);
        return;
    }
    // Not needed by the picture sizes used here.
    bw.put(kAddrInc[11].code, kAddrInc[11].bits);
}

void sequenceHeader(std::vector<uint8_t>& out, const TvFormat& f) {
    BitWriter bw(out);
    bw.startCode(0xB3);
    bw.put((uint32_t)f.width, 12);
    bw.put((uint32_t)f.height, 12);
    bw.put(2, 4);  // 4:3
    bw.put((uint32_t)f.frameRateCode, 4);
    bw.put(24500, 18);  // 9.8 Mbit/s in 400 bit/s units
    bw.put(1, 1);
    bw.put(112, 10);  // VBV buffer of 112 x 16 kbit
    bw.put(0, 1);
    bw.put(1, 1);  // own intra matrix follows: flat
    // The first weight belongs to the DC term, which is scaled by the DC precision instead, so
    // only the 16s matter to encodeBlock.
    for (int i = 0; i < 64; ++i) bw.put(i == 0 ? 8 : 16, 8);
    bw.put(0, 1);  // default non-intra matrix
    bw.startCode(0xB5);
    bw.put(1, 4);     // sequence extension
    bw.put(0x48, 8);  // main profile at main level
    bw.put(0, 1);     // interlaced sequence (frames are progressive)
    bw.put(1, 2);     // 4:2:0
    bw.put(0, 2);
    bw.put(0, 2);
    bw.put(0, 12);
    bw.put(1, 1);
    bw.put(0, 8);
    bw.put(0, 1);
    bw.put(0, 2);
    bw.put(0, 5);
    bw.align();
}

void pictureHeader(BitWriter& bw, int temporalRef, bool intra) {
    bw.startCode(0x00);
    bw.put((uint32_t)temporalRef, 10);
    bw.put(intra ? 1 : 2, 3);
    bw.put(0xFFFF, 16);
    if (!intra) {
        bw.put(0, 1);
        bw.put(7, 3);
    }
    bw.put(0, 1);
    bw.startCode(0xB5);
    bw.put(8, 4);  // picture coding extension
    if (intra) bw.put(0xFFFF, 16);
    else bw.put(0x11FF, 16);  // forward f_codes 1, backward unused
    bw.put(0, 2);  // 8-bit DC precision
    bw.put(3, 2);  // frame picture
    bw.put(0, 1);  // top field first
    // With this flag set, macroblocks carry no choice between field and frame for DCT or motion,
    // and neither the constructor nor repeatFrame writes one.
    bw.put(1, 1);  // frame prediction and frame DCT
    bw.put(0, 1);
    bw.put(0, 1);  // linear quantiser scale
    bw.put(0, 1);  // intra VLC table B-14
    bw.put(0, 1);  // zigzag scan
    bw.put(0, 1);  // repeat first field
    bw.put(1, 1);  // chroma 420 type
    bw.put(1, 1);  // progressive frame
    bw.put(0, 1);
    bw.align();
}

}  // namespace

TvFormat FormatOf(TvSystem tv) {
    TvFormat f;
    if (tv == TvSystem::Pal) {
        f.height = 576;
        // 90000 ticks a second divided by 25 frames.
        f.frameTicks = 3600;
        f.gopFrames = 12;
        f.frameRateCode = 3;
        f.pal = true;
    }
    return f;
}

YuvPicture PictureFromRgb(const uint32_t* pixels, int width, int height) {
    YuvPicture p;
    p.width = width;
    p.height = height;
    p.y.resize((size_t)width * height);
    p.cb.resize((size_t)width * height / 4);
    p.cr.resize((size_t)width * height / 4);
    std::vector<double> cb((size_t)width * height), cr((size_t)width * height);
    for (int i = 0; i < width * height; ++i) {
        double r = (pixels[i] >> 16) & 255, g = (pixels[i] >> 8) & 255, b = pixels[i] & 255;
        // Studio range: black gives 16 and white 16 + 219 = 235, while greys give 128 in both
        // chroma planes.
        p.y[i] = (uint8_t)std::clamp(std::lround(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255), 0L, 255L);
        cb[i] = 128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255;
        cr[i] = 128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255;
    }
    // Chroma is averaged over 2 by 2 pixels before rounding, so both sides must be even.
    // StillEncoder needs multiples of 16, as it codes whole macroblocks only.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            int i = 2 * y * width + 2 * x;
            double sb = cb[i] + cb[i + 1] + cb[i + width] + cb[i + width + 1];
            double sr = cr[i] + cr[i + 1] + cr[i + width] + cr[i + width + 1];
            p.cb[y * (width / 2) + x] = (uint8_t)std::clamp(std::lround(sb / 4), 0L, 255L);
            p.cr[y * (width / 2) + x] = (uint8_t)std::clamp(std::lround(sr / 4), 0L, 255L);
        }
    return p;
}

YuvPicture SolidPicture(int width, int height, uint32_t rgb) {
    std::vector<uint32_t> px((size_t)width * height, rgb & 0xFFFFFF);
    return PictureFromRgb(px.data(), width, height);
}

// The format and the picture must agree in size: the sequence header takes it from the format, the
// slices from the picture.
StillEncoder::StillEncoder(const TvFormat& format, const YuvPicture& pic) : m_format(format) {
    sequenceHeader(m_sequence, format);
    BitWriter bw(m_intra);
    pictureHeader(bw, 0, true);
    Dct dct;
    int mbw = pic.width / 16, mbh = pic.height / 16;
    for (int my = 0; my < mbh; ++my) {
        bw.startCode((uint8_t)(my + 1));
        bw.put(kQuantCode, 5);
        bw.put(0, 1);
        // Every slice resets the predictors to 128, the middle of the 8-bit DC range; the four
        // luminance blocks share one.
        int pred[3] = {128, 128, 128};
        for (int mx = 0; mx < mbw; ++mx) {
            bw.put(1, 1);  // address increment 1
            bw.put(1, 1);  // intra
            for (int b = 0; b < 4; ++b)
                encodeBlock(bw, dct, pic.y.data(), pic.width, mx * 16 + (b & 1) * 8, my * 16 + (b >> 1) * 8, false,
                            &pred[0]);
            encodeBlock(bw, dct, pic.cb.data(), pic.width / 2, mx * 8, my * 8, true, &pred[1]);
            encodeBlock(bw, dct, pic.cr.data(), pic.width / 2, mx * 8, my * 8, true, &pred[2]);
        }
    }
    bw.align();
}

std::vector<uint8_t> StillEncoder::firstFrame(uint64_t frameNumber) const {
    std::vector<uint8_t> out = m_sequence;
    BitWriter bw(out);
    // Group time code from the frame number (non-drop count at the nominal rate).
    int fps = m_format.pal ? 25 : 30;
    // Frame 7530 in PAL is 301 seconds and 5 frames, so the code reads 0:05:01 and 5.
    uint64_t secs = frameNumber / fps;
    bw.startCode(0xB8);
    bw.put(0, 1);
    bw.put((uint32_t)((secs / 3600) % 24), 5);
    bw.put((uint32_t)((secs / 60) % 60), 6);
    bw.put(1, 1);
    bw.put((uint32_t)(secs % 60), 6);
    bw.put((uint32_t)(frameNumber % fps), 6);
    bw.put(1, 1);  // closed group
    bw.put(0, 1);
    bw.align();
    out.insert(out.end(), m_intra.begin(), m_intra.end());
    return out;
}

const std::vector<uint8_t>& StillEncoder::repeatFrame(int k) const {
    // Each repeat is built once and kept under its number, which is also its temporal reference; a
    // finished one is never empty, as it begins with a start code.
    if ((int)m_repeats.size() <= k) m_repeats.resize(k + 1);
    std::vector<uint8_t>& out = m_repeats[k];
    if (!out.empty()) return out;
    BitWriter bw(out);
    pictureHeader(bw, k, false);
    int mbw = m_format.width / 16, mbh = m_format.height / 16;
    for (int my = 0; my < mbh; ++my) {
        bw.startCode((uint8_t)(my + 1));
        bw.put(kQuantCode, 5);
        bw.put(0, 1);
        // A slice must begin and end with a coded macroblock: both are
        // zero-motion copies without coefficients; the ones between are
        // skipped.
        for (int inc : {1, mbw - 1}) {
            // With 45 macroblocks the increments 1 and 44 land on columns 0 and 44. Skipped ones
            // in a predicted picture also copy with zero motion.
            putAddressIncrement(bw, inc);
            bw.put(1, 3);  // motion compensated, not coded
            bw.put(1, 1);  // horizontal motion code 0
            bw.put(1, 1);  // vertical motion code 0
        }
    }
    bw.align();
    return out;
}

std::vector<uint8_t> StillEncoder::sequenceEnd() {
    return {0, 0, 1, 0xB7};
}

}  // namespace dvdvideo
