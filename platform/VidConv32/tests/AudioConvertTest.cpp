/*
 * Checks the PCM audio converter by generating sine tones, converting them and measuring the
 * result. The resampling tests build their input with tone16, run it through a stream with
 * convertStream, and judge the output in spectrum by the level of the wanted tone and the
 * strongest bin anywhere else. Other checks compare samples or bytes exactly, so that piecewise,
 * one-call and repositioned conversion must agree. A stream carries its state from call to call,
 * so source frames have to be fed in order, in the amounts it asks for.
 */
#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

#include <complex>
#include <vector>

#include "AvBase.h"
#include "VidConv32.h"

namespace {

const double kPi = 3.14159265358979323846;

WAVEFORMATEX pcm(int channels, int bits, int rate) {
    WAVEFORMATEX f;
    wfxPrepare(&f, channels, bits, rate);
    return f;
}

// The same samples go to each channel. Every frequency gets the full amplitude, so amplitude times
// the number of tones must stay within 1 or the cast to short overflows: two tones at 0.4 peak at
// no more than 0.8.
std::vector<short> tone16(int rate, int channels, int frames, const std::vector<double>& hz, double amplitude) {
    std::vector<short> s((size_t)frames * channels);
    for (int i = 0; i < frames; ++i) {
        double v = 0;
        for (double f : hz) v += amplitude * sin(2 * kPi * f * i / rate);
        for (int c = 0; c < channels; ++c) s[(size_t)i * channels + c] = (short)lrint(v * 32767);
    }
    return s;
}

// Converts through one stream in pieces of `piece` source frames, feeding
// what the stream asks for, as the audio sources do.
std::vector<short> convertStream(const std::vector<short>& in, int channels, int from, int to, DWORD outFrames,
                                 DWORD piece) {
    WAVEFORMATEX s = pcm(channels, 16, from), t = pcm(channels, 16, to);
    VC_AUDIO_STREAM* stream = vcAudioStreamOpen(&s, &t);
    // EXPECT rather than ASSERT, because the gtest ASSERT macros return without a value and this
    // function returns a vector.
    EXPECT_NE(nullptr, stream);
    std::vector<short> out((size_t)outFrames * channels);
    std::vector<short> silence((size_t)piece * channels);
    DWORD made = 0;
    size_t fed = 0;
    while (made < outFrames) {
        DWORD want = outFrames - made < piece ? outFrames - made : piece;
        DWORD need = vcAudioStreamInputFor(stream, want);
        // The input buffer holds only `piece` frames. Going from 48000 to 44100, 1001 output
        // frames span about 1090 source frames, so the request is cut and a call may yield fewer
        // frames than wanted; the loop therefore advances by the bytes returned.
        if (need > piece) need = piece;
        // Past the end of the input: silence, as the readers give.
        std::fill(silence.begin(), silence.end(), 0);
        for (size_t i = 0; i < (size_t)need * channels && fed * channels + i < in.size(); ++i)
            silence[i] = in[fed * channels + i];
        const int bytes = vcAudioConvert(&s, silence.data(), need * s.nBlockAlign, &t, &out[(size_t)made * channels],
                                         want * t.nBlockAlign, stream);
        EXPECT_GE(bytes, 0);
        fed += need;
        made += (DWORD)bytes / t.nBlockAlign;
    }
    vcAudioStreamClose(stream);
    return out;
}

// Level in dB (full scale = 0) of a tone inside [lowHz, highHz] (the
// power of the band, so that it does not depend on where the tone falls
// between two bins), and of the strongest bin outside it, of channel 0.
void spectrum(const std::vector<short>& s, int channels, int rate, double lowHz, double highHz, double* inside,
              double* outside) {
    // The transform below needs a power of two. The input must hold at least this many frames per
    // channel, or the start offset wraps below zero.
    const size_t n = 16384;
    std::vector<std::complex<double>> x(n);
    // Takes the middle of the signal, away from the edges where the tone starts and stops.
    const size_t start = s.size() / channels / 2 - n / 2;
    double gain = 0;
    for (size_t i = 0; i < n; ++i) {
        // Blackman-Harris window: side lobes below -92 dB.
        const double w = 0.35875 - 0.48829 * cos(2 * kPi * i / n) + 0.14128 * cos(4 * kPi * i / n) -
                         0.01168 * cos(6 * kPi * i / n);
        gain += w;
        x[i] = w * s[(start + i) * channels] / 32768.0;
    }
    // Bit-reversal reordering for the in-place FFT: j counts upwards from the top bit, so i = 1,
    // 2, 3 pairs with 8192, 4096, 12288. Swapping only when i < j keeps a pair from being swapped
    // back.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    // Butterfly passes join transforms of half the length into ones of length len; the twiddle
    // factor w restarts at 1 for each block.
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * kPi / len);
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    double power = 0, windowPower = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = 0.35875 - 0.48829 * cos(2 * kPi * i / n) + 0.14128 * cos(4 * kPi * i / n) -
                         0.01168 * cos(6 * kPi * i / n);
        // By Parseval, a sine of amplitude A leaves n * windowPower * A² / 4 in the lower half of
        // the spectrum, which is why the band power is multiplied by 4 and divided by n *
        // windowPower.
        windowPower += w * w;
    }
    *outside = -400;
    // Skips DC, and stops at half the length because the spectrum of a real signal mirrors itself
    // above that.
    for (size_t k = 1; k < n / 2; ++k) {
        const double hz = (double)k * rate / n;
        if (hz >= lowHz && hz <= highHz) {
            power += std::norm(x[k]);
        } else {
            // A sine of amplitude A peaks at A * gain / 2, hence the factor 2 / gain. The tiny
            // addend keeps log10 away from zero and gives the same -400 dB floor.
            const double db = 20 * log10(std::abs(x[k]) * 2 / gain + 1e-20);
            if (db > *outside) *outside = db;
        }
    }
    *inside = 10 * log10(4 * power / (n * windowPower) + 1e-40);
}

