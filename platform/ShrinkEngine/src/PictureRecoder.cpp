/*
 * Decodes MPEG pictures and codes chosen slices of them again as intra macroblocks, which need no
 * other picture. PictureRecoder::recode first runs its Decoder over the stream before, to fill the
 * reference frames, then over the stream itself; for each picture that holds a requested slice,
 * the callback works out which macroblocks the slice covers and CodeIntraSlice writes them from
 * the decoded frame. The sequence header and the reference frames carry over from the first run to
 * the second, so the two must follow each other without a reset. DecodePictures uses the same loop
 * just to hand out frames.
 */
#include "PictureRecoder.h"

#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "BitReader.h"
#include "PictureDecoder.h"
#include "SliceWriter.h"
#include "StartCodes.h"
#include "Vlc.h"
#include "VideoHeaders.h"

namespace shrinkengine {

namespace {

using q32video::BitReader;
using q32video::PictureHeader;
using q32video::SequenceHeader;
using q32video::YuvFrame;

// Indexed by the 5-bit quantiser code when the picture's qScaleType is set; otherwise the scale is
// twice the code. Code 9 gives 10 here and 18 there.
const int kNonLinearScale[32] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  10, 12, 14, 16, 18,  20,  22,
                                 24, 28, 32, 36, 40, 44, 48, 52, 56, 64, 72, 80, 88, 96, 104, 112};

// The sizes of DC differences, luminance and chrominance.
struct DcCodes {
    // First index 0 for luminance and 1 for chrominance, second index the number of bits of the
    // difference.
    Code size[2][12];
    DcCodes()
    {
        const q32video::VlcList lists[2] = {q32video::VlcList::DcSizeLuma, q32video::VlcList::DcSizeChroma};
        for (int c = 0; c < 2; ++c)
            for (const q32video::VlcCode& code : q32video::VlcCodes(lists[c]))
                if (code.value >= 0 && code.value < 12)
                    size[c][code.value] = Code{code.bits, code.length};
    }
};

// Built on the first call and shared afterwards; a local static is initialised once even when
// several threads arrive together.
const DcCodes& DcSizeCodes()
{
    static const DcCodes codes;
    return codes;
}

// A start code in the stream: where, and which.
struct Unit {
    // Offset of the first byte of the 00 00 01 prefix; the code itself is the byte at + 3.
    size_t at;
    int code;
};

// Relies on StartCodes giving just offsets that have their fourth byte inside the stream, and
// keeps their order.
std::vector<Unit> Units(const uint8_t* es, size_t bytes)
{
    std::vector<Unit> units;
    for (size_t at : StartCodes(es, bytes))
        units.push_back(Unit{at, es[at + 3]});
    return units;
}

// The column of a slice's first macroblock; -1 when it cannot be read.
int FirstColumn(const uint8_t* slice, size_t bytes)
{
    // The head of a slice is short, so at most 64 bytes are copied. The reader gets zeros to read
    // ahead into, but is told the true length n, so that overrun() still reports a slice that ends
    // too soon.
    std::vector<uint8_t> padded(slice, slice + std::min<size_t>(bytes, 64));
    const size_t n = padded.size();
    padded.resize(n + 8, 0);
    BitReader r(padded.data(), n);
    // Past the start code (32 bits) and the quantiser code (5). The extra information that may
    // follow is a run of bytes, each announced by a 1 bit and ended by a 0 bit.
    r.skip(32 + 5);
    if (r.get1()) {
        r.skip(8);
        while (r.get1())
            r.skip(8);
    }
    int column = 0;
    const q32video::VideoVlc& vlc = q32video::VideoVlc::get();
    for (;;) {
        const int v = vlc.macroblockAddress.decode(r);
        if (v == q32video::VlcTable::kInvalid || v == q32video::kMbaStuffing || r.overrun())
            return -1;
        // Each escape adds 33 to the increment that follows: one escape and then 5 means column 33
        // + 5 - 1 = 37.
        if (v == q32video::kMbaEscape) {
            column += 33;
            continue;
        }
        return column + v - 1;
    }
}

// The macroblocks [first, end) of the decoded picture (addresses; within
// one row for MPEG-2), coded as the intra macroblocks of one slice.
void CodeIntraSlice(const YuvFrame& frame, const SequenceHeader& sequence, const PictureHeader& picture, int first,
                    int end, int quantiserCode, std::vector<uint8_t>* out)
{
    // Needs quantiserCode in 1 to 31, picture.type in 1 to 3 and 4:2:0 frame pictures; recode
    // checks these before it calls.
    const int columns = frame.width / 16;
    const bool mpeg1 = !sequence.mpeg2;
    const Codes& codes = WriterCodes();
    const DcCodes& dc = DcSizeCodes();
    out->clear();
    BitWriter w(*out);
    w.put(0x000001, 24);
    // The slice's start code carries its row counted from 1: with 45 columns, macroblock 90 lies
    // in row 2 and gives code 3.
    w.put((uint32_t)(first / columns) + 1, 8);
    w.put((uint32_t)quantiserCode, 5);
    w.put(0, 1);  // no extra slice information
    const int scale = picture.qScaleType ? kNonLinearScale[quantiserCode] : 2 * quantiserCode;
    const int precision = picture.intraDcPrecision;
    // Precision 0 gives a step of 64, values up to 255 and a predictor of 128. A flat block of
    // samples at 128 has a DC term of 8192 in the transform's scale, so 8192 / 64 = 128 and a
    // difference of 0.
    const int dcStep = 8 * (8 >> precision);   // of the transform's DC term
    const int dcMax = (1 << (8 + precision)) - 1;
    const uint8_t* scan = picture.alternateScan ? q32video::kAlternate : q32video::kZigzag;
    int predictor[3];
    // A decoder sets its DC predictors to mid-range at the start of a slice, so the writer has to
    // start from the same value. As each macroblock here is intra, nothing resets them later.
    for (int& p : predictor)
        p = 1 << (7 + precision);
    // The plain intra type, without a quantiser of its own, so the code in the slice's head holds
    // for each macroblock.
    const Code& type = codes.type[picture.type - 1][q32video::kMbIntra];
    for (int address = first; address < end; ++address) {
        const int row = address / columns, column = address % columns;
        // The first increment counts from the start of the row, the later ones are 1. Column 40
        // gives 41, written as one escape (33) and then 8; 33 itself still has a code of its own.
        int increment = address == first ? column + 1 : 1;
        for (; increment > 33; increment -= 33)
            w.put(0x008, 11);
        w.put(codes.address[increment].bits, codes.address[increment].length);
        w.put(type.bits, type.length);
        if (!picture.framePredFrameDct)
            w.put(0, 1);  // frame DCT
        if (picture.concealmentMotionVectors)
            w.put(7, 3);  // a zero concealment vector and its marker
        // Four luminance blocks, left to right and top to bottom, then one of cb and one of cr:
        // the 4:2:0 layout.
        for (int b = 0; b < 6; ++b) {
            const int component = b < 4 ? 0 : b - 3;
            const BYTE* plane = component == 0 ? frame.y : component == 1 ? frame.cb : frame.cr;
            const int stride = component == 0 ? frame.yStride : frame.cStride;
            const int x = component == 0 ? column * 16 + (b & 1) * 8 : column * 8;
            const int y = component == 0 ? row * 16 + (b >> 1) * 8 : row * 8;
            int16_t samples[64];
            for (int j = 0; j < 8; ++j)
                for (int i = 0; i < 8; ++i)
                    samples[j * 8 + i] = plane[(size_t)(y + j) * stride + x + i];
            int coefficients[64];
            mpegcodec::ForwardDct(samples, coefficients);

            // Rounded to the nearest step and held within the precision's range, so a difference
            // needs at most 11 bits and stays inside the table of 12 sizes.
            const int value = std::max(0, std::min(dcMax, (coefficients[0] + dcStep / 2) / dcStep));
            const int diff = value - predictor[component];
            predictor[component] = value;
            // size is the number of bits of |diff|. A negative difference is sent as diff + 2^size
            // - 1, which makes its top bit 0: 5 has size 3 and goes out as 101, -5 becomes 2 and
            // goes out as 010.
            int size = 0;
            while ((1 << size) <= std::abs(diff))
                ++size;
            const Code& sizeCode = dc.size[component ? 1 : 0][size];
            w.put(sizeCode.bits, sizeCode.length);
            if (size)
                w.put(diff > 0 ? (uint32_t)diff : (uint32_t)(diff + (1 << size) - 1), size);

            // A decoder takes F = 2 level W scale / 32; F is an eighth of
            // the transform's output.  Rounded with a small dead zone.
            Coefficient ac[63];
            // Zeros are counted into the run of the next level that is not zero. Those after the
            // last such level are not recorded, and a block without any gives count 0.
            int count = 0, run = 0;
            for (int k = 1; k < 64; ++k) {
                const int at = scan[k];
                const double exact = std::fabs((double)coefficients[at] * 2.0 / (sequence.intraMatrix[at] * scale));
                // Adding 0.4 drops a fraction below about 0.6: 0.55 becomes 0 and 1.7 becomes 2.
                // The caps are the largest levels that the escape codes of MPEG-1 and MPEG-2 can
                // carry.
                const int level = std::min(mpeg1 ? 255 : 2047, (int)(exact + 0.4));
                if (level == 0) {
                    ++run;
                    continue;
                }
                ac[count++] = Coefficient{run, coefficients[at] < 0 ? -level : level};
                run = 0;
            }
            w.coefficients(ac, count, true, picture.intraVlcFormat, mpeg1);
        }
    }
    w.flush();
}

}  // namespace

