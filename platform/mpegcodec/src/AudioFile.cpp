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

bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, AudioStream* out, std::string* error) {
    return EncodeAudioFile(path, settings, 0.0, 1e12, 0.0, out, error);
}

bool EncodeAudioFile(const std::string& path, const AudioSettings& settings, double start, double seconds, double peak,
                     AudioStream* out, std::string* error) {
    MEDIA_FILE_INFO info = {};
    info.cbSize = sizeof(info);
    lstrcpynA(info.szPath, path.c_str(), MAX_PATH);
    if (uVideoGetFileInfo(&info) <= 0 || !info.wHasAudio) {
        *error = "no audio can be read from " + path;
        return false;
    }
    const int channels = info.wChannels, bits = info.wBitsPerSample;
    AudioEncoder encoder(settings, (int)info.dwSampleRate, channels);
    if (!encoder.valid() || (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        *error = path + ": " + std::to_string(channels) + " channels of " + std::to_string(bits) + " bits at " +
                 std::to_string(info.dwSampleRate) + " Hz cannot be coded";
        uVideoFreeFileInfo(&info);
        return false;
    }
    const bool begun = uVideoReadAudioBegin(&info, 0) > 0;
    bool ok = begun;
    std::vector<float> pcm;
    const DWORD chunk = 16384;
    // The samples of the span, within the file.
    const double rate = info.dwSampleRate;
    const DWORD first = (DWORD)std::min<double>(info.dwSampleCount, std::max(0.0, start) * rate);
    const DWORD end = (DWORD)std::min<double>(info.dwSampleCount, first + std::max(0.0, seconds) * rate);
    // Reads the span chunk by chunk as floats.
    auto read = [&](auto&& take) {
        for (DWORD at = first; ok && at < end; at += chunk) {
            DWORD n = std::min<DWORD>(chunk, end - at);
            void* data = nullptr;
            int bytes = uVideoReadAudio(&info, at, n, &data, 0);
            ok = bytes >= (int)(n * channels * (bits / 8)) && data;
            if (!ok) break;
            pcm.resize((size_t)n * channels);
            ToFloat((const uint8_t*)data, pcm.size(), bits, pcm.data());
            take(n);
        }
    };
    // Normalising: a first pass finds the highest sample.
    float gain = 1.0f;
    if (peak > 0) {
        float highest = 0;
        read([&](DWORD) {
            for (float v : pcm) highest = std::max(highest, std::fabs(v));
        });
        if (highest > 0) gain = (float)(std::min(peak, 1.0) / highest);
    }
    read([&](DWORD n) {
        if (gain != 1.0f)
            for (float& v : pcm) v *= gain;
        encoder.encode(pcm.data(), n);
    });
    if (begun) uVideoReadAudioEnd(&info, 0);
    if (!ok) *error = path + " cannot be decoded";
    uVideoFreeFileInfo(&info);
    if (!ok) return false;
    *out = encoder.finish();
    return true;
}

}  // namespace mpegcodec