TEST(AudioConvert, SineFrom48To44100HasNoImagesAndKeepsItsLevel) {
    const int frames = 48000 * 3 / 4;
    const std::vector<short> in = tone16(48000, 2, frames, {1000}, 0.5);
    const DWORD outFrames = (DWORD)((unsigned long long)frames * 44100 / 48000);
    // The rates reduce to 160:147 and 1001 is no multiple of 147, so pieces end between source
    // frames and the stream has to carry the fraction over.
    const std::vector<short> out = convertStream(in, 2, 48000, 44100, outFrames, 1001);
    double peak, rest;
    spectrum(out, 2, 44100, 950, 1050, &peak, &rest);
    EXPECT_NEAR(20 * log10(0.5), peak, 0.1);
    EXPECT_LT(rest, -60.0);
    EXPECT_LT(rest, peak - 80.0);  // nothing but the tone and the 16-bit steps

    // Pieces of any size give the same stream as one call.
    WAVEFORMATEX s = pcm(2, 16, 48000), t = pcm(2, 16, 44100);
    std::vector<short> once(out.size());
    // A stereo 16-bit frame takes 4 bytes; a null stream makes this a self-contained conversion.
    EXPECT_EQ((int)(outFrames * 4), vcAudioConvert(&s, in.data(), (DWORD)in.size() * 2, &t, once.data(),
                                                   outFrames * 4, nullptr));
    EXPECT_TRUE(once == out);
}

TEST(AudioConvert, ToneAboveTheTargetNyquistDoesNotFoldBack) {
    // 23 kHz fits 48 kHz but not 44.1 kHz: a converter without a low pass
    // would fold it back to 21.1 kHz.
    const std::vector<short> in = tone16(48000, 1, 40000, {1000, 23000}, 0.4);
    const std::vector<short> out = convertStream(in, 1, 48000, 44100, 36000, 4410);
    double tone, alias;
    spectrum(out, 1, 44100, 950, 1050, &tone, &alias);
    EXPECT_NEAR(20 * log10(0.4), tone, 0.1);
    // Unfiltered, the folded tone would stand near -8 dB, the level of amplitude 0.4.
    EXPECT_LT(alias, -60.0);
}

