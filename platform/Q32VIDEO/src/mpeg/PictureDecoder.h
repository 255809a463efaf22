#pragma once
// Decodes one coded frame picture of MPEG-1 or MPEG-2 main profile video:
// its slices, macroblocks and blocks, motion compensation from its
// reference pictures, and the inverse DCT.

#include <windows.h>

#include <string>

#include "BitReader.h"
#include "VideoHeaders.h"
#include "YuvFrame.h"

namespace q32video {

struct VideoVlc;

class PictureDecoder {
public:
    PictureDecoder();

    // `data` holds the picture from its picture start code on (with 8 zero
    // bytes after it); `forward` and `backward` are its reference pictures
    // (null where the picture needs none or has none).  Damaged slices are
    // hidden with the forward reference (grey without one) and make the
    // answer false with the reason; the picture is complete either way.
    bool decode(const BYTE* data, size_t bytes, const SequenceHeader& sequence, const YuvFrame* forward,
                const YuvFrame* backward, YuvFrame* out, std::string* problem);

private:
    struct Motion {
        int flags;              // kMbForward | kMbBackward
        int type;               // 1 field, 2 frame, 3 dual prime
        int vector[2][2][2];    // [r][s][t]: per field r, direction s, component t
        int fieldSelect[2][2];  // [r][s]
        int dualPrime[2];       // the differential vector of dual prime
    };

    // A slice from macroblock row `row` on (an MPEG-1 slice may go on into
    // the rows below); *lastRow is the last row it reached.
    bool slice(BitReader& r, int row, int* lastRow);
    bool macroblock(BitReader& r, int address, int increment);
    bool motionVectors(BitReader& r, int s, Motion* m);
    bool motionComponent(BitReader& r, int fCode, int prediction, int* vector);
    void predictMacroblock(int mbx, int mby, const Motion& m);
    void predictDualPrime(int mbx, int mby, const Motion& m);
    bool intraBlock(BitReader& r, int component, int* last);
    // The run-level coefficients of a block (after the DC of an intra
    // block), dequantised into m_block; *last: the highest position set.
    bool coefficients(BitReader& r, bool intra, int* last);
    void conceal(int fromAddress, int toAddress);
    void concealRest(int fromAddress, int* lastRow);
    void resetDc();
    void resetVectors();

    const VideoVlc& m_vlc;
    const SequenceHeader* m_seq = nullptr;
    PictureHeader m_pic;
    const YuvFrame* m_forward = nullptr;
    const YuvFrame* m_backward = nullptr;
    YuvFrame* m_out = nullptr;
    bool m_mpeg2 = false;
    int m_mbWidth = 0, m_mbHeight = 0;
    int m_fCode[2][2];
    int m_quantScale = 0;
    int m_dc[3];
    int m_pmv[2][2][2];
    Motion m_last;              // of the previous macroblock (B pictures skip with it)
    const BYTE* m_scan = nullptr;
    short m_block[64];
    std::string m_problem;
};

}  // namespace q32video
