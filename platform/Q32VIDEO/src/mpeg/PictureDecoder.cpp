/*
 * Decodes one MPEG-1 or MPEG-2 frame picture into a YuvFrame from its bytes, the sequence header
 * and up to two reference frames. decode() reads the headers and passes each slice to slice(),
 * which works out macroblock addresses and calls macroblock(); that predicts from the references
 * and then stores or adds the transformed blocks. The DC and vector predictors, quantiser scale
 * and last motion are members that carry from one macroblock to the next, so a slice must be
 * decoded in stream order. Damage does not end the picture: conceal() fills what was lost and the
 * reason is reported at the end.
 */
#include "PictureDecoder.h"

#include <stdlib.h>
#include <string.h>

#include <vector>

#include "Idct.h"
#include "MotionCompensation.h"
#include "Vlc.h"

namespace q32video {

namespace {

// Indexed by the five-bit quantiser code when the picture asks for the non-linear scale; otherwise
// the scale is twice the code. Code 9 gives 10 here against 18, and code 31 gives 112 against 62.
const BYTE kNonLinearScale[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 18,  20,  22,
                                  24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

// The values are those of the two-bit motion type in the stream, which macroblock() stores
// unchanged.
enum MotionType { kFieldMotion = 1, kFrameMotion = 2, kDualPrime = 3 };

inline int saturate(int v) { return v < -2048 ? -2048 : v > 2047 ? 2047 : v; }

PlaneView plane(const BYTE* base, int stride, int width, int height, int field) {
    // A field: every other line, from line `field` (0 or 1); -1: the frame.
    if (field < 0) return PlaneView{base, stride, width, height};
    return PlaneView{base + field * stride, stride * 2, width, height / 2};
}

}  // namespace

PictureDecoder::PictureDecoder() : m_vlc(VideoVlc::get()) {}

void PictureDecoder::resetDc() {
    // Mid-grey in the units of the DC precision: 128 at precision 0, 1024 at precision 3. The
    // shift in intraBlock() brings both to 1024.
    const int v = 1 << (7 + m_pic.intraDcPrecision);
    m_dc[0] = m_dc[1] = m_dc[2] = v;
}

void PictureDecoder::resetVectors() { memset(m_pmv, 0, sizeof(m_pmv)); }

bool PictureDecoder::decode(const BYTE* data, size_t bytes, const SequenceHeader& seq, const YuvFrame* forward,
                            const YuvFrame* backward, YuvFrame* out, std::string* problem) {
    // Kept as a pointer for the length of this call, so `seq` has to stay in place until it
    // returns.
    m_seq = &seq;
    m_mpeg2 = seq.mpeg2;
    m_mbWidth = (seq.width + 15) / 16;
    // Interlaced MPEG-2 needs whole macroblocks in each field, hence an even number of rows: 240
    // lines give 16 rows, where a progressive sequence has 15.
    m_mbHeight = seq.mpeg2 && !seq.progressiveSequence ? 2 * ((seq.height + 31) / 32) : (seq.height + 15) / 16;
    out->allocate(m_mbWidth * 16, m_mbHeight * 16);
    m_out = out;
    m_problem.clear();
    BitReader r(data, bytes);
    if (r.get(32) != 0x100 || !parsePictureHeader(r, &m_pic)) {
        *problem = "a picture header is damaged";
        conceal(0, m_mbWidth * m_mbHeight);
        return false;
    }
    // The picture's extensions, up to its first slice.
    while (r.nextStartCode()) {
        // The reader stands at the three-byte prefix of the start code; the byte after it tells
        // the kind.
        r.skip(24);
        const uint32_t code = r.get(8);
        if (code >= kSliceFirst && code <= kSliceLast) break;
        if (code == kExtension) {
            int id = 0;
            SequenceHeader ignored = seq;  // its matrices are in `seq` already
            parseExtension(r, &id, &ignored, &m_pic);
        }
    }
    m_forward = m_pic.type == kPictureI ? nullptr : forward;
    m_backward = m_pic.type == kPictureB ? backward : nullptr;
    if (!m_mpeg2) {
        // MPEG-1 gives its motion ranges in the picture header.
        m_fCode[0][0] = m_fCode[0][1] = m_pic.forwardCode;
        m_fCode[1][0] = m_fCode[1][1] = m_pic.backwardCode;
        // These fields belong to MPEG-2's picture extension. Fixed values let the shared code
        // below act as MPEG-1: 8-bit DC, frame prediction and DCT, the linear quantiser scale and
        // zigzag order.
        m_pic.intraDcPrecision = 0;
        m_pic.framePredFrameDct = true;
        m_pic.qScaleType = false;
        m_pic.intraVlcFormat = false;
        m_pic.alternateScan = false;
        m_pic.concealmentMotionVectors = false;
    } else {
        memcpy(m_fCode, m_pic.fCode, sizeof(m_fCode));
    }
    out->progressive = !m_mpeg2 || m_pic.progressiveFrame;
    out->topFieldFirst = !m_mpeg2 || m_pic.topFieldFirst;
    m_scan = m_pic.alternateScan ? kAlternate : kZigzag;
    if (m_pic.structure != kFramePicture) {
        *problem = "it is a field picture";
        conceal(0, m_mbWidth * m_mbHeight);
        return false;
    }
    // Slices; rows no slice reached are hidden afterwards.
    std::vector<int> reached(m_mbHeight, 0);
    // Starts over behind the picture start code, since the loop above has already consumed the
    // first slice's code. Header extensions are met again and skipped by the range test.
    r = BitReader(data, bytes);
    r.skip(32);
    while (r.nextStartCode()) {
        r.skip(24);
        const int code = (int)r.get(8);
        if (code < kSliceFirst || code > kSliceLast) continue;
        // Slice codes count from 1, so code 1 is the top row.
        const int row = code - 1;
        if (row >= m_mbHeight) continue;
        int lastRow = row;
        if (!slice(r, row, &lastRow) && m_problem.empty()) m_problem = "a slice is damaged";
        // A slice may run over several rows: one that starts in row 3 and ends in row 5 marks all
        // three. A damaged slice counts too, since what it lost has been hidden already.
        for (int k = row; k <= lastRow; ++k) reached[k] = 1;
    }
    for (int row = 0; row < m_mbHeight; ++row)
        if (!reached[row]) {
            conceal(row * m_mbWidth, (row + 1) * m_mbWidth);
            if (m_problem.empty()) m_problem = "a row of macroblocks is missing";
        }
    if (!m_problem.empty()) {
        *problem = m_problem;
        // The frame is filled by now; false tells the caller that part of it is a substitute.
        return false;
    }
    return true;
}

void PictureDecoder::concealRest(int from, int* lastRow) {
    // From a damaged macroblock to the end of its row.
    const int row = from / m_mbWidth;
    // `from` is usually the address after the last good macroblock. When that one ended a row, the
    // whole next row is hidden, and after the last row of the picture there is nothing to do.
    if (row >= m_mbHeight) return;
    conceal(from, (row + 1) * m_mbWidth);
    if (row > *lastRow) *lastRow = row;
}

// Covers addresses from `from` up to but not including `to`. The same place is copied from the
// reference without motion; the backward one serves when there is no forward one.
void PictureDecoder::conceal(int from, int to) {
    // The forward reference shows through; without one, grey.
    for (int a = from; a < to; ++a) {
        const int mbx = a % m_mbWidth, mby = a / m_mbWidth;
        for (int p = 0; p < 3; ++p) {
            const int size = p ? 8 : 16;
            const int stride = p ? m_out->cStride : m_out->yStride;
            BYTE* dst = (p == 0 ? m_out->y : p == 1 ? m_out->cb : m_out->cr) + (size_t)mby * size * stride + mbx * size;
            const YuvFrame* ref = m_forward ? m_forward : m_backward;
            // Source and destination use the same offsets, so a reference of another size cannot
            // be copied from.
            if (ref && ref->width == m_out->width && ref->height == m_out->height) {
                const BYTE* src = (p == 0 ? ref->y : p == 1 ? ref->cb : ref->cr) + (size_t)mby * size * stride + mbx * size;
                for (int r = 0; r < size; ++r) memcpy(dst + r * stride, src + r * stride, (size_t)size);
            } else {
                for (int r = 0; r < size; ++r) memset(dst + r * stride, 128, (size_t)size);
            }
        }
    }
}

bool PictureDecoder::slice(BitReader& r, int row, int* lastRow) {
    const int code = (int)r.get(5);
    if (m_mpeg2 && r.peek(1)) r.skip(9);  // intra_slice_flag, intra_slice and reserved bits
    // A 1 bit announces eight bits of extra information, a 0 bit ends them.
    while (r.get1()) {
        if (r.overrun()) return false;
        r.skip(8);
    }
    // Zero is not a legal quantiser code, so the slice is given up and its starting row hidden.
    if (code == 0) {
        conceal(row * m_mbWidth, (row + 1) * m_mbWidth);
        return false;
    }
    // MPEG-1 codes are doubled too, because coefficients() divides by 16 and 32 for both
    // standards.
    m_quantScale = m_mpeg2 ? (m_pic.qScaleType ? kNonLinearScale[code] : 2 * code) : 2 * code;
    resetDc();
    resetVectors();
    memset(&m_last, 0, sizeof(m_last));
    // One before the row's first macroblock, so an increment of 1 lands on it: with 45 to a row,
    // row 2 starts from 89 and reaches 90.
    int address = row * m_mbWidth - 1;
    bool first = true;
    const int end = m_mbWidth * m_mbHeight;
    for (;;) {
        // The slice ends where 23 zero bits begin a start code.
        if (r.peek(23) == 0 || r.bitsLeft() == 0) break;
        // One code covers at most 33, and each escape adds 33 more: an increment of 40 is an
        // escape followed by 7. Stuffing adds nothing.
        int increment = 0;
        for (;;) {
            const int v = m_vlc.macroblockAddress.decode(r);
            if (v == VlcTable::kInvalid) {
                concealRest(address + 1, lastRow);
                return false;
            }
            if (v == kMbaStuffing) continue;
            if (v == kMbaEscape) {
                increment += 33;
                continue;
            }
            increment += v;
            break;
        }
        const int next = address + increment;
        // The first macroblock must lie in the row named by the slice code; later ones may go on
        // into further rows but not past the picture.
        if (next >= end || (first && next / m_mbWidth != row)) {
            concealRest(address + 1, lastRow);
            return false;
        }
        // The first increment only gives the position in the row, so it is passed as 1 to keep
        // macroblock() from treating the gap as skipped macroblocks.
        if (!macroblock(r, next, first ? 1 : increment) || r.overrun()) {
            // After the first macroblock, hiding begins right behind the last good one, which also
            // covers skipped ones in between.
            concealRest(first ? next : address + 1, lastRow);
            return false;
        }
        address = next;
        *lastRow = address / m_mbWidth;
        first = false;
    }
    return true;
}

// Decodes one vector component as a difference from `prediction`. The code gives the coarse step
// and the residual the fine part: with fCode 3, code 3 and residual 1, the difference is (2 << 2)
// + 1 + 1 = 10.
bool PictureDecoder::motionComponent(BitReader& r, int fCode, int prediction, int* vector) {
    int code = m_vlc.motionCode.decode(r);
    if (code == VlcTable::kInvalid || fCode < 1 || fCode > 9) return false;
    if (code != 0 && r.get1()) code = -code;
    const int rSize = fCode - 1;
    int delta = code;
    if (rSize > 0 && code != 0) {
        const int residual = (int)r.get(rSize);
        delta = ((abs(code) - 1) << rSize) + residual + 1;
        if (code < 0) delta = -delta;
    }
    const int f = 1 << rSize;
    int v = prediction + delta;
    // Vectors wrap round within their range, so large jumps can be sent as short differences. With
    // fCode 3 the range is -64 to 63: prediction 60 plus 10 is 70, which becomes -58.
    if (v < -16 * f) v += 32 * f;
    else if (v > 16 * f - 1) v -= 32 * f;
    *vector = v;
    return true;
}

// `s` is 0 for the forward and 1 for the backward direction. Each vector is predicted from m_pmv
// and stored back there, so calls must follow the order of the stream.
bool PictureDecoder::motionVectors(BitReader& r, int s, Motion* m) {
    if (m->type == kFieldMotion) {
        for (int f = 0; f < 2; ++f) {
            m->fieldSelect[f][s] = (int)r.get1();
            if (!motionComponent(r, m_fCode[s][0], m_pmv[f][s][0], &m->vector[f][s][0])) return false;
            m_pmv[f][s][0] = m->vector[f][s][0];
            // Predictors keep vertical components in frame lines, while a field vector counts
            // field lines: it is predicted from half the stored value and stored doubled, so 5 is
            // kept as 10.
            if (!motionComponent(r, m_fCode[s][1], m_pmv[f][s][1] >> 1, &m->vector[f][s][1])) return false;
            m_pmv[f][s][1] = m->vector[f][s][1] * 2;
        }
        return true;
    }
    const bool dual = m->type == kDualPrime;
    for (int t = 0; t < 2; ++t) {
        // The vertical vector of dual prime is in field lines as well, so it is halved here and
        // doubled again when stored.
        const int prediction = dual && t == 1 ? m_pmv[0][s][1] >> 1 : m_pmv[0][s][t];
        if (!motionComponent(r, m_fCode[s][t], prediction, &m->vector[0][s][t])) return false;
        if (dual) {
            // dmvector: 0, 10 (+1) or 11 (-1).
            m->dualPrime[t] = r.get1() ? (r.get1() ? -1 : 1) : 0;
        }
        const int stored = dual && t == 1 ? m->vector[0][s][t] * 2 : m->vector[0][s][t];
        // Both predictors take the frame vector, because a later macroblock with field motion
        // predicts its second field from m_pmv[1].
        m_pmv[0][s][t] = m_pmv[1][s][t] = stored;
    }
    // MPEG-1 vectors in whole samples become half samples.
    if (!m_mpeg2 && (s == 0 ? m_pic.fullPelForward : m_pic.fullPelBackward)) {
        // Doubled after the predictor was stored, which therefore stays in whole samples; the
        // skipped macroblocks of a B picture apply the same factor themselves.
        m->vector[0][s][0] *= 2;
        m->vector[0][s][1] *= 2;
    }
    return true;
}

// Writes the prediction straight into the output frame. The first direction used is stored, and a
// second one is averaged with it.
void PictureDecoder::predictMacroblock(int mbx, int mby, const Motion& m) {
    if (m.type == kDualPrime) {
        predictDualPrime(mbx, mby, m);
        return;
    }
    const YuvFrame* refs[2] = {m_forward, m_backward};
    bool average = false;
    for (int s = 0; s < 2; ++s) {
        if (!(m.flags & (s ? kMbBackward : kMbForward))) continue;
        const YuvFrame* ref = refs[s];
        // With one reference missing, the other stands in for it.
        if (!ref) ref = refs[1 - s];
        if (!ref) continue;  // reported by the caller as damage
        if (m.type == kFrameMotion) {
            // Vectors are in half samples. The shift rounds down and the low bit adds the half: -3
            // becomes -2 plus a half, which is -1.5.
            const int vx = m.vector[0][s][0], vy = m.vector[0][s][1];
            predict(m_out->y + (size_t)mby * 16 * m_out->yStride + mbx * 16, m_out->yStride,
                    plane(ref->y, ref->yStride, ref->width, ref->height, -1), mbx * 16 + (vx >> 1),
                    mby * 16 + (vy >> 1), vx & 1, vy & 1, 16, 16, average);
            // Chroma has half the size, and the division cuts towards zero, unlike the shift: -3
            // becomes -1, half a chroma sample to the left.
            const int cx = vx / 2, cy = vy / 2;
            for (int c = 0; c < 2; ++c) {
                const BYTE* src = c ? ref->cr : ref->cb;
                BYTE* dst = (c ? m_out->cr : m_out->cb) + (size_t)mby * 8 * m_out->cStride + mbx * 8;
                predict(dst, m_out->cStride, plane(src, ref->cStride, ref->width / 2, ref->height / 2, -1),
                        mbx * 8 + (cx >> 1), mby * 8 + (cy >> 1), cx & 1, cy & 1, 8, 8, average);
            }
        } else {
            // Each field of the macroblock from the field its vector selects.
            for (int f = 0; f < 2; ++f) {
                const int vx = m.vector[f][s][0], vy = m.vector[f][s][1], sel = m.fieldSelect[f][s];
                predict(m_out->y + (size_t)(mby * 16 + f) * m_out->yStride + mbx * 16, m_out->yStride * 2,
                        plane(ref->y, ref->yStride, ref->width, ref->height, sel), mbx * 16 + (vx >> 1),
                        mby * 8 + (vy >> 1), vx & 1, vy & 1, 16, 8, average);
                const int cx = vx / 2, cy = vy / 2;
                for (int c = 0; c < 2; ++c) {
                    const BYTE* src = c ? ref->cr : ref->cb;
                    BYTE* dst = (c ? m_out->cr : m_out->cb) + (size_t)(mby * 8 + f) * m_out->cStride + mbx * 8;
                    predict(dst, m_out->cStride * 2, plane(src, ref->cStride, ref->width / 2, ref->height / 2, sel),
                            mbx * 8 + (cx >> 1), mby * 4 + (cy >> 1), cx & 1, cy & 1, 8, 4, average);
                }
            }
        }
        average = true;
    }
}

void PictureDecoder::predictDualPrime(int mbx, int mby, const Motion& m) {
    // Each field is the average of a prediction from the reference field of
    // its own parity (the vector sent) and one from the other parity (the
    // vector scaled to that distance, corrected by the differential).
    const YuvFrame* ref = m_forward;
    if (!ref) return;
    const int vx = m.vector[0][0][0], vy = m.vector[0][0][1];
    for (int f = 0; f < 2; ++f) {
        // The vector sent spans two fields. The field shown first lies one field from the opposite
        // parity of the reference, the other three fields, hence 1/2 and 3/2 of the vector.
        const int scale = (f == 0) == m_pic.topFieldFirst ? 1 : 3;
        // Halves round away from zero: 5 becomes 3 at scale 1 and 8 at scale 3, and -5 becomes -3
        // and -8.
        const int ox = ((vx * scale + (vx > 0)) >> 1) + m.dualPrime[0];
        // Lines of the two fields lie half a field line apart, which the final -1 or +1 makes up
        // for.
        const int oy = ((vy * scale + (vy > 0)) >> 1) + m.dualPrime[1] + (f == 0 ? -1 : 1);
        const int vectors[2][3] = {{vx, vy, f}, {ox, oy, 1 - f}};
        for (int k = 0; k < 2; ++k) {
            const int x = vectors[k][0], y = vectors[k][1], sel = vectors[k][2];
            predict(m_out->y + (size_t)(mby * 16 + f) * m_out->yStride + mbx * 16, m_out->yStride * 2,
                    plane(ref->y, ref->yStride, ref->width, ref->height, sel), mbx * 16 + (x >> 1), mby * 8 + (y >> 1),
                    x & 1, y & 1, 16, 8, k == 1);
            const int cx = x / 2, cy = y / 2;
            for (int c = 0; c < 2; ++c) {
                const BYTE* src = c ? ref->cr : ref->cb;
                BYTE* dst = (c ? m_out->cr : m_out->cb) + (size_t)(mby * 8 + f) * m_out->cStride + mbx * 8;
                predict(dst, m_out->cStride * 2, plane(src, ref->cStride, ref->width / 2, ref->height / 2, sel),
                        mbx * 8 + (cx >> 1), mby * 4 + (cy >> 1), cx & 1, cy & 1, 8, 4, k == 1);
            }
        }
    }
}

// `increment` is the distance from the macroblock decoded before, so 1 means that nothing was
// skipped. False means that the data cannot be followed further; slice() then hides the rest of
// the row.
bool PictureDecoder::macroblock(BitReader& r, int address, int increment) {
    const int mbx = address % m_mbWidth, mby = address / m_mbWidth;
    // Macroblocks skipped before this one.
    for (int a = address - increment + 1; a < address; ++a) {
        const int sx = a % m_mbWidth, sy = a / m_mbWidth;
        resetDc();
        if (m_pic.type == kPictureP) {
            // A skipped macroblock in a P picture copies the forward reference in place, and the
            // vector prediction starts afresh after it.
            resetVectors();
            Motion zero;
            memset(&zero, 0, sizeof(zero));
            zero.flags = kMbForward;
            zero.type = kFrameMotion;
            predictMacroblock(sx, sy, zero);
        } else if (m_pic.type == kPictureB) {
            // The directions of the macroblock before, frame-based, with the
            // vectors predicted for the next one.
            if (!(m_last.flags & (kMbForward | kMbBackward))) return false;
            Motion same;
            memset(&same, 0, sizeof(same));
            same.flags = m_last.flags;
            same.type = kFrameMotion;
            for (int d = 0; d < 2; ++d) {
                // The predictors hold whole samples for MPEG-1 full-pel pictures, so the factor of
                // motionVectors() is applied here again.
                const int scale = !m_mpeg2 && (d == 0 ? m_pic.fullPelForward : m_pic.fullPelBackward) ? 2 : 1;
                same.vector[0][d][0] = m_pmv[0][d][0] * scale;
                same.vector[0][d][1] = m_pmv[0][d][1] * scale;
            }
            predictMacroblock(sx, sy, same);
        } else {
            return false;  // an I picture skips nothing
        }
    }
    const VlcTable& types = m_pic.type == kPictureI ? m_vlc.typeI : m_pic.type == kPictureP ? m_vlc.typeP : m_vlc.typeB;
    const int flags = types.decode(r);
    if (flags == VlcTable::kInvalid) return false;
    const bool intra = (flags & kMbIntra) != 0;
    Motion m;
    memset(&m, 0, sizeof(m));
    m.flags = flags & (kMbForward | kMbBackward);
    m.type = kFrameMotion;
    bool fieldDct = false;
    if (!m_pic.framePredFrameDct) {
        // These bits are present only when the picture allows field motion or field DCT, and the
        // motion type comes before the DCT flag.
        if (m.flags) {
            m.type = (int)r.get(2);
            if (m.type == 0) return false;
            // Dual prime exists only in P pictures and with forward prediction alone.
            if (m.type == kDualPrime && (m_pic.type != kPictureP || m.flags != kMbForward)) return false;
        }
        if (intra || (flags & kMbPattern)) fieldDct = r.get1();
    }
    if (flags & kMbQuant) {
        const int code = (int)r.get(5);
        if (code == 0) return false;
        // The new scale stays in force for the rest of the slice or until another macroblock
        // changes it.
        m_quantScale = m_mpeg2 ? (m_pic.qScaleType ? kNonLinearScale[code] : 2 * code) : 2 * code;
    }
    if (intra && m_pic.concealmentMotionVectors) {
        // Intra macroblocks can carry a vector meant for hiding errors. It is not used for
        // prediction here, but must be read to keep the place in the stream, and it updates the
        // vector predictors.
        Motion concealment;
        memset(&concealment, 0, sizeof(concealment));
        concealment.type = kFrameMotion;
        if (!motionVectors(r, 0, &concealment) || !r.get1()) return false;  // and the marker bit
    } else {
        if ((m.flags & kMbForward) && !motionVectors(r, 0, &m)) return false;
        if ((m.flags & kMbBackward) && !motionVectors(r, 1, &m)) return false;
    }
    // Bit 32 stands for block 0 and bit 1 for block 5. An intra macroblock has all six; a pattern
    // of 36 means blocks 0 and 3.
    int pattern = intra ? 63 : 0;
    if (flags & kMbPattern) {
        pattern = m_vlc.codedBlockPattern.decode(r);
        if (pattern == VlcTable::kInvalid) return false;
    }
    if (intra) {
        if (!m_pic.concealmentMotionVectors) resetVectors();
        // Without a direction here, a skipped macroblock following an intra one in a B picture is
        // rejected above.
        m_last.flags = 0;
    } else {
        // DC prediction runs only between neighbouring intra macroblocks, so any other kind
        // restarts it.
        resetDc();
        if (m_pic.type == kPictureP && !(m.flags & kMbForward)) {
            // No motion: a prediction with the zero vector.
            resetVectors();
            m.flags = kMbForward;
            m.type = kFrameMotion;
        }
        // The problem is noted but decoding goes on, which keeps the stream in step and shows what
        // can be shown.
        if ((m.flags & kMbForward) && !m_forward) m_problem = "a picture lacks its reference picture";
        if ((m.flags & kMbBackward) && !m_backward) m_problem = "a picture lacks its reference picture";
        // Must come before the blocks, whose differences are added to what this puts in the output
        // frame.
        predictMacroblock(mbx, mby, m);
        m_last = m;
    }
    // The blocks: four of luminance (of the frame or, with field DCT, of
    // its fields), then Cb and Cr.
    for (int b = 0; b < 6; ++b) {
        if (!(pattern & (32 >> b))) continue;
        memset(m_block, 0, sizeof(m_block));
        int last = 0;
        // The four luminance blocks share DC predictor 0; Cb uses 1 and Cr 2.
        if (intra ? !intraBlock(r, b < 4 ? 0 : b - 3, &last) : !coefficients(r, false, &last)) return false;
        idct(m_block, last);
        BYTE* to;
        int stride;
        if (b < 4) {
            stride = m_out->yStride;
            const int x = mbx * 16 + (b & 1) * 8;
            if (fieldDct) {
                // With field DCT, blocks 0 and 1 fill the even lines and blocks 2 and 3 the odd
                // ones, hence the start one line down and the doubled stride.
                to = m_out->y + (size_t)(mby * 16 + (b >> 1)) * stride + x;
                stride *= 2;
            } else {
                to = m_out->y + (size_t)(mby * 16 + (b >> 1) * 8) * stride + x;
            }
        } else {
            stride = m_out->cStride;
            to = (b == 4 ? m_out->cb : m_out->cr) + (size_t)mby * 8 * stride + mbx * 8;
        }
        if (intra) putBlock(m_block, to, stride);
        else addBlock(m_block, to, stride);
    }
    return true;
}

bool PictureDecoder::intraBlock(BitReader& r, int component, int* last) {
    const int size = (component ? m_vlc.dcChroma : m_vlc.dcLuma).decode(r);
    if (size == VlcTable::kInvalid) return false;
    int diff = 0;
    if (size) {
        const int bits = (int)r.get(size);
        // The lower half of the values is negative: with size 3, 4 to 7 stand for themselves and 0
        // to 3 for -7 to -4, so 2 is -5.
        diff = bits < (1 << (size - 1)) ? bits - (1 << size) + 1 : bits;
    }
    m_dc[component] += diff;
    // DC skips the quantiser matrix; the shift scales it by 8 at precision 0 and by 1 at precision
    // 3.
    m_block[0] = (short)saturate(m_dc[component] << (3 - m_pic.intraDcPrecision));
    return coefficients(r, true, last);
}

// Expects m_block cleared, apart from the DC value of an intra block, and gives in `last` the
// highest position written.
bool PictureDecoder::coefficients(BitReader& r, bool intra, int* last) {
    const BYTE* matrix = intra ? m_seq->intraMatrix : m_seq->nonIntraMatrix;
    const VlcTable& table = intra && m_pic.intraVlcFormat ? m_vlc.dctOne : m_vlc.dctZero;
    int sum = m_block[0];
    // Each coefficient moves by run + 1, so -1 lets a non-intra block start at position 0, while
    // an intra block goes on from 1 behind its DC.
    int i = intra ? 0 : -1, maxPos = 0;
    for (bool first = !intra;; first = false) {
        int run, level;
        if (first && r.peek(1)) {
            // A non-intra block's first coefficient "1s" is run 0, level 1.
            r.skip(1);
            run = 0;
            level = r.get1() ? -1 : 1;
        } else {
            const int v = table.decode(r);
            if (v == kDctEndOfBlock) {
                if (first) return false;
                break;
            }
            if (v == VlcTable::kInvalid) return false;
            if (v == kDctEscape) {
                run = (int)r.get(6);
                if (m_mpeg2) {
                    // A 12-bit two's complement number: 4095 is -1. Zero and -2048 are not
                    // allowed.
                    level = (int)r.get(12);
                    if (level >= 2048) level -= 4096;
                    if (level == 0 || level == -2048) return false;
                } else {
                    // Eight signed bits, where 0 and 128 announce a second byte for larger levels:
                    // 250 is -6, 0 then 200 is 200, and 128 then 56 is -200.
                    level = (int)r.get(8);
                    if (level == 0) level = (int)r.get(8);
                    else if (level == 128) level = (int)r.get(8) - 256;
                    else if (level > 128) level -= 256;
                }
            } else {
                // The table packs the run in the low byte and the level above it; the sign follows
                // in the stream.
                run = v & 0xFF;
                level = v >> 8;
                if (r.get1()) level = -level;
            }
        }
        i += run + 1;
        // Checked before the scan table is used, since damaged runs can lead past the block.
        if (i > 63) return false;
        const int pos = m_scan[i];
        // Intra level 3 with scale 10 and weight 22 gives 660 / 16 = 41. Other blocks add half a
        // step away from zero: level -2 with scale 10 and weight 16 gives -800 / 32 = -25.
        int value = intra ? (level * m_quantScale * matrix[pos]) / 16
                          : ((2 * level + (level > 0 ? 1 : -1)) * m_quantScale * matrix[pos]) / 32;
        // MPEG-1 makes every coefficient odd; MPEG-2 corrects the sum below.
        if (!m_mpeg2 && !(value & 1) && value) value -= value > 0 ? 1 : -1;
        // Clamped before it is summed, as the parity test below must see the values really stored.
        value = saturate(value);
        m_block[pos] = (short)value;
        sum += value;
        if (pos > maxPos) maxPos = pos;
    }
    // An even sum is made odd by flipping the lowest bit of the last coefficient, so 0 becomes 1
    // and 5 becomes 4. The highest position is then 63, even in a block with few coefficients.
    if (m_mpeg2 && !(sum & 1)) {
        m_block[63] ^= 1;
        maxPos = 63;
    }
    *last = maxPos;
    // Codes read past the end of the data may have looked valid, so the block is refused here.
    return !r.overrun();
}

}  // namespace q32video
