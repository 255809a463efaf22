/*
 * Reads the sound of the video fixtures through the library's audio calls and compares it with
 * reference WAV files. A test fills an Info record with uVideoGetFileInfo, and readSound then uses
 * that record for begin, reads and end, taking the channel count, sample size and length from it.
 * A file with AC-3 sound alone checks the opposite case, where the pictures are described but the
 * sound is refused.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <mmreg.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "InfoRecord.h"
#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

class VideoSound : public VideoFixtures {};

// The whole sound through the reader, in reads of 4000 sample frames.
std::vector<short> readSound(Info& info) {
    // A refused begin returns this empty, and a failed read returns what came before it; the
    // caller's size check catches both.
    std::vector<short> out;
    if (uVideoReadAudioBegin(&info, 0) != 1) return out;
    // Bytes in one sample frame: 2 channels of 16 bits make 4.
    const DWORD block = info.wChannels * info.wBitsPerSample / 8;
    for (DWORD at = 0; at < info.dwSampleCount; at += 4000) {
        // The last read takes what is left: 10000 sample frames are read as 4000, 4000 and 2000.
        const DWORD n = info.dwSampleCount - at < 4000 ? info.dwSampleCount - at : 4000;
        void* data = nullptr;
        // Success is the exact byte count, 16000 for a full read of 16-bit stereo.
        if (uVideoReadAudio(&info, at, n, &data, 0) != (int)(n * block)) {
            ADD_FAILURE() << "read at " << at << ": " << uVideoGetLastError();
            break;
        }
        out.insert(out.end(), (const short*)data, (const short*)data + n * info.wChannels);
    }
    // Reached after a failed read too, since the break leaves just the loop, so a begun read is
    // ended.
    uVideoReadAudioEnd(&info, 0);
    return out;
}

// The system's layer II and III decoders give ffmpeg's samples within 3
// steps of 16 bits (about 72 dB); DVD linear PCM comes out as it was stored.
TEST_F(VideoSound, TheSoundOfMpegFilesIsTheReferenceDecodersSound) {
    struct Case {
        const char* file;
        const char* reference;
        DWORD tag, rate;
        int tolerance;
    } cases[] = {
        {"m1sys.mpg", "m1sys.mpg.wav", WAVE_FORMAT_MPEG, 44100, 3},
        {"m1sys-l3.mpg", "m1sys-l3.mpg.wav", WAVE_FORMAT_MPEGLAYER3, 44100, 3},
        {"pal-tff.mpg", "pal-tff.mpg.wav", WAVE_FORMAT_MPEG, 48000, 3},
        {"dvd-whole.vob", "dvd-whole.vob.wav", WAVE_FORMAT_PCM, 48000, 0},
        {"dvdset\\VTS_01_1.VOB", "dvd-whole.vob.wav", WAVE_FORMAT_PCM, 48000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Info info(fx(c.file));
        ASSERT_EQ(1, uVideoGetFileInfo(&info)) << uVideoGetLastError();
        EXPECT_EQ(1, info.wHasAudio);
        EXPECT_EQ(c.tag, info.dwFormatTag);
        EXPECT_EQ(c.rate, info.dwSampleRate);
        EXPECT_EQ(2, info.wChannels);
        EXPECT_EQ(16, info.wBitsPerSample);
        const std::vector<short> reference = testkit::wavSamples16(testkit::readFile(fx(c.reference)));
        // The reference holds left and right samples in turn, so half its length is the number of
        // sample frames.
        EXPECT_EQ(reference.size() / 2, info.dwSampleCount);
        const std::vector<short> got = readSound(info);
        ASSERT_EQ(reference.size(), got.size());
        int worst = 0;
        for (size_t i = 0; i < got.size(); ++i) worst = std::max(worst, abs(got[i] - reference[i]));
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(VideoSound, AFileWhoseOnlySoundIsAc3ShowsItsPicturesAndRefusesItsSound) {
    Info info(fx("rac3.mpg"));
    ASSERT_EQ(1, uVideoGetFileInfo(&info)) << uVideoGetLastError();
    EXPECT_EQ(1, info.wHasVideo);
    EXPECT_EQ(0, info.wHasAudio);
    // The AC-3 stream is still counted and its format reported, although the record says there is
    // no sound to read.
    EXPECT_EQ(1u, info.dwAudioStreams);
    EXPECT_EQ((DWORD)UVIDEO_AUDIO_AC3, info.dwAudioFormat);
    EXPECT_EQ(0, uVideoReadAudioBegin(&info, 0));
    const std::string error = uVideoGetLastError();
    EXPECT_NE(std::string::npos, error.find(fx("rac3.mpg"))) << error;
    EXPECT_NE(std::string::npos, error.find("AC3")) << error;
}

}  // namespace
