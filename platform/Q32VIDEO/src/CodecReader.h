#pragma once
// Compressed sound through a codec of the system, decoded front to back
// into a window of PCM (16 bits); a read before the window starts over.
// The compressed bytes come from a file's range or from a stream of a
// container.

#include <windows.h>

#include <memory>
#include <vector>

#include "AcmDecoder.h"
#include "MediaProbe.h"

namespace q32video {

// Compressed bytes by their offset.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // Exactly `bytes` bytes or false.
    virtual bool read(unsigned long long offset, BYTE* out, DWORD bytes) = 0;
};

struct CodecStream {
    std::vector<BYTE> format;          // the WAVEFORMATEX the codec gets
    unsigned long long begin = 0, end = 0;  // the compressed bytes
    DWORD channels = 0;
    DWORD samples = 0;                 // sample frames delivered
    DWORD skip = 0;                    // decoded frames before the first delivered one
    DWORD slack = 0;                   // frames the end may come short by (the codec's latency)
};

class CodecReader : public AudioReader {
public:
    CodecReader(std::unique_ptr<ByteStream> bytes, const CodecStream& stream);
    // False when no codec of the system decodes the stream.
    bool open();
    bool read(DWORD start, DWORD count, BYTE* out) override;

private:
    void restart();
    bool feed();

    std::unique_ptr<ByteStream> m_bytes;
    CodecStream m_stream;
    AcmDecoder m_decoder;
    std::vector<BYTE> m_pcm;
    unsigned long long m_windowStart = 0, m_next = 0;
    bool m_finished = true;
};

// Silence of PCM samples of `bits` bits.
void fillSilence(BYTE* out, DWORD bytes, DWORD bits);

}  // namespace q32video
