/*
 * Builds small audio files as byte strings and reads samples back out of them, so a test can make
 * its input and check output without files on disk. Interleaved samples go through the put
 * helpers, which copy integers in memory order, little-endian on Windows as RIFF wants; the AIFF
 * writer has its own big-endian helper. The functions share no state and can be called in any
 * order.
 */
#include "testkit/AudioFiles.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

namespace testkit {

namespace {

void put(std::string& s, const void* p, size_t n) { s.append((const char*)p, n); }
void put32(std::string& s, DWORD v) { put(s, &v, 4); }
void put16(std::string& s, WORD v) { put(s, &v, 2); }

}  // namespace

// Channel c carries (c + 1) times the frequency, so swapped or mixed channels can be told apart:
// 440 in stereo gives 440 on the left and 880 on the right.
std::vector<double> toneFrames(int rate, int channels, int frames, double frequency, double amplitude) {
    std::vector<double> out((size_t)frames * channels);
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            out[(size_t)i * channels + c] = amplitude * sin(2 * pi * frequency * (c + 1) * i / rate);
    return out;
}

std::string wavFileBytes(WORD tag, int channels, int bits, int rate, const std::vector<double>& samples) {
    std::string data;
    for (double v : samples) {
        if (tag == 3) {
            float f = (float)v;
            put(data, &f, 4);
            continue;
        }
        const double scale = ldexp(1.0, bits - 1);
        double q = floor(v * scale + 0.5);
        // Full scale has no positive step: at 16 bits 1.0 becomes 32768 and is held at 32767,
        // while -1.0 fits as -32768.
        if (q > scale - 1) q = scale - 1;
        if (q < -scale) q = -scale;
        const long long n = (long long)q;
        if (bits == 8) {
            // WAV stores 8-bit samples unsigned, with silence at 128.
            data += (char)(unsigned char)(n + 128);
        } else {
            for (int b = 0; b < bits / 8; ++b) data += (char)((n >> (8 * b)) & 0xFF);
        }
    }
    std::string f = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36.
    put32(f, (DWORD)(36 + data.size()));
    f += "WAVEfmt ";
    put32(f, 16);
    put16(f, tag);
    put16(f, (WORD)channels);
    put32(f, (DWORD)rate);
    put32(f, (DWORD)(rate * channels * bits / 8));
    put16(f, (WORD)(channels * bits / 8));
    put16(f, (WORD)bits);
    f += "data";
    put32(f, (DWORD)data.size());
    return f + data;
}

std::string riffWave(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string body = "WAVE";
    for (const auto& c : chunks) {
        body += c.first.substr(0, 4);
        put32(body, (DWORD)c.second.size());
        body += c.second;
        // The pad byte is missing from the chunk's own size but counts in the RIFF size, which is
        // taken from body.
        if (c.second.size() & 1) body += '\0';
    }
    std::string f = "RIFF";
    put32(f, (DWORD)body.size());
    return f + body;
}

// Walks the chunks from byte 12, after "RIFF", the size and "WAVE". It returns at the data chunk,
// so channels and rate are set only if fmt comes before it.
std::vector<short> wavSamples16(const std::string& bytes, int* channels, int* rate) {
    std::vector<short> out;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        DWORD n;
        memcpy(&n, bytes.data() + pos + 4, 4);
        if (bytes.compare(pos, 4, "fmt ") == 0 && pos + 24 <= bytes.size()) {
            if (channels) *channels = *(const WORD*)(bytes.data() + pos + 10);
            if (rate) *rate = (int)*(const DWORD*)(bytes.data() + pos + 12);
        }
        if (bytes.compare(pos, 4, "data") == 0) {
            // A data size larger than the file is cut to the bytes present.
            const size_t have = bytes.size() - pos - 8 < n ? bytes.size() - pos - 8 : n;
            out.resize(have / 2);
            memcpy(out.data(), bytes.data() + pos + 8, out.size() * 2);
            return out;
        }
        pos += 8 + n + (n & 1);
    }
    return out;
}

std::string audioFixtures() {
    const char* unixPath = getenv("AUDIO_FIXTURES");
    if (!unixPath || !*unixPath) return std::string();
    std::string w = "Z:";
    // "/srv/audio/" becomes "Z:\srv\audio" once the trailing backslash is dropped.
    for (const char* p = unixPath; *p; ++p) w += *p == '/' ? '\\' : *p;
    while (w.size() > 2 && w.back() == '\\') w.pop_back();
    return w;
}

std::string aiffFileBytes(int channels, int rate, const std::vector<short>& samples) {
    auto be = [](std::string& s, unsigned v, int n) {
        for (int i = n - 1; i >= 0; --i) s += (char)(v >> (8 * i));
    };
    std::string comm, ssnd;
    be(comm, channels, 2);
    be(comm, (unsigned)(samples.size() / channels), 4);
    be(comm, 16, 2);
    // The rate as an 80-bit extended float: 1.f x 2^(e - 1).
    int exponent = 0;
    // For 44100 frexp gives exponent 16, so the biased exponent is 16398 and the shift by 48 puts
    // the mantissa's leading one in bit 63, where the format keeps it explicitly.
    frexp((double)rate, &exponent);
    be(comm, 16383 + exponent - 1, 2);
    const unsigned long long mantissa = (unsigned long long)rate << (64 - exponent);
    be(comm, (unsigned)(mantissa >> 32), 4);
    be(comm, (unsigned)mantissa, 4);
    // The sound chunk opens with an offset and a block size, both zero for unaligned data.
    be(ssnd, 0, 4);
    be(ssnd, 0, 4);
    for (short v : samples) be(ssnd, (unsigned short)v, 2);
    std::string body = "AIFFCOMM";
    be(body, (unsigned)comm.size(), 4);
    body += comm + "SSND";
    be(body, (unsigned)ssnd.size(), 4);
    body += ssnd;
    std::string file = "FORM";
    be(file, (unsigned)body.size(), 4);
    return file + body;
}

}  // namespace testkit
