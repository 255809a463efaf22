#pragma once
// The polyphase analysis filter bank of MPEG-1 audio: 32 subbands from a
// cosine-modulated low-pass prototype of 512 taps, the counterpart of the
// decoder's synthesis bank.

namespace mpegcodec {

class SubbandAnalysis {
public:
    SubbandAnalysis();
    // Takes the next 32 input samples (oldest first) and writes one sample
    // of each subband (lowest first).
    void next(const float* in, float out[32]);

private:
    float m_x[1024] = {};  // the last 512 samples, twice over, newest at m_pos
    int m_pos = 0;
};

}  // namespace mpegcodec