// What lasts from picture to picture: the current sequence header with its matrices, and the
// frames that later pictures predict from.
struct PictureRecoder::Decoder {
    q32video::PictureDecoder decoder;
    SequenceHeader sequence;
    bool haveSequence = false;
    // Two reference frames and one spare to decode into; older and newer are indexes into this
    // array, -1 while there is no such frame.
    YuvFrame frames[3];
    int older = -1, newer = -1;
    std::vector<uint8_t> buffer;

    // Forgets the references and the sequence header; pictures are then passed over until run
    // meets a new sequence header.
    void reset()
    {
        haveSequence = false;
        older = newer = -1;
    }

    // Bytes [from, to) of the stream, with the zeros a reader needs after them.
    const uint8_t* padded(const uint8_t* es, size_t from, size_t to)
    {
        // One buffer serves all calls, so the pointer holds only until the next call.
        buffer.assign(es + from, es + to);
        buffer.resize(to - from + 8, 0);
        return buffer.data();
    }

    // Decodes the pictures of es in stream order up to the one that holds
    // the offset `until` (all when it is beyond the stream); wanted(start,
    // end, type) says whether a picture must be decoded (reference
    // pictures always are); each one decoded is handed to done.
    void run(const uint8_t* es, size_t bytes, size_t until, const std::function<bool(size_t, size_t, int)>& wanted,
             const std::function<void(size_t, size_t, const YuvFrame&, const PictureHeader&, bool)>& done)
    {
        const std::vector<Unit> units = Units(es, bytes);
        for (size_t u = 0; u < units.size(); ++u) {
            const size_t at = units[u].at;
            const size_t next = u + 1 < units.size() ? units[u + 1].at : bytes;
            // Units come in ascending order, so nothing after this can hold the offset.
            if (at > until)
                return;
            if (units[u].code == q32video::kSequenceHeader) {
                BitReader r(padded(es, at, next), next - at);
                r.skip(32);
                // A header that cannot be parsed clears the flag, and the pictures after it are
                // skipped until a good one comes.
                haveSequence = q32video::parseSequenceHeader(r, &sequence);
                continue;
            }
            // The loop does not jump over a picture's units, so the extensions of a picture also
            // come by here, with no picture header to fill.
            if (units[u].code == q32video::kExtension && haveSequence) {
                // The sequence's own extensions (a picture reads its own).
                BitReader r(padded(es, at, next), next - at);
                r.skip(32);
                int id = 0;
                q32video::parseExtension(r, &id, &sequence, nullptr);
                continue;
            }
            if (units[u].code != q32video::kPictureStart || !haveSequence)
                continue;
            // A picture runs up to the next picture, group, sequence header or sequence end; its
            // slices and extensions lie between. Afterwards v is the index of the unit that ended
            // it, or units.size().
            size_t end = bytes;
            size_t v = u + 1;
            for (; v < units.size(); ++v) {
                const int c = units[v].code;
                if (c == q32video::kPictureStart || c == q32video::kSequenceHeader || c == q32video::kGroupStart ||
                    c == q32video::kSequenceEnd) {
                    end = units[v].at;
                    break;
                }
            }
            const uint8_t* data = padded(es, at, end);
            PictureHeader header;
            BitReader r(data, end - at);
            r.skip(32);
            if (!q32video::parsePictureHeader(r, &header))
                continue;
            // Its extensions: a quantiser matrix extension holds from here on.
            for (size_t k = u + 1; k < v; ++k) {
                if (units[k].code != q32video::kExtension)
                    continue;
                // data starts at the picture, so offsets in the stream are shifted by at.
                BitReader e(data + (units[k].at - at), end - units[k].at);
                e.skip(32);
                int id = 0;
                q32video::parseExtension(e, &id, &sequence, &header);
            }
            const bool reference = header.type == q32video::kPictureI || header.type == q32video::kPictureP;
            // This test comes after the extensions were read: a matrix sent with a skipped B
            // picture must still reach the pictures that follow.
            if (!reference && !wanted(at, end, header.type))
                continue;
            // The slot that is neither reference: for I P P P the slots are 0, 1, 2 and again 0. A
            // B picture also goes there but never becomes a reference, so the next decoded picture
            // overwrites it.
            int slot = 0;
            while (slot == older || slot == newer)
                ++slot;
            // A B picture predicts from both references, older as forward and newer as backward;
            // others get the newest as forward. A missing reference is passed as null.
            const YuvFrame* forward = header.type == q32video::kPictureB ? (older >= 0 ? &frames[older] : nullptr)
                                                                          : (newer >= 0 ? &frames[newer] : nullptr);
            const YuvFrame* backward = header.type == q32video::kPictureB && newer >= 0 ? &frames[newer] : nullptr;
            std::string problem;
            const bool whole = decoder.decode(data, end - at, sequence, forward, backward, &frames[slot], &problem);
            // Moved on even when the picture was not decoded whole, so that later pictures keep
            // their place in the order of references.
            if (reference) {
                older = newer;
                newer = slot;
            }
            done(at, end, frames[slot], header, whole);
        }
    }
};

