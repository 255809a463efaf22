/*
 * Decodes the video fixtures through VideoReader and compares the pixels with reference decodes
 * stored beside them as .yuv files, or with other reads of the same file. The tests cover I420
 * planes against the reference, access out of order against access in sequence, the conversion to
 * RGB, and the second picture of the frames-and-field mode. A reader that could not open its file
 * or begin its read has a null read handle, so the tests check that before they trust its frame
 * size and count.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "VideoFrames.h"
#include "testkit/TempDir.h"

namespace {

class VideoDecode : public VideoFixtures {};

// Every frame, in ffmpeg's order, against ffmpeg's own decode: luma and
// both chroma planes at 50 dB or better (decoders whose inverse DCTs both
// meet IEEE 1180 differ by about 65 dB).
TEST_F(VideoDecode, EveryFrameMatchesTheReferenceDecoder) {
    const char* files[] = {"m1v.m1v", "m1sys.mpg", "pal-tff.mpg", "pal-bff.m2v", "ntsc-closed.mpg", "dvd-whole.vob"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        const std::string reference = testkit::readFile(fx(std::string(name) + ".yuv"));
        VideoReader r(fx(name), 12, UVIDEO_FOURCC_I420);
        ASSERT_TRUE(r.read != nullptr) << uVideoGetLastError();
        // I420 stores a full luma plane, then two chroma planes halved both ways: 720 x 576 gives
        // 414720 + 2 * 103680 = 622080 bytes a frame.
        const size_t w = r.data.dwWidth, h = r.data.dwHeight, luma = w * h, chroma = (w / 2) * (h / 2);
        const size_t frameBytes = luma + 2 * chroma;
        ASSERT_EQ(reference.size(), frameBytes * r.data.dwFrameCount);
        // psnr returns 99 for equal planes, so the minimum starts there and falls with the first
        // worse plane.
        double worst[3] = {99, 99, 99};
        for (DWORD f = 0; f < r.data.dwFrameCount; ++f) {
            const std::string got = r.frame(f);
            ASSERT_EQ(frameBytes, got.size()) << "frame " << f << ": " << uVideoGetLastError();
            const BYTE* a = (const BYTE*)got.data();
            // The reference holds its frames back to back without headers, so frame f starts at f
            // * frameBytes; the size check above keeps this in bounds.
            const BYTE* b = (const BYTE*)reference.data() + f * frameBytes;
            const double planes[3] = {psnr(a, b, luma), psnr(a + luma, b + luma, chroma),
                                      psnr(a + luma + chroma, b + luma + chroma, chroma)};
            for (int p = 0; p < 3; ++p) {
                worst[p] = std::min(worst[p], planes[p]);
                EXPECT_GE(planes[p], 50.0) << "frame " << f << " plane " << p;
            }
        }
        printf("%s: %lu frames, worst Y %.1f dB, Cb %.1f dB, Cr %.1f dB\n", name, r.data.dwFrameCount, worst[0],
               worst[1], worst[2]);
    }
}

TEST_F(VideoDecode, FramesReadInAnyOrderEqualFramesReadInSequence) {
    for (const char* name : {"pal-tff.mpg", "dvdset\\VTS_01_1.VOB"}) {
        SCOPED_TRACE(name);
        VideoReader sequence(fx(name), 24, BI_RGB);
        ASSERT_TRUE(sequence.read != nullptr) << uVideoGetLastError();
        const DWORD n = sequence.data.dwFrameCount;
        std::vector<std::string> frames;
        for (DWORD f = 0; f < n; ++f) frames.push_back(sequence.frame(f));
        std::vector<DWORD> order(n);
        // Stepping by a prime that does not divide n visits each frame once, with jumps both ways:
        // for n = 50 the order begins 11, 48, 35, 22, 9.
        for (DWORD f = 0; f < n; ++f) order[f] = (f * 37 + 11) % n;  // n is no multiple of 37
        // Ends with a jump from the last frame straight back to the first.
        order.push_back(n - 1);
        order.push_back(0);
        VideoReader shuffled(fx(name), 24, BI_RGB);
        for (DWORD f : order) EXPECT_TRUE(shuffled.frame(f) == frames[f]) << "frame " << f;
        // Index n is one past the last frame: it must give no pixels and an error that names the
        // file.
        EXPECT_EQ("", shuffled.frame(n));
        EXPECT_NE(std::string::npos, std::string(uVideoGetLastError()).find(name));
    }
}

// RGB frames follow BT.601's formula from the decoded YUV (studio range).
TEST_F(VideoDecode, FlatColoursBecomeTheirBt601Rgb) {
    const std::string reference = testkit::readFile(fx("colours.m2v.yuv"));
    VideoReader r(fx("colours.m2v"), 24, BI_RGB);
    ASSERT_TRUE(r.read != nullptr) << uVideoGetLastError();
    const size_t frameBytes = 64 * 64 * 3 / 2;
    ASSERT_EQ(reference.size(), frameBytes * r.data.dwFrameCount);
    for (DWORD f = 0; f < r.data.dwFrameCount; ++f) {
        const BYTE* yuv = (const BYTE*)reference.data() + f * frameBytes;
        // A frame is one flat colour, so the first sample of each plane stands for all of it; the
        // planes start at 0, 4096 and 5120.
        const double y = yuv[0] - 16, u = yuv[64 * 64] - 128, v = yuv[64 * 64 + 32 * 32] - 128;
        const double rgb[3] = {1.164383 * y + 2.017232 * u, 1.164383 * y - 0.391762 * u - 0.812968 * v,
                               1.164383 * y + 1.596027 * v};  // blue, green, red as a DIB stores them
        const std::string got = r.frame(f);
        ASSERT_EQ(64u * 64 * 3, got.size());
        int worst = 0;
        // A row is 64 * 3 = 192 bytes, a multiple of four, so the DIB has no row padding and i % 3
        // stays in step with blue, green and red. Luma 235 with neutral chroma gives 1.164383 *
        // 219, which rounds to 255.
        for (size_t i = 0; i < got.size(); ++i) {
            const int want = (int)floor(std::min(255.0, std::max(0.0, rgb[i % 3])) + 0.5);
            worst = std::max(worst, abs((BYTE)got[i] - want));
        }
        EXPECT_LE(worst, 2) << "frame " << f << " Y " << (int)yuv[0];
    }
}

// Mode 7 gives beside each frame the frame as its later field shows it.
TEST_F(VideoDecode, TheSecondFrameIsTheLaterField) {
    VideoReader tff(fx("pal-tff.mpg"), 24, BI_RGB, UVIDEO_READ_FRAMES_AND_FIELD);
    ASSERT_TRUE(tff.read != nullptr) << uVideoGetLastError();
    std::string second;
    const std::string frame = tff.frame(7, &second);
    ASSERT_EQ(frame.size(), second.size());
    const size_t row = 720 * 3, rows = 576;
    // A bottom-up DIB: stored row k is row rows-1-k from the top.
    auto at = [&](const std::string& dib, size_t top, size_t i) { return (BYTE)dib[(rows - 1 - top) * row + i]; };
    int kept = 0, rebuilt = 0;
    // The outermost rows are left out because they lack a neighbour on one side. A step of 97
    // bytes, not a multiple of 3, samples all three colours in turn.
    for (size_t t = 1; t + 1 < rows; ++t)
        for (size_t i = 0; i < row; i += 97) {
            // With the top field first, the later field is the odd rows counted from the top.
            // Those must be unchanged, while an even row must be the rounded-up mean of the rows
            // around it: 10 and 13 give 12.
            if (t % 2) kept += at(second, t, i) != at(frame, t, i);
            else rebuilt += at(second, t, i) != (at(frame, t - 1, i) + at(frame, t + 1, i) + 1) / 2;
        }
    EXPECT_EQ(0, kept);
    EXPECT_EQ(0, rebuilt);
    VideoReader progressive(fx("ntsc-closed.mpg"), 24, BI_RGB, UVIDEO_READ_FRAMES_AND_FIELD);
    ASSERT_TRUE(progressive.read != nullptr);
    // For this file the two pictures must be equal, as there is no later field to rebuild from.
    const std::string whole = progressive.frame(3, &second);
    EXPECT_TRUE(whole == second);
}

}  // namespace
