/*
 * Decodes a media file's audio to floats through the uVideo calls and feeds a span of it to an
 * encoder. open takes the format from the file information and starts decoding, read hands out
 * blocks from m_at onwards, and close undoes both. EncodeAudioFile goes over the span once, or
 * twice when a peak is asked for, since the gain must be known before the first sample is coded.
 */
#include <mpegcodec/MpegCodec.h>

#include <windows.h>

#include <Q32VIDEO.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mpegcodec {

namespace {

// PCM as the reader delivers it (8-bit unsigned, 16, 24 or 32-bit signed,
// little-endian) to floats.
void ToFloat(const uint8_t* in, size_t values, int bits, float* out) {
    for (size_t i = 0; i < values; ++i) {
        switch (bits) {
        case 8: out[i] = (in[i] - 128) / 128.0f; break;
        case 16: out[i] = (int16_t)(in[2 * i] | in[2 * i + 1] << 8) / 32768.0f; break;
        case 24: {
            const uint8_t* b = in + 3 * i;
            // The bytes go to the top of a 32-bit word so that its sign bit is the sample's own:
            // 00 00 80 becomes 0x80000000, which gives -1.0.
            int32_t v = (int32_t)((uint32_t)b[0] << 8 | (uint32_t)b[1] << 16 | (uint32_t)b[2] << 24);
            out[i] = (float)(v / 2147483648.0);
            break;
        }
        default: {
            int32_t v;
            std::memcpy(&v, in + 4 * i, 4);
            out[i] = (float)(v / 2147483648.0);
        }
        }
    }
}

}  // namespace

AudioFileReader::~AudioFileReader() { close(); }

// Ends decoding before freeing the information it works on. With no file open it does nothing, so
// open and the destructor can call it in either state.
void AudioFileReader::close() {
    MEDIA_FILE_INFO* info = (MEDIA_FILE_INFO*)m_info;
    if (!info) return;
    if (m_begun) uVideoReadAudioEnd(info, 0);
    uVideoFreeFileInfo(info);
    delete info;
    m_info = nullptr;
    m_begun = false;
    m_rate = m_channels = m_bits = 0;
    m_frames = m_at = 0;
}

bool AudioFileReader::open(const std::string& path, std::string* error) {
    close();
    MEDIA_FILE_INFO* info = new MEDIA_FILE_INFO();
    info->cbSize = sizeof(*info);
    lstrcpynA(info->szPath, path.c_str(), MAX_PATH);
    if (uVideoGetFileInfo(info) <= 0 || !info->wHasAudio) {
        delete info;
        *error = "no audio can be read from " + path;
        return false;
    }
    m_info = info;
    m_bits = info->wBitsPerSample;
    m_channels = info->wChannels;
    m_rate = (int)info->dwSampleRate;
    m_frames = info->dwSampleCount;
    // ToFloat takes any size other than 8, 16 or 24 as 32 bits, so other sizes must be stopped
    // here.
    if ((m_bits != 8 && m_bits != 16 && m_bits != 24 && m_bits != 32) || m_channels < 1 || m_rate <= 0) {
        *error = path + ": " + std::to_string(m_channels) + " channels of " + std::to_string(m_bits) + " bits at " +
                 std::to_string(m_rate) + " Hz cannot be read";
        // Must follow the message, because close sets the channels, bits and rate to zero.
        close();
        return false;
    }
    m_begun = uVideoReadAudioBegin(info, 0) > 0;
    if (!m_begun) {
        *error = path + " cannot be decoded";
        close();
        return false;
    }
    return true;
}

// Counts are in frames, one sample per channel, so out needs room for frames times channels.
// Returns at most 16384 frames, 0 at the end and -1 on failure.
long AudioFileReader::read(float* out, size_t count) {
    MEDIA_FILE_INFO* info = (MEDIA_FILE_INFO*)m_info;
    if (!info) return -1;
    const DWORD n = (DWORD)std::min<uint64_t>(std::min<size_t>(count, 16384), m_frames - m_at);
    if (!n) return 0;
    void* data = nullptr;
    const int bytes = uVideoReadAudio(info, (DWORD)m_at, n, &data, 0);
    // A short block fails as a whole and leaves m_at where it was. 16384 stereo frames of 16 bits
    // need 65536 bytes.
    if (!data || bytes < (int)(n * m_channels * (m_bits / 8))) return -1;
    ToFloat((const uint8_t*)data, (size_t)n * m_channels, m_bits, out);
    m_at += n;
    return (long)n;
}

bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, AudioStream* out, std::string* error) {
    // The huge length is cut to the end of the file, and a peak of 0 skips normalising.
    return EncodeAudioFile(path, settings, 0.0, 1e12, 0.0, out, error);
}

bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, double start, double seconds, double peak,
                     AudioStream* out, std::string* error) {
    AudioFileReader reader;
    if (!reader.open(path, error)) return false;
    AudioEncoder encoder(settings, reader.rate(), reader.channels());
    if (!encoder.valid()) {
        *error = path + ": " + std::to_string(reader.channels()) + " channels at " + std::to_string(reader.rate()) +
                 " Hz cannot be coded";
        return false;
    }
    // The samples of the span, within the file.
    const double rate = reader.rate();
    const uint64_t first = (uint64_t)std::min<double>((double)reader.frames(), std::max(0.0, start) * rate);
    const uint64_t end = (uint64_t)std::min<double>((double)reader.frames(), first + std::max(0.0, seconds) * rate);
    std::vector<float> pcm((size_t)16384 * reader.channels());
    // Reads the span chunk by chunk as floats; false when it cannot.
    auto read = [&](auto&& take) {
        reader.seek(first);
        for (uint64_t at = first; at < end;) {
            const long n = reader.read(pcm.data(), (size_t)std::min<uint64_t>(16384, end - at));
            // Audio that ends before the span does is accepted; a negative count is a failure.
            if (n <= 0) return n == 0;
            take((size_t)n);
            at += (uint64_t)n;
        }
        return true;
    };
    // Normalising: a first pass finds the highest sample.
    float gain = 1.0f;
    bool ok = true;
    if (peak > 0) {
        float highest = 0;
        ok = read([&](size_t n) {
            for (size_t k = 0; k < n * reader.channels(); ++k) highest = std::max(highest, std::fabs(pcm[k]));
        });
        // With a highest sample of 0.25, a peak of 0.5 gives a gain of 2. Silence keeps the gain
        // at 1 and avoids a division by zero.
        if (highest > 0) gain = (float)(std::min(peak, 1.0) / highest);
    }
    ok = ok && read([&](size_t n) {
        if (gain != 1.0f)
            for (size_t k = 0; k < n * reader.channels(); ++k) pcm[k] *= gain;
        encoder.encode(pcm.data(), n);
    });
    if (!ok) {
        *error = path + " cannot be decoded";
        return false;
    }
    *out = encoder.finish();
    return true;
}

}  // namespace mpegcodec
