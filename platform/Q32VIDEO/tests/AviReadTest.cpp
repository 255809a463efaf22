/*
 * Decodes AVI fixtures frame by frame and measures each picture against a reference decode, then
 * reads the sound of the same file and compares it byte for byte. Pictures come through
 * VideoReader and sound through an Info record, so each file is opened separately for the two.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "InfoRecord.h"
#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "VideoFrames.h"
#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace {

class AviRead : public VideoFixtures {};

// AVI through the system's codecs: every frame against ffmpeg's decode,
// and the PCM sound as stored.
TEST_F(AviRead, FramesAndSoundMatchTheReferenceDecoder) {
    struct Case {
        const char* file;
        DWORD fourcc;
        double psnr;  // at least
    } cases[] = {{"rawvideo.avi", 0, 99}, {"msvideo1.avi", MAKEFOURCC('M', 'S', 'V', 'C'), 45},
                 {"cinepak.avi", MAKEFOURCC('c', 'v', 'i', 'd'), 45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoReader r(fx(c.file), 24, BI_RGB);
        ASSERT_TRUE(r.read != nullptr) << uVideoGetLastError();
        EXPECT_EQ((DWORD)UVIDEO_SF_AVI, r.data.dwStreamFormat);
        EXPECT_EQ((DWORD)UVIDEO_VCODEC_AVI, r.data.dwVideoCodec);
        EXPECT_EQ(c.fourcc, r.data.dwFourCC);
        EXPECT_EQ(192u, r.data.dwWidth);
        EXPECT_EQ(144u, r.data.dwHeight);
        // The duration is a fraction of a second per frame, so the rate is its inverse: 1/25 s
        // gives 25.
        EXPECT_EQ(25u, r.data.dwDurationDen / r.data.dwDurationNum);
        const std::string reference = testkit::readFile(fx(std::string(c.file) + ".rgb"));
        const size_t frameBytes = 192 * 144 * 3;
        // Equal sizes also keep the offset f * frameBytes inside the reference for every frame in
        // the loop.
        ASSERT_EQ(reference.size(), frameBytes * r.data.dwFrameCount);
        double worst = 99;
        for (DWORD f = 0; f < r.data.dwFrameCount; ++f) {
            // The DIB is stored from the bottom; the reference from the top.
            const std::string got = flipRows(r.frame(f), 192 * 3);
            ASSERT_EQ(frameBytes, got.size()) << "frame " << f << ": " << uVideoGetLastError();
            const double p = psnr((const BYTE*)got.data(), (const BYTE*)reference.data() + f * frameBytes, frameBytes);
            EXPECT_GE(p, c.psnr) << "frame " << f;
            worst = std::min(worst, p);
        }
        printf("%s: %lu frames, worst %.1f dB\n", c.file, r.data.dwFrameCount, worst);
        Info info(fx(c.file));
        ASSERT_EQ(1, uVideoGetFileInfo(&info));
        EXPECT_EQ(1, info.wHasAudio);
        const std::string wav = testkit::readFile(fx(std::string(c.file) + ".wav"));
        const std::vector<short> reference16 = testkit::wavSamples16(wav);
        ASSERT_EQ(reference16.size() / 2, info.dwSampleCount);
        ASSERT_EQ(1, uVideoReadAudioBegin(&info, 0));
        void* data = nullptr;
        // One read takes the whole sound: 16-bit stereo is 4 bytes a frame.
        ASSERT_EQ((int)(info.dwSampleCount * 4), uVideoReadAudio(&info, 0, info.dwSampleCount, &data, 0));
        EXPECT_EQ(0, memcmp(data, reference16.data(), info.dwSampleCount * 4));
        uVideoReadAudioEnd(&info, 0);
    }
}

}  // namespace
