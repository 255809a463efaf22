/*
 * Joins several PCM sources into one 48 kHz, 16-bit stereo stream, the sound of a DVD title with
 * one chapter per source. Each PcmInput sets its rate, channels and frames when opened, and
 * TitleAudio::open adds up the output lengths from them before any sample is fetched for output.
 * TitleAudio::read then takes the inputs in turn, and fill fetches frames, doubles mono and
 * converts 44.1 kHz with a shared filter. The lengths announced at opening bind the data: a source
 * that ends early is filled up with silence.
 */
#include "AudioDvdSources.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Drive.h"
#include "LayoutDocument.h"

namespace txengine {

namespace {

const uint32_t kRate = 48000;
// 44.1 kHz to 48 kHz: 147 input frames give 160 output frames.
const int kPhases = 160, kStep = 147, kTaps = 32;

// Windowed-sinc interpolation filter, one row per output phase; cut off a
// little below the input's Nyquist frequency.
struct Filter {
    float taps[kPhases][kTaps];
    // Each row is divided by its sum, so all phases pass a steady level unchanged; without this
    // the volume would ripple with the phase.
    Filter() {
        const double cutoff = 0.92;  // of 22.05 kHz
        for (int p = 0; p < kPhases; ++p) {
            double frac = (double)p / kPhases, sum = 0;
            for (int k = 0; k < kTaps; ++k) {
                // Tap 15 is the input frame at or just before the output point; the taps reach 15
                // frames back from it and 16 ahead.
                double x = (k - (kTaps / 2 - 1)) - frac;  // distance from the output point, input frames
                double s = x == 0 ? cutoff : std::sin(3.14159265358979323846 * cutoff * x) / (3.14159265358979323846 * x);
                double w = 0.42 + 0.5 * std::cos(3.14159265358979323846 * x / (kTaps / 2)) + 0.08 * std::cos(2 * 3.14159265358979323846 * x / (kTaps / 2));
                if (std::fabs(x) >= kTaps / 2) w = 0;
                taps[p][k] = (float)(s * w);
                sum += s * w;
            }
            for (int k = 0; k < kTaps; ++k) taps[p][k] = (float)(taps[p][k] / sum);
        }
    }
};
const Filter& filter() {
    static const Filter f;
    return f;
}

// The rate of a source that tells its format (the program's decoded
// sources deliver a DVD's 48 kHz directly, so that nothing is converted
// twice); 44.1 kHz, a CD's, for one that does not.  The program's sources
// add no reference when asked for a face, other objects do: the count
// before and after the question tells which.
uint32_t streamRate(IAudioSourceStream* s) {
    const ULONG before = s->AddRef();
    s->Release();
    IAudioSourceFormat* format = nullptr;
    uint32_t rate = 44100;
    if (SUCCEEDED(s->QueryInterface(IID_IAudioSourceFormat, (void**)&format)) && format) {
        const DWORD r = format->GetRate();
        if ((r == 44100 || r == kRate) && format->GetChannels() == 2 && format->GetBits() == 16) rate = r;
        const ULONG after = s->AddRef();
        s->Release();
        // Both counts were taken right after an AddRef, so they differ only by what QueryInterface
        // added: 3 and 3 for no reference, 3 and 4 for one.
        if (after > before) format->Release();
    }
    return rate;
}

class SourceStream : public PcmInput {
public:
    explicit SourceStream(IAudioSourceStream* s) : m_s(s) { m_s->AddRef(); }
    ~SourceStream() override {
        close();
        m_s->Release();
    }
    HRESULT open() override {
        HRESULT hr = m_s->Open(0, 0);
        if (FAILED(hr)) return hr;
        // Set before the size is asked, so that close() still reaches the source if that fails.
        m_open = true;
        ULONGLONG bytes = 0;
        hr = m_s->GetSize(&bytes);
        rate = streamRate(m_s);
        channels = 2;
        frames = bytes / 4;
        return hr;
    }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        DWORD n = 0;
        HRESULT hr = m_s->Read(buffer, len, &n);
        *got = std::min<uint32_t>(n, len);
        return hr;
    }
    void close() override {
        if (m_open) m_s->Close(0, 0);
        m_open = false;
    }

private:
    IAudioSourceStream* m_s;
    bool m_open = false;
};

class WavFile : public PcmInput {
public:
    explicit WavFile(std::string path) : m_path(std::move(path)) {}
    ~WavFile() override { close(); }
    // Walks the chunks until "data" and leaves the file position at the first sample, where read()
    // goes on. The format chunk must come before the data.
    HRESULT open() override {
        m_h = CreateFileW(toWide(m_path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        if (m_h == INVALID_HANDLE_VALUE) return ENGINE_E_SOURCE_UNREADABLE;
        char riff[12];
        if (!readExact(riff, 12) || memcmp(riff, "RIFF", 4) || memcmp(riff + 8, "WAVE", 4))
            return ENGINE_E_SOURCE_UNREADABLE;
        bool format = false;
        for (;;) {
            char head[8];
            if (!readExact(head, 8)) return ENGINE_E_SOURCE_UNREADABLE;
            uint32_t len;
            memcpy(&len, head + 4, 4);
            // The upper limit fits the buffer with the pad byte: 1023 + 1 = 1024. A format chunk
            // outside the range is skipped like an unknown one and leaves format as it was.
            if (!memcmp(head, "fmt ", 4) && len >= 16 && len < 1024) {
                unsigned char f[1024];
                if (!readExact(f, len + (len & 1))) return ENGINE_E_SOURCE_UNREADABLE;
                uint32_t r = f[4] | f[5] << 8 | f[6] << 16 | (uint32_t)f[7] << 24;
                int tag = f[0] | f[1] << 8, ch = f[2] | f[3] << 8, bits = f[14] | f[15] << 8;
                format = (tag == 1 || tag == 0xFFFE) && (ch == 1 || ch == 2) && bits == 16 &&
                         (r == 44100 || r == 48000);
                rate = r;
                channels = ch;
            } else if (!memcmp(head, "data", 4)) {
                if (!format) return ENGINE_E_SOURCE_UNREADABLE;
                LARGE_INTEGER size, at, zero = {};
                GetFileSizeEx(m_h, &size);
                SetFilePointerEx(m_h, zero, &at, FILE_CURRENT);
                uint64_t bytes = std::min<uint64_t>(len, (uint64_t)(size.QuadPart - at.QuadPart));
                // A streamed file may leave the data size open: take the file's rest.
                if (len == 0 || len == 0xFFFFFFFFu) bytes = (uint64_t)(size.QuadPart - at.QuadPart);
                frames = bytes / (2 * channels);
                m_left = frames * 2 * channels;
                return S_OK;
            } else {
                LARGE_INTEGER skip;
                skip.QuadPart = len + (len & 1);
                // Seeking past the end succeeds; the next header read then fails and ends the
                // loop.
                if (!SetFilePointerEx(m_h, skip, nullptr, FILE_CURRENT)) return ENGINE_E_SOURCE_UNREADABLE;
            }
        }
    }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        DWORD n = 0;
        len = (uint32_t)std::min<uint64_t>(len, m_left);
        if (len && !ReadFile(m_h, buffer, len, &n, nullptr)) return ENGINE_E_SOURCE_UNREADABLE;
        m_left -= n;
        *got = n;
        return S_OK;
    }
    // May run twice, at the end of the track and again in the destructor; the reset handle makes
    // the second call do nothing.
    void close() override {
        if (m_h != INVALID_HANDLE_VALUE) CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    bool readExact(void* p, DWORD n) {
        DWORD got = 0;
        // ReadFile also succeeds at the end of the file with fewer bytes, so the count has to be
        // compared.
        return ReadFile(m_h, p, n, &got, nullptr) && got == n;
    }
    std::string m_path;
    HANDLE m_h = INVALID_HANDLE_VALUE;
    uint64_t m_left = 0;
};

class TitleStream : public PcmInput {
public:
    explicit TitleStream(IAudioStream* s) : m_s(s) { m_s->AddRef(); }
    ~TitleStream() override {
        close();
        m_s->Release();
    }
    HRESULT open() override {
        HRESULT hr = m_s->Open();
        if (FAILED(hr)) return hr;
        m_open = true;
        ULONGLONG bytes = 0;
        hr = m_s->GetSize(&bytes);
        if (SUCCEEDED(hr)) hr = m_s->Seek(0, 0);
        unsigned char h[44];
        uint32_t n = 0;
        if (SUCCEEDED(hr)) hr = readAll(h, 44, &n);
        if (FAILED(hr)) return hr;
        // Takes the header as a fixed 44 bytes with the format chunk first; the samples are read
        // from the position behind it.
        if (n != 44 || memcmp(h, "RIFF", 4) || memcmp(h + 8, "WAVE", 4) || memcmp(h + 12, "fmt ", 4))
            return ENGINE_E_SOURCE_UNREADABLE;
        rate = h[24] | h[25] << 8 | h[26] << 16 | (uint32_t)h[27] << 24;
        channels = h[22] | h[23] << 8;
        int bits = h[34] | h[35] << 8;
        if ((h[20] | h[21] << 8) != 1 || bits != 16 || (channels != 1 && channels != 2) ||
            (rate != 44100 && rate != 48000))
            return ENGINE_E_SOURCE_UNREADABLE;
        // The header's data size wraps at 4 GiB; the stream's size does not.
        frames = bytes / (2 * channels);
        return S_OK;
    }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override { return readAll(buffer, len, got); }
    void close() override {
        if (m_open) m_s->Close();
        m_open = false;
    }

private:
    // Repeats short reads until len bytes are there or the stream ends. A count above what was
    // asked for also ends the loop, before p and len could run out of range.
    HRESULT readAll(void* buffer, uint32_t len, uint32_t* got) {
        *got = 0;
        char* p = (char*)buffer;
        while (len) {
            DWORD n = 0;
            HRESULT hr = m_s->Read(p, len, &n);
            if (FAILED(hr)) return hr;
            if (n == 0 || n > len) break;
            p += n;
            len -= n;
            *got += n;
        }
        return S_OK;
    }
    IAudioStream* m_s;
    bool m_open = false;
};

}  // namespace

std::unique_ptr<PcmInput> SourceStreamInput(IAudioSourceStream* s) { return std::unique_ptr<PcmInput>(new SourceStream(s)); }
std::unique_ptr<PcmInput> WavFileInput(const std::string& path) { return std::unique_ptr<PcmInput>(new WavFile(path)); }
std::unique_ptr<PcmInput> TitleStreamInput(IAudioStream* s) { return std::unique_ptr<PcmInput>(new TitleStream(s)); }

uint64_t OutputFrames(const PcmInput& in) {
    // Rounds down: 44100 frames give 48000, 100 give 108. open() and read() both use this, so
    // chapter starts and delivered data agree.
    return in.rate == kRate ? in.frames : in.frames * kPhases / kStep;
}

TitleAudio::~TitleAudio() {
    for (auto& in : m_inputs) in->close();
}

HRESULT TitleAudio::open(std::vector<std::unique_ptr<PcmInput>> inputs) {
    m_inputs = std::move(inputs);
    input = dvdvideo::TitleInput();
    // input points back to this object, which must therefore stay in place while the input is in
    // use.
    input.source = this;
    for (auto& in : m_inputs) {
        HRESULT hr = in->open();
        if (FAILED(hr)) return hr;
        // Taken before the track is added: two tracks of 44100 frames at 44.1 kHz start at 0 and
        // 48000.
        input.chapterStarts.push_back(input.samples);
        input.samples += OutputFrames(*in);
    }
    return S_OK;
}

HRESULT TitleAudio::read(void* buffer, uint32_t len, uint32_t* got) {
    *got = 0;
    int16_t* out = (int16_t*)buffer;
    uint32_t want = len / 4;
    while (want && m_current < m_inputs.size()) {
        PcmInput& in = *m_inputs[m_current];
        uint64_t left = OutputFrames(in) - m_producedInTrack;
        // The track is complete, or had no frames at all. Everything kept for it is reset, so the
        // filter never mixes one track into the next.
        if (!left) {
            in.close();
            ++m_current;
            m_producedInTrack = 0;
            m_in.clear();
            m_inBase = 0;
            m_inputEnded = false;
            continue;
        }
        uint32_t n = (uint32_t)std::min<uint64_t>(want, left);
        HRESULT hr = fill(out, n);
        if (FAILED(hr)) return hr;
        out += 2 * n;
        want -= n;
        *got += 4 * n;
        m_producedInTrack += n;
    }
    return S_OK;
}

// n output frames of the current track into out (interleaved stereo).
HRESULT TitleAudio::fill(int16_t* out, uint32_t n) {
    PcmInput& in = *m_inputs[m_current];
    const bool resample = in.rate != kRate;
    // Input frames needed: up to the last tap of the last output frame.
    uint64_t lastOut = m_producedInTrack + n - 1;
    // One past the last tap, which lies 16 frames after the base: output frame 159 has base 146
    // and needs the input frames below 163.
    uint64_t needEnd = resample ? lastOut * kStep / kPhases + kTaps / 2 + 1 : lastOut + 1;
    while (!m_inputEnded && m_inBase + m_in.size() / 2 < needEnd) {
        std::vector<int16_t> raw(16384 * in.channels);
        uint32_t got = 0;
        HRESULT hr = in.read(raw.data(), (uint32_t)(raw.size() * 2), &got);
        if (FAILED(hr)) return hr;
        uint32_t frames = got / (2 * in.channels);
        if (!frames) {
            m_inputEnded = true;
            break;
        }
        for (uint32_t i = 0; i < frames; ++i) {
            // With one channel both indices are the same, so mono goes to both sides.
            int16_t l = raw[i * in.channels], r = raw[i * in.channels + in.channels - 1];
            m_in.push_back(l);
            m_in.push_back(r);
        }
    }
    // Frames are counted from the start of the track, and m_inBase is the first one still held.
    // Outside the held range the answer is silence, which the filter needs for its taps before the
    // first frame and after the last.
    auto at = [&](int64_t frame, int c) -> float {
        int64_t i = frame - (int64_t)m_inBase;
        if (i < 0 || (size_t)(2 * i + c) >= m_in.size()) return 0.f;
        return m_in[2 * i + c];
    };
    if (!resample) {
        // The source ended early: what it announced is still delivered, as silence.
        for (uint32_t j = 0; j < n; ++j)
            for (int c = 0; c < 2; ++c) out[2 * j + c] = (int16_t)at((int64_t)(m_producedInTrack + j), c);
    } else {
        const Filter& f = filter();
        for (uint32_t j = 0; j < n; ++j) {
            uint64_t o = m_producedInTrack + j;
            int64_t base = (int64_t)(o * kStep / kPhases);
            // The remainder picks the filter row: output frame 2 lies at 294 / 160, so base 1 and
            // phase 134.
            int phase = (int)(o * kStep % kPhases);
            for (int c = 0; c < 2; ++c) {
                float s = 0;
                for (int k = 0; k < kTaps; ++k) s += f.taps[phase][k] * at(base + k - (kTaps / 2 - 1), c);
                // The filter can overshoot full scale; without the clamp the cast would wrap.
                out[2 * j + c] = (int16_t)std::lround(std::clamp(s, -32768.f, 32767.f));
            }
        }
    }
    // Drop input no later frame needs.
    uint64_t nextOut = m_producedInTrack + n;
    // Taps reach back only 15 frames, so keeping 32 leaves a margin: before output frame 1600 the
    // base is 1470, 1455 is needed and 1438 is kept. At the start the value is negative and
    // nothing is dropped.
    int64_t keepFrom = resample ? (int64_t)(nextOut * kStep / kPhases) - kTaps : (int64_t)nextOut;
    if (keepFrom > (int64_t)m_inBase) {
        size_t drop = std::min<size_t>((size_t)(keepFrom - (int64_t)m_inBase) * 2, m_in.size());
        m_in.erase(m_in.begin(), m_in.begin() + drop);
        m_inBase += drop / 2;
    }
    return S_OK;
}

}  // namespace txengine
