#pragma once
// An A/52 (AC3) encoder: 48 kHz stereo, 16-bit PCM in, one sync frame of
// 1536 sample frames (six blocks of 256) at a time out.  Each block is a
// 512-point MDCT of a Kaiser-Bessel-derived window, or two 256-point ones
// when the block holds a sudden attack; exponents are sent, shared or
// reused by how much they change; L/R or sum and difference per band
// (rematrixing); the parametric bit allocation fills the frame's budget.

#include <stdint.h>

#include <vector>

#include "Ac3BitAlloc.h"

namespace q32video {
namespace ac3 {

class Encoder {
public:
    // bitRate: kbit/s, one of 192, 224, 256, 320, 384 and 448 (others
    // between 32 and 640 of the A/52 list are taken as well).
    bool init(int bitRate);
    int frameBytes() const { return m_frameBytes; }
    // Encodes 1536 interleaved stereo sample frames into frameBytes() bytes.
    // The decoded sound comes 256 sample frames later than the input.
    void encodeFrame(const int16_t* pcm, uint8_t* out);

private:
    struct Block {
        float coef[2][kBins];
        uint8_t exp[2][kBins];
        bool shortBlocks[2];
    };
    void transform(int ch, const float* samples, bool shortBlocks, float* coef);
    int m_frameBytes = 0;
    int m_frmsizecod = 0;
    int m_bandwidthCode = 0;
    int m_end = 0;
    std::vector<float> m_history[2];  // the last 256 input samples of each channel
    float m_lastEnergy[2] = {0, 0};
    int m_lastOffset = 512;  // the signal-to-noise offset code of the last frame
    BitAllocParams m_params;
};

}  // namespace ac3
}  // namespace q32video
