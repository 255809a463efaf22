/*
 * Codes PCM into Layer II frames in three stages. encode() maps the input to the stream's
 * channels, passes it through the rate converter if the rates differ, and queues the result in
 * m_pending; codeWhole() then codes as many complete frames as the queue holds. Leftover samples
 * wait there for the next call. take() hands over finished frames in between, and finish() must
 * come last, since it drains the converter, pads the final frame and moves the stream out.
 */
#include <mpegcodec/MpegCodec.h>

#include <AvResampler.h>

#include <algorithm>

#include "Layer2Coder.h"

namespace mpegcodec {

// The band-limited rate conversion between the input and the stream, when
// their rates differ.
class AudioResampling {
public:
    AvResampler resampler;
    // Sample frames pulled out so far, from which finish() works out how many are still held back.
    uint64_t produced = 0;
};

AudioSettings AudioFormatSettings(DiscFormat format) {
    AudioSettings s;
    s.sampleRate = format == DiscFormat::Dvd ? 48000 : 44100;
    s.channels = 2;
    s.bitRate = 224000;
    return s;
}

AudioEncoder::AudioEncoder(const AudioSettings& settings, int inputRate, int inputChannels)
    : m_inputRate(inputRate), m_inputChannels(inputChannels), m_resampling(nullptr),
      m_coder(new Layer2Coder(settings)) {
    m_stream.settings = settings;
    if (inputRate > 0 && inputRate != settings.sampleRate && inputChannels >= 1 && inputChannels <= 2) {
        m_resampling = new AudioResampling;
        // Set up with the stream's channel count, not the input's, because encode() maps the
        // channels before pushing.
        if (!m_resampling->resampler.init(inputRate, settings.sampleRate, settings.channels)) {
            delete m_resampling;
            m_resampling = nullptr;
            // Zero channels marks the encoder as unusable: valid() turns false and encode()
            // ignores its input.
            m_inputChannels = 0;
        }
    }
    if (inputRate <= 0) m_inputChannels = 0;
}

AudioEncoder::~AudioEncoder() {
    delete m_resampling;
    delete m_coder;
}

bool AudioEncoder::valid() const { return m_coder->valid() && m_inputChannels >= 1 && m_inputChannels <= 2; }

void AudioEncoder::encode(const float* samples, size_t frames) {
    if (!valid() || !frames) return;
    const int out = m_stream.settings.channels;
    // The stream's channels first.
    std::vector<float> mapped(frames * out);
    for (size_t i = 0; i < frames; ++i) {
        const float* in = samples + i * m_inputChannels;
        if (out == m_inputChannels) {
            for (int c = 0; c < out; ++c) mapped[i * out + c] = in[c];
        } else if (out == 2) {
            mapped[i * 2] = mapped[i * 2 + 1] = in[0];
        } else {
            // The stream is mono here, so i indexes it directly; halving the sum keeps two
            // full-scale channels within +-1.
            mapped[i] = (in[0] + in[1]) / 2;
        }
    }
    // Counted at the input rate; finish() derives the stream's exact length from it.
    m_inputFrames += frames;
    if (!m_resampling) {
        m_pending.insert(m_pending.end(), mapped.begin(), mapped.end());
    } else {
        AvResampler& r = m_resampling->resampler;
        r.push(mapped.data(), (unsigned)frames);
        float buffer[4096];
        // The buffer holds 4096 floats, so 2048 stereo frames a pull; the loop empties what the
        // converter has ready.
        for (unsigned got; (got = r.pull(buffer, 4096 / out)) > 0;) {
            m_pending.insert(m_pending.end(), buffer, buffer + got * out);
            m_resampling->produced += got;
        }
    }
    codeWhole();
}

void AudioEncoder::encodePcm16(const int16_t* samples, size_t frames) {
    std::vector<float> f(frames * (m_inputChannels > 0 ? m_inputChannels : 1));
    // Maps -32768 to exactly -1 and 32767 to just under 1.
    for (size_t i = 0; i < f.size(); ++i) f[i] = samples[i] / 32768.0f;
    encode(f.data(), frames);
}

void AudioEncoder::codeWhole() {
    const size_t whole = (size_t)Layer2Coder::kSamples * m_stream.settings.channels;
    size_t at = 0;
    for (; m_pending.size() - at >= whole; at += whole) {
        AudioFrame f;
        f.offset = m_stream.bytes.size();
        // 90 kHz ticks of the frames before, rounded to the nearest tick.
        uint64_t before = (m_framesTaken + m_stream.frames.size()) * Layer2Coder::kSamples;
        // Worked out from the frame count, so rounding does not add up. At 44100 Hz with 1152
        // samples a frame, one frame is 2351.02 ticks: frame 49 (from 0) starts at 115200, where
        // adding 2351 each time would give 115199.
        f.pts = (before * 90000 + m_stream.settings.sampleRate / 2) / m_stream.settings.sampleRate;
        m_coder->code(m_pending.data() + at, m_stream.bytes);
        f.size = m_stream.bytes.size() - f.offset;
        m_stream.frames.push_back(f);
    }
    // Erased once after the loop, so the remainder is moved down a single time.
    m_pending.erase(m_pending.begin(), m_pending.begin() + at);
}

AudioStream AudioEncoder::take() {
    AudioStream out;
    out.settings = m_stream.settings;
    std::swap(out.bytes, m_stream.bytes);
    std::swap(out.frames, m_stream.frames);
    // The swap leaves empty vectors, so new offsets start at 0 again; this count lets the times
    // run on. A partial frame stays in m_pending.
    m_framesTaken += out.frames.size();
    return out;
}

AudioStream AudioEncoder::finish() {
    if (!valid()) return std::move(m_stream);
    const int out = m_stream.settings.channels;
    const uint64_t rate = (uint64_t)m_stream.settings.sampleRate;
    uint64_t samples = m_inputFrames;
    if (m_resampling) {
        // The converter's tail: silence pushed until every output sample
        // of the input's length has come out, and no more kept.
        AvResampler& r = m_resampling->resampler;
        // The length at the stream's rate, rounded: 1000 frames from 48000 to 44100 Hz are 918.75,
        // so 919.
        samples = (m_inputFrames * rate + (uint64_t)m_inputRate / 2) / (uint64_t)m_inputRate;
        uint64_t missing = samples > m_resampling->produced ? samples - m_resampling->produced : 0;
        if (missing) {
            std::vector<float> silence((size_t)r.inputNeeded((unsigned)missing) * out, 0.0f);
            r.push(silence.data(), (unsigned)(silence.size() / out));
            float buffer[4096];
            for (unsigned got; missing && (got = r.pull(buffer, 4096 / out)) > 0;) {
                // The last pull may bring more than is missing; the surplus comes from the pushed
                // silence and is dropped.
                unsigned keep = (unsigned)std::min<uint64_t>(got, missing);
                m_pending.insert(m_pending.end(), buffer, buffer + keep * out);
                missing -= keep;
            }
        }
    }
    // Covers the whole input, frames already taken included, but not the padding added below.
    m_stream.samples = samples;
    const size_t whole = (size_t)Layer2Coder::kSamples * out;
    // With 2304 floats to a stereo frame, 500 pending grow to 2304; an empty queue or an exact
    // multiple gets no extra frame.
    if (m_pending.size() % whole) m_pending.resize((m_pending.size() / whole + 1) * whole, 0.0f);
    codeWhole();
    return std::move(m_stream);
}

}  // namespace mpegcodec
