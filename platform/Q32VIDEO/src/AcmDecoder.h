#pragma once
// A decoding stream of the system's audio compression manager: compressed
// bytes in, PCM out, keeping the bytes a call could not use for the next.

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <vector>

namespace q32video {

class AcmDecoder {
public:
    AcmDecoder() = default;
    ~AcmDecoder();
    AcmDecoder(const AcmDecoder&) = delete;
    AcmDecoder& operator=(const AcmDecoder&) = delete;

    // Opens a stream from `source` to the PCM format the codec suggests
    // (16 bits, the source's rate and channels); false when no codec of the
    // system decodes it.
    bool open(const WAVEFORMATEX* source);
    const WAVEFORMATEX& output() const { return m_pcm; }
    // Decodes `bytes` more input and appends the PCM to `out`; `end` flushes
    // what the codec holds back.  False when the codec fails.
    bool decode(const BYTE* input, DWORD bytes, bool end, std::vector<BYTE>& out);
    // Forgets everything fed so far.
    void reset();
    void close();

private:
    bool convert(DWORD flags, std::vector<BYTE>& out);

    HACMSTREAM m_stream = nullptr;
    WAVEFORMATEX m_pcm = {};
    std::vector<BYTE> m_in;   // bytes waiting for the codec
    std::vector<BYTE> m_dst;
    DWORD m_blockAlign = 1;
    bool m_started = false;
};

}  // namespace q32video