PictureRecoder::PictureRecoder() : m_decoder(new Decoder) {}

PictureRecoder::~PictureRecoder() = default;

void PictureRecoder::recode(const uint8_t* before, size_t beforeBytes, const uint8_t* es, size_t bytes,
                            std::vector<Slice>* slices)
{
    // Also guards slices->back() below, which needs at least one element.
    if (slices->empty())
        return;
    Decoder& d = *m_decoder;
    d.reset();
    // The stream before only for its reference pictures.
    if (before && beforeBytes)
        d.run(before, beforeBytes, beforeBytes, [](size_t, size_t, int) { return false; },
              [](size_t, size_t, const YuvFrame&, const PictureHeader&, bool) {});
    // Decoding stops after the picture that holds this offset, so the slices must be in ascending
    // order of offset.
    const size_t last = slices->back().offset;
    auto holds = [&](size_t start, size_t end) {
        for (const Slice& s : *slices)
            if (s.offset >= start && s.offset < end)
                return true;
        return false;
    };
    d.run(es, bytes, last, [&](size_t start, size_t end, int) { return holds(start, end); },
          [&](size_t start, size_t end, const YuvFrame& frame, const PictureHeader& header, bool) {
              // holds is asked again because reference pictures arrive here even when no slice of
              // theirs was requested. A slice that is passed over, here or below, keeps the out it
              // came with.
              if (!holds(start, end) || d.sequence.chromaFormat != 1 || header.structure != q32video::kFramePicture ||
                  header.type < 1 || header.type > 3)
                  return;
              const int columns = frame.width / 16, rows = frame.height / 16;
              // The picture's slices: row and first column.
              struct Place {
                  size_t at;
                  int row, column;
              };
              std::vector<Place> places;
              // Codes 1 to 0xAF are slices, the row being the code less one. Offsets found here
              // count from the picture, so start is added to compare them with those of the
              // request.
              for (const Unit& u : Units(es + start, end - start))
                  if (u.code >= 1 && u.code <= 0xAF)
                      places.push_back(Place{start + u.at, u.code - 1,
                                             FirstColumn(es + start + u.at, end - start - u.at)});
              for (Slice& s : *slices) {
                  if (s.offset < start || s.offset >= end)
                      continue;
                  // A requested offset must be exactly that of a slice's start code; others are
                  // left alone.
                  auto it = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.at == s.offset; });
                  if (it == places.end() || it->row >= rows)
                      continue;
                  // From its first macroblock (the row's first when that
                  // cannot be read and no slice came before it in the row)
                  // to the next slice's; an MPEG-2 slice ends with its row.
                  int column = it->column;
                  if (column < 0 && (it == places.begin() || std::prev(it)->row != it->row))
                      column = 0;
                  const int first = it->row * columns + column;
                  // An MPEG-1 slice may run over several rows, so without a following slice it
                  // reaches the end of the picture.
                  int stop = d.sequence.mpeg2 ? (it->row + 1) * columns : rows * columns;
                  // With 45 columns, a slice at row 2, column 0 and the next at row 2, column 20
                  // give first = 90 and stop = min(135, 110) = 110, so 90 to 109 are coded. If the
                  // next slice's column is unknown, a later row is taken to start at 0; in the
                  // same row the end cannot be told and the slice is left alone.
                  if (std::next(it) != places.end()) {
                      const auto next = std::next(it);
                      if (next->column < 0 && next->row <= it->row)
                          continue;
                      stop = std::min(stop, next->row * columns + std::max(0, next->column));
                  }
                  // Catches a column that stayed unknown, one outside the row and an empty span.
                  if (column < 0 || column >= columns || first >= stop)
                      continue;
                  // Code 0 is not allowed in a slice and 31 is the most that its 5 bits hold.
                  CodeIntraSlice(frame, d.sequence, header, first, stop, std::max(1, std::min(31, s.quantiserCode)),
                                 &s.out);
              }
          });
}

// Pictures arrive in stream order, which differs from display order when there are B pictures. The
// frame belongs to the local decoder and its slot is reused, so a receiver that needs it after the
// callback must copy it.
void DecodePictures(const uint8_t* es, size_t bytes,
                    const std::function<void(const q32video::YuvFrame&, int type, bool whole)>& picture)
{
    PictureRecoder::Decoder d;
    d.run(es, bytes, bytes, [](size_t, size_t, int) { return true; },
          [&](size_t, size_t, const YuvFrame& frame, const PictureHeader& header, bool whole) {
              picture(frame, header.type, whole);
          });
}

}  // namespace shrinkengine
