/*
 * Tests AudioEncoder through its public calls: which settings it accepts, how frame sizes, offsets
 * and times add up, and how input of another rate or channel count is converted. Tone supplies the
 * input for the tests that encode.
 */
#include <gtest/gtest.h>

#include <mpegcodec/MpegCodec.h>

#include <cmath>

using namespace mpegcodec;

namespace {

// A 1 kHz sine at half scale, interleaved; i / channels gives all channels of a sample the same
// value.
std::vector<float> Tone(int rate, int channels, double seconds) {
    std::vector<float> pcm((size_t)(rate * seconds) * channels);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = 0.5f * (float)std::sin(2 * 3.14159265 * 1000 * (i / channels) / rate);
    return pcm;
}

}  // namespace

TEST(AudioEncoder, TakesOnlyWhatLayerTwoCanCarry) {
    struct Case {
        int rate, channels;
        uint32_t bitRate;
        int inputRate, inputChannels;
        bool valid;
    } cases[] = {
        {44100, 2, 224000, 44100, 2, true},  {48000, 2, 224000, 44100, 1, true},
        {48000, 1, 192000, 48000, 2, true},  {48000, 1, 224000, 48000, 1, false},  // one channel: 192 kbit/s at most
        {22050, 2, 224000, 22050, 2, false},  // not an MPEG-1 rate
        {48000, 2, 230000, 48000, 2, false},  // no such bit rate
        {48000, 2, 224000, 48000, 6, false},  {48000, 2, 224000, 0, 2, false},
    };
    for (const Case& c : cases) {
        AudioEncoder enc({c.rate, c.channels, c.bitRate}, c.inputRate, c.inputChannels);
        EXPECT_EQ(enc.valid(), c.valid) << c.rate << " Hz " << c.channels << " ch " << c.bitRate << " from "
                                        << c.inputRate << " Hz " << c.inputChannels << " ch";
    }
}

TEST(AudioEncoder, PadsFramesToKeepTheBitRateExact) {
    // 441 frames at 44.1 kHz and 224 kbit/s: 731 or 732 bytes each,
    // exactly the rate's bytes in all.
    AudioEncoder enc(AudioFormatSettings(DiscFormat::Vcd), 44100, 2);
    std::vector<float> pcm = Tone(44100, 2, 441 * 1152 / 44100.0);
    // The length is passed in samples per channel, hence the division by two.
    enc.encode(pcm.data(), pcm.size() / 2);
    AudioStream st = enc.finish();
    ASSERT_EQ(st.frames.size(), 441u);
    size_t total = 0;
    for (size_t i = 0; i < st.frames.size(); ++i) {
        const AudioFrame& f = st.frames[i];
        ASSERT_TRUE(f.size == 731 || f.size == 732) << i;
        // Frames must lie end to end, without gaps.
        EXPECT_EQ(f.offset, total);
        EXPECT_EQ(st.bytes[f.offset], 0xFF);
        EXPECT_EQ(st.bytes[f.offset + 2] >> 1 & 1, f.size == 732 ? 1 : 0) << "padding bit of frame " << i;
        // Rounded to the nearest tick by adding half of 44100; frame 1 is at 2351.
        EXPECT_EQ(f.pts, ((uint64_t)i * 1152 * 90000 + 22050) / 44100);
        total += f.size;
    }
    // 322560 bytes, so 189 of the 441 frames carry the padding byte.
    EXPECT_EQ(total, 441ull * 1152 * 224000 / 8 / 44100);
}

TEST(AudioEncoder, ConvertsRateAndChannelsToTheStreams) {
    // One second of mono 48 kHz for a Video CD: 44,100 stereo samples.
    AudioEncoder enc(AudioFormatSettings(DiscFormat::Vcd), 48000, 1);
    std::vector<float> pcm = Tone(48000, 1, 1.0);
    // Blocks of 1000 do not line up with frames, so the encoder must carry samples over between
    // calls.
    for (size_t at = 0; at < pcm.size(); at += 1000)
        enc.encode(pcm.data() + at, std::min<size_t>(1000, pcm.size() - at));
    AudioStream st = enc.finish();
    EXPECT_EQ(st.samples, 44100u);
    // 39 frames: 38 full ones and a last one only partly filled by the input.
    EXPECT_EQ(st.frames.size(), (44100u + 1151) / 1152);
    EXPECT_EQ(st.bytes[3] >> 6, 0);  // stereo
}
