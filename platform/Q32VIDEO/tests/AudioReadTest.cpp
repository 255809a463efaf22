/*
 * Runs WAV, MP3 and other coded audio through the library's reader and compares the PCM that comes
 * out with known bytes or reference samples. In the successful cases uVideoGetFileInfo first fills
 * a record from the path, and the same record then goes to uVideoReadAudioBegin, uVideoReadAudio
 * and uVideoReadAudioEnd, so the format fields that size the reads come from that first call. Most
 * WAV inputs are built in memory and patched at fixed header offsets, while the Mp3Read tests take
 * their files from the fixtures folder and skip when none is set.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmreg.h>

#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "InfoRecord.h"
#include "Q32VIDEO.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

// The whole file through the reader, in reads of `step` sample frames.
std::string readAll(Info& info, DWORD step) {
    // An empty result means the reader did not open. A read of the wrong size records a test
    // failure and ends the loop, but the reader is still closed and the bytes gathered so far are
    // returned.
    std::string out;
    if (uVideoReadAudioBegin(&info, 0) <= 0) return out;
    // Positions and counts are in sample frames, but the reader answers in bytes, so this
    // converts: 24-bit stereo gives 2 * 24 / 8 = 6 bytes a frame.
    const DWORD block = info.wChannels * info.wBitsPerSample / 8;
    for (DWORD at = 0; at < info.dwSampleCount; at += step) {
        // The last read is cut to what is left: 3692 frames in steps of 1237 are read as 1237,
        // 1237 and 1218.
        const DWORD n = info.dwSampleCount - at < step ? info.dwSampleCount - at : step;
        void* data = nullptr;
        const int got = uVideoReadAudio(&info, at, n, &data, 0);
        if (got != (int)(n * block)) {
            ADD_FAILURE() << "read at " << at << " gave " << got;
            break;
        }
        // The bytes are copied before the next read, so the result does not depend on how long the
        // returned pointer stays good.
        out.append((const char*)data, (size_t)got);
    }
    uVideoReadAudioEnd(&info, 0);
    return out;
}

// The samples start at 44 only when a 16-byte format chunk is directly followed by the data chunk:
// 12 bytes of RIFF header, 8 + 16 of format and 8 of data header.
std::string dataChunk(const std::string& file) { return file.substr(44); }

// Copying with memcpy avoids reading shorts through a char pointer. An odd last byte is dropped by
// the division.
std::vector<short> asShorts(const std::string& pcm) {
    std::vector<short> s(pcm.size() / 2);
    memcpy(s.data(), pcm.data(), s.size() * 2);
    return s;
}

// Compares only the length both have in common, so callers check the sizes separately. The
// subtraction is done in int, where even 32767 - (-32768) = 65535 fits.
int maxDifference(const std::vector<short>& a, const std::vector<short>& b) {
    int worst = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) worst = std::max(worst, abs(a[i] - b[i]));
    return worst;
}

TEST(AudioRead, PcmWavOfEveryWidthIsDeliveredAsStored) {
    struct Case {
        int bits, channels, rate;
    } cases[] = {{8, 1, 11025}, {16, 2, 44100}, {24, 2, 48000}, {32, 1, 96000}, {16, 1, 22050}};
    testkit::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, " << c.channels << " ch, " << c.rate);
        // None of these lengths is a multiple of the 1237 frames read at a time, so each case ends
        // in a shortened read: 44100 / 3 + 17 = 14717 frames is 11 full reads and 1110 frames.
        const int frames = c.rate / 3 + 17;
        const std::string file = testkit::wavFileBytes(1, c.channels, c.bits, c.rate,
                                                       testkit::toneFrames(c.rate, c.channels, frames, 997, 0.8));
        Info info(dir.writeFile("pcm.wav", file));
        ASSERT_EQ(1, uVideoGetFileInfo(&info));
        EXPECT_EQ((DWORD)UVIDEO_KIND_WAV, info.dwKind);
        EXPECT_EQ(1, info.wHasAudio);
        EXPECT_EQ((DWORD)frames, info.dwSampleCount);
        EXPECT_EQ(c.channels, info.wChannels);
        EXPECT_EQ(c.bits, info.wBitsPerSample);
        EXPECT_EQ((DWORD)c.rate, info.dwSampleRate);
        EXPECT_EQ(1u, info.dwFormatTag);
        // Odd read sizes cross every boundary; the bytes are the file's.
        EXPECT_TRUE(readAll(info, 1237) == dataChunk(file));
    }
}

TEST(AudioRead, ExtensibleFormatIsReadByItsSubFormat) {
    // The 40-byte format of multichannel and high-resolution writers, with
    // a LIST chunk before it.
    const std::string plain = testkit::wavFileBytes(1, 2, 24, 48000, testkit::toneFrames(48000, 2, 999, 300, 0.7));
    // Bytes 20 to 35 are the body of the basic format chunk. Its tag is replaced by 0xFFFE, stored
    // low byte first, which sends the reader to the sub-format for the real coding.
    std::string fmt = plain.substr(20, 16);
    fmt.replace(0, 2, std::string("\xFE\xFF", 2));
    // The extra size 0x16 is 22 bytes: 2 for valid bits, 4 for the channel mask and 16 for the
    // sub-format. With the 16 basic bytes and the size field itself that makes 40, the 0x28
    // written as the chunk size below.
    fmt += std::string("\x16\x00\x18\x00\x03\x00\x00\x00", 8);  // extra size, valid bits, channel mask
    // The sub-format GUID for PCM, whose first two bytes are the plain format tag 1 expected in
    // dwFormatTag.
    fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    const std::string data = plain.substr(36);
    // The pieces with zero bytes are given explicit lengths, because a string built from a bare
    // literal would stop at the first zero.
    std::string file = "RIFF" + std::string(4, '\0') + "WAVELIST" + std::string("\x04\0\0\0INFO", 8) + "fmt " +
                       std::string("\x28\0\0\0", 4) + fmt + data;
    // The RIFF size leaves out its own 8-byte header and is patched in last, when the whole length
    // is known.
    const DWORD riff = (DWORD)file.size() - 8;
    memcpy(&file[4], &riff, 4);
    testkit::TempDir dir;
    Info info(dir.writeFile("ext.wav", file));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    EXPECT_EQ(1u, info.dwFormatTag);
    EXPECT_EQ(24, info.wBitsPerSample);
    EXPECT_EQ(999u, info.dwSampleCount);
    EXPECT_TRUE(readAll(info, 500) == dataChunk(plain));
}

TEST(AudioRead, FloatWavBecomes32BitPcmClippedAtFullScale) {
    std::vector<double> samples = {0.0, 0.5, -0.5, 1.0, -1.0, 1.7, -3.0, 0.25};
    testkit::TempDir dir;
    Info info(dir.writeFile("float.wav", testkit::wavFileBytes(3, 2, 32, 44100, samples)));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    EXPECT_EQ(32, info.wBitsPerSample);
    // The tag still names the stored float format, although the reads deliver integers.
    EXPECT_EQ(3u, info.dwFormatTag);
    // Eight samples in two channels are 4 frames of 8 bytes, so one read gives all 32 bytes.
    const std::string pcm = readAll(info, 4);
    ASSERT_EQ(32u, pcm.size());
    const INT32* v = (const INT32*)pcm.data();
    // Full scale is 2^31, so 0.5 becomes 0x40000000. 1.0 would be one more than the largest INT32
    // and is clipped to 0x7FFFFFFF, while -1.0 fits exactly as INT32_MIN.
    const INT32 expected[] = {0, 0x40000000, -0x40000000, 0x7FFFFFFF, INT32_MIN, 0x7FFFFFFF, INT32_MIN, 0x20000000};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], v[i]) << i;
}

TEST(AudioRead, ReadsPastTheEndAreSilenceAndBackwardReadsWork) {
    testkit::TempDir dir;
    // In 8-bit mono a frame is one byte, so the numbers below are both frames and bytes.
    const std::string file = testkit::wavFileBytes(1, 1, 8, 8000, testkit::toneFrames(8000, 1, 100, 440, 0.5));
    Info info(dir.writeFile("short.wav", file));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    ASSERT_EQ(1, uVideoReadAudioBegin(&info, 0));
    void* data = nullptr;
    // Only frames 90 to 99 exist, yet the full 20 are returned: 10 from the file, then 10 of
    // filler at 0x80, the midpoint of unsigned 8-bit samples.
    ASSERT_EQ(20, uVideoReadAudio(&info, 90, 20, &data, 0));
    EXPECT_EQ(dataChunk(file).substr(90), std::string((const char*)data, 10));
    EXPECT_EQ(std::string(10, '\x80'), std::string((const char*)data + 10, 10));  // 8-bit silence
    ASSERT_EQ(5, uVideoReadAudio(&info, 3, 5, &data, 0));
    EXPECT_EQ(dataChunk(file).substr(3, 5), std::string((const char*)data, 5));
    uVideoReadAudioEnd(&info, 0);
}

TEST(AudioRead, StreamedSizesMeanTheRestOfTheFile) {
    // Writers that stream leave the sizes 0 or all ones; a half frame at
    // the end is not counted.
    testkit::TempDir dir;
    const std::string good = testkit::wavFileBytes(1, 2, 16, 22050, testkit::toneFrames(22050, 2, 300, 440, 0.5));
    for (DWORD size : {0u, 0xFFFFFFFFu}) {
        // Two bytes are half of a 4-byte frame: the 1202 bytes after the header still count as
        // 1202 / 4 = 300 frames.
        std::string streamed = good + "\x01\x02";
        memcpy(&streamed[40], &size, 4);
        Info info(dir.writeFile("streamed.wav", streamed));
        ASSERT_EQ(1, uVideoGetFileInfo(&info)) << size;
        EXPECT_EQ(300u, info.dwSampleCount) << size;
        EXPECT_TRUE(readAll(info, 128) == dataChunk(good)) << size;
    }
}

TEST(AudioRead, DamagedOrForeignFilesAreRefused) {
    testkit::TempDir dir;
    const std::string good = testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, 500, 440, 0.5));
    std::string zeroRate = good;
    memset(&zeroRate[24], 0, 4);
    std::string longData = good;
    const DWORD claimed = 1000000;
    // The header claims 1000000 bytes where 500 * 4 = 2000 follow. Unlike a size of 0 or all ones,
    // an ordinary size that is too large is refused.
    memcpy(&longData[40], &claimed, 4);
    std::string noFormat = good;
    // Only the chunk's name changes. Its size stays right, so the data chunk can still be reached,
    // but without a format.
    memcpy(&noFormat[12], "junk", 4);
    const std::string fx = testkit::audioFixtures();
    const std::string files[] = {
        dir.writeFile("zero-rate.wav", zeroRate),
        dir.writeFile("long-data.wav", longData),
        dir.writeFile("no-format.wav", noFormat),
        dir.writeFile("cut-header.wav", good.substr(0, 30)),
        dir.writeFile("empty.wav", ""),
        dir.writeFile("text.mp3", std::string(5000, 'x')),
        dir.file("missing.wav"),
        fx + "\\cut.mp3",       // last frame cut short
        fx + "\\huge-tag.mp3",  // a tag claiming more than the file
        fx + "\\noise.mp3",     // no frames at all
    };
    for (const std::string& f : files) {
        Info info(f);
        EXPECT_EQ(0, uVideoGetFileInfo(&info)) << f;
        // Opening the reader must also fail on a record whose information call has just failed.
        EXPECT_EQ(0, uVideoReadAudioBegin(&info, 0)) << f;
    }
}

class Mp3Read : public testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can use m_dir without
    // checking it.
    void SetUp() override {
        m_dir = testkit::audioFixtures();
        if (m_dir.empty()) GTEST_SKIP() << "AUDIO_FIXTURES is not set";
    }
    std::string fx(const char* name) const { return m_dir + "\\" + name; }
    std::string m_dir;
};

TEST_F(Mp3Read, DecodesToTheSamplesTheReferenceDecoderGives) {
    struct Case {
        const char* mp3;
        const char* reference;
        int channels, rate;
    } cases[] = {{"cbr44.mp3", "cbr44.ref.wav", 2, 44100},
                 {"vbr22.mp3", "vbr22.ref.wav", 1, 22050},
                 {"garbage-first.mp3", "cbr44.ref.wav", 2, 44100}};
    // The file with garbage in front shares the reference of cbr44.mp3, so the leading bytes must
    // add no samples and shift none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mp3);
        Info info(fx(c.mp3));
        ASSERT_EQ(1, uVideoGetFileInfo(&info));
        EXPECT_EQ((DWORD)UVIDEO_KIND_MP3, info.dwKind);
        EXPECT_EQ((DWORD)uVideoGetFormatIndex(UVIDEO_KIND_MP3), info.dwFormatIndex);
        EXPECT_EQ(c.channels, info.wChannels);
        EXPECT_EQ(16, info.wBitsPerSample);
        EXPECT_EQ((DWORD)c.rate, info.dwSampleRate);
        const std::vector<short> ref = testkit::wavSamples16(testkit::readFile(fx(c.reference)));
        // The encoder's delay and padding are gone: exactly the frames the
        // encoder was given.
        EXPECT_EQ(ref.size() / c.channels, info.dwSampleCount);
        const std::vector<short> got = asShorts(readAll(info, 4000));
        ASSERT_EQ(ref.size(), got.size());
        // A difference of 2 leaves room for decoders that round differently. The equal sizes
        // asserted before it rule out a missing tail.
        EXPECT_LE(maxDifference(ref, got), 2);
    }
    Info cbr(fx("cbr44.mp3"));
    ASSERT_EQ(1, uVideoGetFileInfo(&cbr));
    EXPECT_EQ(128000u, cbr.dwBitRate);
}

// A file of layer II frames is MPEG audio too, decoded by the system's codec
// to the samples ffmpeg gives.
TEST_F(Mp3Read, LayerTwoFilesAreReadAsMpegAudio) {
    Info info(fx("layer2-48.mpa"));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    EXPECT_EQ((DWORD)UVIDEO_KIND_MP3, info.dwKind);
    EXPECT_EQ((DWORD)WAVE_FORMAT_MPEG, info.dwFormatTag);
    EXPECT_EQ(2, info.wChannels);
    EXPECT_EQ(48000u, info.dwSampleRate);
    EXPECT_EQ(192000u, info.dwBitRate);
    // A layer II frame holds 1152 samples per channel, so a count of whole frames shows that
    // nothing was trimmed at either end.
    EXPECT_EQ(0u, info.dwSampleCount % 1152);
    const std::vector<short> ref = testkit::wavSamples16(testkit::readFile(fx("layer2-48.ref.wav")));
    EXPECT_EQ(ref.size() / 2, info.dwSampleCount);
    const std::vector<short> got = asShorts(readAll(info, 4000));
    ASSERT_EQ(info.dwSampleCount * 2, got.size());
    EXPECT_LE(maxDifference(ref, got), 64);
}

TEST_F(Mp3Read, ReadsFromAnyPointMatchTheFrontToBackDecode) {
    Info info(fx("cbr44.mp3"));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    const std::string whole = readAll(info, 44100);
    // The same record is opened a second time, after readAll has closed it.
    ASSERT_EQ(1, uVideoReadAudioBegin(&info, 0));
    // The starts jump backward and forward and fall inside MPEG frames (77777 is 67 * 1152 + 593).
    // Layer III frames can draw on data from earlier ones, so a jump that began decoding exactly
    // at the target would give wrong samples.
    const DWORD starts[] = {100000, 5, 77777, 0};
    for (DWORD s : starts) {
        void* data = nullptr;
        ASSERT_EQ(4 * 3000, uVideoReadAudio(&info, s, 3000, &data, 0)) << s;
        EXPECT_TRUE(whole.compare(4 * s, 4 * 3000, (const char*)data, 4 * 3000) == 0) << s;
    }
    uVideoReadAudioEnd(&info, 0);
}

TEST_F(Mp3Read, WithoutAnInfoFrameEveryDecodedSampleCounts) {
    Info info(fx("vbr48-notag.mp3"));
    ASSERT_EQ(1, uVideoGetFileInfo(&info));
    // With no record of the encoder's delay and padding there is nothing to trim, so the count
    // stays a multiple of the 1152 samples in a frame.
    EXPECT_EQ(0u, info.dwSampleCount % 1152);
    EXPECT_GE(info.dwSampleCount, 2u * 48000);
    EXPECT_EQ(info.dwSampleCount * 4, readAll(info, 10000).size());
}

TEST_F(Mp3Read, TagsOfBothVersionsAreRead) {
    MEDIA_FILE_TAGS tags;
    ASSERT_EQ(1, uVideoGetFileTags(fx("cbr44.mp3").c_str(), &tags));
    EXPECT_STREQ("Morning Tone", tags.szTitle);
    EXPECT_STREQ("The Testers", tags.szArtist);
    EXPECT_STREQ("Fixtures", tags.szAlbum);
    EXPECT_STREQ("2026", tags.szYear);
    EXPECT_STREQ("Jazz", tags.szGenre);
    EXPECT_EQ(7, tags.nTrack);
    ASSERT_EQ(1, uVideoGetFileTags(fx("vbr22.mp3").c_str(), &tags));
    EXPECT_STREQ("Low Mono", tags.szTitle);
    EXPECT_STREQ("Mono Band", tags.szArtist);
    // A file without tags answers 0, which tells it from one whose tags were read.
    EXPECT_EQ(0, uVideoGetFileTags(fx("vbr48-notag.mp3").c_str(), &tags));
}

TEST_F(Mp3Read, OtherWavCodecsDecodeThroughTheSystemCodecs) {
    // IMA ADPCM decoders may differ in how they form each step (the shift
    // form or the multiply form); a shifted sample would differ by thousands.
    struct Case {
        const char* file;
        const char* reference;
        int tolerance;
    } cases[] = {{"adpcm.wav", "adpcm.ref.wav", 128}, {"mulaw.wav", "mulaw.ref.wav", 0}};
    for (const Case& n : cases) {
        SCOPED_TRACE(n.file);
        Info info(fx(n.file));
        ASSERT_EQ(1, uVideoGetFileInfo(&info));
        // The tag keeps the codec of the file, while wBitsPerSample describes the decoded PCM.
        EXPECT_NE(1u, info.dwFormatTag);
        EXPECT_EQ(16, info.wBitsPerSample);
        const std::vector<short> ref = testkit::wavSamples16(testkit::readFile(fx(n.reference)));
        const std::vector<short> got = asShorts(readAll(info, 3333));
        EXPECT_EQ(ref.size(), got.size());
        // Mu-law expands each byte to one fixed value, hence the tolerance of 0. ADPCM builds each
        // sample on the one before, so small differences in the steps can add up.
        EXPECT_LE(maxDifference(ref, got), n.tolerance);
    }
}

}  // namespace
