#pragma once
// The streams packed beside the video: 48 kHz 16-bit stereo PCM read from
// a source as LPCM or coded as Layer II, AC3 copied, and a menu's button
// sub-picture.

#include <mpegcodec/MpegCodec.h>

#include <memory>

#include "Mux.h"

namespace dvdvideo {

// samples sample frames of source as LPCM audio stream number; a source
// that ends early fails the build, one that holds more is read no further.
std::unique_ptr<PackStream> LpcmStream(PcmSource* source, uint64_t samples, int number);

// samples sample frames of source coded as MPEG-1 Layer II (48 kHz,
// 224 kbit/s stereo), audio stream number.
std::unique_ptr<PackStream> Layer2Stream(PcmSource* source, uint64_t samples, int number);

// Sound already in frames, handed over a piece at a time.
class CodedSound {
public:
    virtual ~CodedSound() {}
    // The next frames into *out (offsets from the start of its bytes, times
    // from the title's start); *ended true once there are no more.
    virtual HRESULT more(mpegcodec::AudioStream* out, bool* ended) = 0;
};

// AC3 frames as audio stream number.
std::unique_ptr<PackStream> Ac3Stream(std::unique_ptr<CodedSound> frames, int number);

// A sub-picture unit shown from the title's first picture on.
std::unique_ptr<PackStream> SubpictureStream(std::vector<uint8_t> unit, int number);

// A PCM source of exactly samples sample frames: source's, then silence.
std::unique_ptr<PcmSource> PaddedPcm(PcmSource* source, uint64_t sourceSamples, uint64_t samples);

}  // namespace dvdvideo
