#pragma once
// Codes frames of MPEG-1 audio Layer II: 1152 samples a channel, split into
// 32 subbands, each band's three blocks of twelve samples scaled, and the
// frame's bits given to the bands where they lower the coding noise most.

#include <mpegcodec/MpegCodec.h>

#include <cstdint>
#include <vector>

#include "Layer2Tables.h"
#include "SubbandAnalysis.h"

namespace mpegcodec {

class Layer2Coder {
public:
    static const int kSamples = 1152;

    explicit Layer2Coder(const AudioSettings& settings);
    // Whether the settings can be coded (rate, channels, bit rate).
    bool valid() const { return m_rateIndex >= 0 && m_kbpsIndex > 0; }
    // pcm: kSamples interleaved frames of the settings' channels, full scale
    // at +-1. Appends one frame to out.
    void code(const float* pcm, std::vector<uint8_t>& out);

private:
    struct Band {
        int scf[3] = {0, 0, 0};  // scalefactor index of each block of 12
        int scfsi = 0;           // which scalefactors are sent
        int alloc = 0;
    };
    void chooseScalefactors(const float* samples, Band& band) const;
    int allocate(Band bands[2][32]) const;

    AudioSettings m_settings;
    int m_rateIndex = -1, m_kbpsIndex = 0;
    const AllocationTable* m_table = nullptr;
    int m_slotBytes = 0;        // whole bytes of a frame without padding
    int m_padRest = 0, m_padAcc = 0;
    SubbandAnalysis m_bank[2];
    float m_sub[2][36][32];     // subband samples of the frame
};

}  // namespace mpegcodec