TEST(AudioConvert, UpsamplingLeavesNoMirrorImage) {
    // The first image lies at the source rate minus the tone: 17050, 20000, 8025 and 7000 Hz. All
    // are below 22050 Hz, so a leak would show in the output spectrum.
    const struct {
        int from;
        double hz;
    } cases[] = {{22050, 5000}, {32000, 12000}, {11025, 3000}, {8000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        const int frames = c.from;
        const std::vector<short> in = tone16(c.from, 2, frames, {c.hz}, 0.5);
        const DWORD outFrames = (DWORD)((unsigned long long)frames * 44100 / c.from);
        const std::vector<short> out = convertStream(in, 2, c.from, 44100, outFrames, 777);
        double tone, image;
        spectrum(out, 2, 44100, c.hz - 60, c.hz + 60, &tone, &image);
        EXPECT_NEAR(20 * log10(0.5), tone, 0.1);
        EXPECT_LT(image, -60.0);
    }
}

TEST(AudioConvert, PlacedAnywhereTheStreamContinuesAsIfReadFromTheStart) {
    const std::vector<short> in = tone16(48000, 2, 30000, {440, 5000}, 0.3);
    const std::vector<short> whole = convertStream(in, 2, 48000, 44100, 27000, 3000);
    WAVEFORMATEX s = pcm(2, 16, 48000), t = pcm(2, 16, 44100);
    VC_AUDIO_STREAM* stream = vcAudioStreamOpen(&s, &t);
    ASSERT_NE(nullptr, stream);
    // Output frame 12345 falls at source position 13436.73, so the seek must restore a fractional
    // position too.
    const DWORD at = 12345;
    const unsigned long long from = vcAudioStreamSeek(stream, at);
    const DWORD need = vcAudioStreamInputFor(stream, 500);
    std::vector<short> part(1000);
    // Stops the test before the conversion could read past the input; both sides count frames.
    ASSERT_LE(from + need, in.size() / 2);
    EXPECT_EQ(2000, vcAudioConvert(&s, &in[(size_t)from * 2], need * 4, &t, part.data(), 2000, stream));
    EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + at * 2));
    vcAudioStreamClose(stream);
}

TEST(AudioConvert, WidthsAndChannelsRoundToTheNearestStepAndClip) {
    // Bytes are little-endian. Halves round upwards: 0x00018000 is 1.5 steps of 16 bits and gives
    // 2, while 0xFFFF8000 is -0.5 and gives 0. From 16 to 8 bits, 0x7FFF would round to 256 and is
    // clipped to 0xFF.
    struct Case {
        int inBits, inCh, outBits, outCh;
        std::vector<BYTE> in, out;
    } cases[] = {
        // 24 to 16 bits: 0x80 rounds up, 0x7F down, full scale stays in range.
        {24, 1, 16, 1, {0x80, 0x00, 0x00, 0x7F, 0x00, 0x00, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80},
         {0x01, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x80}},
        // 8 bits are unsigned; 16 to 8 rounds.
        {8, 1, 16, 1, {0x80, 0xFF, 0x00}, {0x00, 0x00, 0x00, 0x7F, 0x00, 0x80}},
        {16, 1, 8, 1, {0x80, 0x00, 0x7F, 0x00, 0xFF, 0x7F}, {0x81, 0x80, 0xFF}},
        // Mono heard on both sides; stereo mixed to mono.
        {16, 1, 16, 2, {0x34, 0x12}, {0x34, 0x12, 0x34, 0x12}},
        {16, 2, 16, 1, {0x00, 0x10, 0x00, 0x20}, {0x00, 0x18}},
        // 32 bits to 16: the nearest step.
        {32, 1, 16, 1, {0x00, 0x80, 0x01, 0x00, 0x00, 0x80, 0xFF, 0xFF}, {0x02, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inBits << "/" << c.inCh << " -> " << c.outBits << "/" << c.outCh);
        WAVEFORMATEX s = pcm(c.inCh, c.inBits, 44100), t = pcm(c.outCh, c.outBits, 44100);
        // Eight spare bytes make sure the returned size follows from the input and not from the
        // room available.
        std::vector<BYTE> out(c.out.size() + 8, 0xEE);
        EXPECT_EQ((int)c.out.size(), vcAudioConvert(&s, c.in.data(), (DWORD)c.in.size(), &t, out.data(),
                                                    (DWORD)out.size(), nullptr));
        EXPECT_TRUE(std::equal(c.out.begin(), c.out.end(), out.begin()));
    }
    BYTE silence[4];
    WAVEFORMATEX eight = pcm(2, 8, 22050), sixteen = pcm(1, 16, 22050);
    vcPCMFillSilence(silence, 4, &eight);
    // Unsigned 8-bit samples rest at their midpoint; checking the last byte shows that the fill
    // reaches the end.
    EXPECT_EQ(0x80, silence[3]);
    vcPCMFillSilence(silence, 4, &sixteen);
    EXPECT_EQ(0, silence[3]);
    WAVEFORMATEX adpcm = sixteen;
    // Only the tag differs from the accepted 16-bit format, so the -1 comes from the tag alone.
    adpcm.wFormatTag = 0x11;
    EXPECT_EQ(-1, vcAudioConvert(&adpcm, silence, 4, &sixteen, silence, 4, nullptr));
}

}  // namespace
