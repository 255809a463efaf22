#include "Headers.h"

#include "BitWriter.h"
#include "VlcTables.h"

namespace mpegcodec {

namespace {

int AspectCode(const VideoSettings& s) {
    bool wide = s.aspect == Aspect::Wide16x9;
    if (s.standard == Standard::Mpeg2) return wide ? 3 : 2;
    // MPEG-1 gives the shape of a pel: ITU-R 601 625 or 525 lines, or
    // their 16:9 forms.
    if (s.ntsc) return wide ? 6 : 12;
    return wide ? 3 : 8;
}

}  // namespace

void WriteSequenceHeader(std::vector<uint8_t>& out, const VideoSettings& s) {
    BitWriter bw(out);
    const bool mpeg1 = s.standard == Standard::Mpeg1;
    uint32_t rate = s.constantRate ? s.bitRate : s.maxBitRate;
    uint32_t rateUnits = (rate + 399) / 400;
    uint32_t vbvUnits = (s.vbvBytes + 2047) / 2048;
    bw.startCode(0xB3);
    bw.put((uint32_t)s.width & 0xFFF, 12);
    bw.put((uint32_t)s.height & 0xFFF, 12);
    bw.put((uint32_t)AspectCode(s), 4);
    bw.put(s.ntsc ? 4 : 3, 4);
    bw.put(rateUnits & 0x3FFFF, 18);
    bw.put(1, 1);
    bw.put(vbvUnits & 0x3FF, 10);
    // MPEG-1's constrained parameters: the Video CD sizes and rates.
    bool constrained = mpeg1 && s.width <= 768 && s.height <= 576 &&
                       (s.width / 16) * (s.height / 16) <= 396 && rate <= 1856000 && vbvUnits <= 20;
    bw.put(constrained ? 1 : 0, 1);
    bw.put(1, 1);  // the intra matrix follows, in scan order
    for (int i = 0; i < 64; ++i) bw.put(kIntraMatrix[kZigzag[i]], 8);
    bw.put(0, 1);  // default non-intra matrix
    if (!mpeg1) {
        bw.startCode(0xB5);
        bw.put(1, 4);     // sequence extension
        bw.put(0x48, 8);  // main profile, main level
        bw.put(0, 1);     // frames may be interlaced
        bw.put(1, 2);     // 4:2:0
        bw.put(0, 2);
        bw.put(0, 2);
        bw.put(rateUnits >> 18, 12);
        bw.put(1, 1);
        bw.put(vbvUnits >> 10, 8);
        bw.put(0, 1);  // B pictures may follow (none do)
        bw.put(0, 2);
        bw.put(0, 5);
    }
    bw.flush();
}

void WriteGroupHeader(std::vector<uint8_t>& out, uint64_t frame, bool ntsc, bool closed) {
    BitWriter bw(out);
    int fps = ntsc ? 30 : 25;
    uint64_t secs = frame / fps;
    bw.startCode(0xB8);
    bw.put(0, 1);  // no frame dropping in the count
    bw.put((uint32_t)((secs / 3600) % 24), 5);
    bw.put((uint32_t)((secs / 60) % 60), 6);
    bw.put(1, 1);
    bw.put((uint32_t)(secs % 60), 6);
    bw.put((uint32_t)(frame % fps), 6);
    bw.put(closed ? 1 : 0, 1);
    bw.put(0, 1);
    bw.flush();
}

void WriteSequenceEnd(std::vector<uint8_t>& out) {
    const uint8_t end[4] = {0, 0, 1, 0xB7};
    out.insert(out.end(), end, end + 4);
}

}  // namespace mpegcodec
