#pragma once
// Picture-level rate control: a quantiser from the coding complexity of the
// last pictures and the bits saved or overspent so far, changing smoothly
// from picture to picture; and the decoder's buffer (VBV) followed exactly
// so that no picture underflows it and, at a constant rate, nothing
// overflows it.

#include <mpegcodec/MpegCodec.h>

#include <cstdint>

namespace mpegcodec {

class RateControl {
public:
    explicit RateControl(const VideoSettings& settings);

    // 90 kHz ticks from the first bit to the first picture's decoding.
    uint64_t startupDelay() const;
    // Quantiser code (1..31) for the next picture.
    int quantiser(PictureType type) const;
    // The size the next picture should keep to, in bytes.
    size_t maxBytes(PictureType type) const;
    // What the buffer holds for the next picture, in bytes: a larger one
    // would underflow it.
    size_t roomBytes() const { return (size_t)(m_fullness / 90000 / 8); }
    // Zero bytes to put before a picture of `bytes` (headers included) so
    // that the buffer does not overflow after it (constant rate only).
    size_t stuffing(size_t bytes) const;
    // vbv_delay of the next picture whose picture start code ends
    // headerBytes into it (0xFFFF at a variable rate).
    uint16_t vbvDelay(size_t headerBytes) const;
    // Takes the coded picture of `bytes` (stuffing included) at quantiser q.
    void commit(PictureType type, size_t bytes, int q);

private:
    const VideoSettings m_s;
    const uint64_t m_ticks;     // per frame
    const long long m_buffer;   // bits x 90000
    long long m_fullness;       // bits x 90000, before the next picture is removed
    long long m_fill;           // bits x 90000 entering per frame
    const double m_perFrame;    // average bits of a picture
    const double m_reach;       // how far the savings may go either way
    double m_bank = 0;          // bits saved so far (overspent: negative)
    double m_xi, m_xp;          // complexities: bits x quantiser
    double m_q = 0;             // quantiser of the last predicted picture (0: none yet)
    double m_qFine = 0;         // the finest quantiser of the recent predicted pictures
    int m_sinceIntra = 0;       // pictures since the last intra one
    // Bits a predicted picture may take so that the next intra picture
    // finds what it needs in the buffer.
    double reserveCap() const;
};

}  // namespace mpegcodec
