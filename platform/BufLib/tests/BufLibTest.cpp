// BufLib's image buffers: pixels taken from DIBs of each row order and
// depth, copied out as packed R G B rows from the top, and resizing held
// against ffmpeg's bilinear scaler on the same pixels (PSNR).
#include "BufLib.h"

#include "testkit/EnvPath.h"
#include "testkit/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

std::string fixture(const char* name)
{
    return testkit::windowsPathFromEnv("BUFLIB_FIXTURES") + "\\" + name;
}

// A wrong size is recorded as a failure but does not stop the test, so callers must cope with what
// comes back.
Bytes readRgb(const char* name, size_t size)
{
    const std::string data = testkit::readFile(fixture(name));
    EXPECT_EQ(data.size(), size) << name;
    return Bytes(data.begin(), data.end());
}

// A DIB of packed R G B rows from the top, as the given depth and row order.
struct Dib {
    BITMAPINFOHEADER header = {};
    Bytes bits;
    Dib(const Bytes& rgb, int width, int height, int bitCount, bool topDown)
    {
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = topDown ? -height : height;
        header.biPlanes = 1;
        header.biBitCount = WORD(bitCount);
        header.biCompression = BI_RGB;
        // The same rounding up to 4 bytes that blWrapDib expects; at 24 bits, 3 pixels make a
        // 12-byte row with 3 bytes of padding.
        const size_t stride = (size_t(width) * bitCount + 31) / 32 * 4;
        // Padding and the fourth byte of 32-bit pixels keep this value, so a reader that took them
        // for colour would give wrong pixels.
        bits.assign(stride * height, 0xEE);
        for (int y = 0; y < height; ++y) {
            unsigned char* out = &bits[stride * (topDown ? y : height - 1 - y)];
            for (int x = 0; x < width; ++x, out += bitCount / 8) {
                const unsigned char* in = &rgb[(size_t(y) * width + x) * 3];
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
            }
        }
    }
};

// If the copy is refused, the failure is recorded and the result is all zeros, so the caller's
// comparison still runs.
Bytes pixelsOf(HBLIMAGE image, int width, int height)
{
    Bytes out(size_t(width) * height * 3);
    EXPECT_TRUE(blCopyPixels(image, out.data(), DWORD(out.size())));
    return out;
}

// Peak signal-to-noise ratio in dB over all colour bytes, higher meaning closer. The length comes
// from a, so b must be at least as long. A mean squared error of 1 gives about 48.1 dB.
double psnr(const Bytes& a, const Bytes& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i)
        sum += double(int(a[i]) - int(b[i])) * (int(a[i]) - int(b[i]));
    const double mse = sum / a.size();
    // Identical pictures have no error to divide by, so they get a fixed 99.
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

TEST(BufLib, PixelsComeOutAsRedGreenBlueRowsFromTheTopWhateverTheDibsDepthAndRowOrder)
{
    // 3 x 2 pixels: rows need padding at 24 bits.
    const Bytes rgb = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // Every colour byte is different, so a swapped channel, a flipped row or a wrong stride shows
    // up in the comparison.
    for (int bitCount : {24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bitCount << " bits, top-down " << topDown);
            Dib dib(rgb, 3, 2, bitCount, topDown);
            HBLIMAGE image = blWrapDib(&dib.header, dib.bits.data());
            ASSERT_TRUE(blIsValid(image));
            int w = 0, h = 0;
            ASSERT_TRUE(blGetSize(image, &w, &h));
            EXPECT_EQ(w, 3);
            EXPECT_EQ(h, 2);
            EXPECT_EQ(pixelsOf(image, 3, 2), rgb);
            // One byte short of the 18 that 3 x 2 pixels need: the copy must be refused, not cut
            // off.
            Bytes small(rgb.size() - 1);
            EXPECT_FALSE(blCopyPixels(image, small.data(), DWORD(small.size())));
            blFree(image);
        }
}

TEST(BufLib, PicturesItCannotTakeGiveBuffersThatAreNotValid)
{
    const Bytes rgb(12, 7);
    struct Case {
        const char* what;
        int bitCount;
        DWORD compression;
        int width;
        int height;
    } cases[] = {
        {"8 bits", 8, BI_RGB, 2, 2},
        {"16 bits", 16, BI_RGB, 2, 2},
        {"compressed", 24, BI_BITFIELDS, 2, 2},
        {"no width", 24, BI_RGB, 0, 2},
        {"no height", 24, BI_RGB, 2, 0},
    };
    for (const Case& c : cases) {
        // The DIB is built as a good 2 x 2 picture and only then are its header fields changed,
        // because the constructor lays out three colour bytes per pixel and suits just 24 and 32
        // bits. The refusal comes from the header, before any pixel is read.
        Dib dib(rgb, 2, 2, 24, false);
        dib.header.biBitCount = WORD(c.bitCount);
        dib.header.biCompression = c.compression;
        dib.header.biWidth = c.width;
        dib.header.biHeight = c.height;
        HBLIMAGE image = blWrapDib(&dib.header, dib.bits.data());
        // NULL is kept for lack of memory, so a refused picture must still give a buffer, one that
        // later calls turn down.
        ASSERT_NE(image, nullptr) << c.what;
        EXPECT_FALSE(blIsValid(image)) << c.what;
        EXPECT_EQ(blResize(image, 4, 4, BL_RESIZE_FILTERED, BL_RESIZE_NEW_BUFFER), nullptr) << c.what;
        // Larger than the 12 bytes a 2 x 2 picture needs, so the refusal can only come from the
        // buffer and not from the destination's size.
        unsigned char out[64];
        EXPECT_FALSE(blCopyPixels(image, out, sizeof out)) << c.what;
        blFree(image);
    }
    // Without a header or bits there is still a buffer to free, while a NULL handle is simply not
    // valid and may be freed.
    HBLIMAGE none = blWrapDib(nullptr, nullptr);
    EXPECT_FALSE(blIsValid(none));
    blFree(none);
    EXPECT_FALSE(blIsValid(nullptr));
    blFree(nullptr);
}

TEST(BufLib, ResizingRefusesSizesModesAndFormsItDoesNotKnow)
{
    const Bytes rgb(12, 7);
    Dib dib(rgb, 2, 2, 24, false);
    HBLIMAGE image = blWrapDib(&dib.header, dib.bits.data());
    ASSERT_TRUE(blIsValid(image));
    // Each call breaks one argument and keeps the others good; 2 and 1 are the filtered mode and
    // the new-buffer form. 40000 is over the limit of 32768.
    EXPECT_EQ(blResize(image, 0, 4, 2, 1), nullptr);
    EXPECT_EQ(blResize(image, 4, -1, 2, 1), nullptr);
    EXPECT_EQ(blResize(image, 40000, 4, 2, 1), nullptr);
    EXPECT_EQ(blResize(image, 4, 4, 3, 1), nullptr);
    EXPECT_EQ(blResize(image, 4, 4, 2, 0), nullptr);
    // Resizing to the same size must change nothing: each 7 becomes 7 * 16384 >> 8 = 448 after the
    // first pass, and 448 * 16384 >> 20 = 7 after the second.
    HBLIMAGE same = blResize(image, 2, 2, BL_RESIZE_FILTERED, BL_RESIZE_NEW_BUFFER);
    ASSERT_TRUE(blIsValid(same));
    EXPECT_EQ(pixelsOf(same, 2, 2), rgb);
    blFree(same);
    blFree(image);
}

TEST(BufLib, ResizingMatchesFfmpegsBilinearScalerDownAndUp)
{
    struct Case {
        const char* source;
        int sw, sh;
        const char* expected;
        int dw, dh;
    } cases[] = {
        {"big.rgb", 1024, 768, "big-800x600.rgb", 800, 600},
        {"small.rgb", 352, 288, "small-704x576.rgb", 704, 576},
    };
    // The first case reduces both sides by 1.28, which widens the filter; the second doubles them,
    // where it is plain bilinear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        const Bytes source = readRgb(c.source, size_t(c.sw) * c.sh * 3);
        const Bytes expected = readRgb(c.expected, size_t(c.dw) * c.dh * 3);
        // Stops here when the fixture gave no data, before Dib indexes into an empty vector.
        ASSERT_FALSE(source.empty());
        Dib dib(source, c.sw, c.sh, 24, false);
        HBLIMAGE image = blWrapDib(&dib.header, dib.bits.data());
        HBLIMAGE resized = blResize(image, c.dw, c.dh, BL_RESIZE_FILTERED, BL_RESIZE_NEW_BUFFER);
        ASSERT_TRUE(blIsValid(resized));
        int w = 0, h = 0;
        ASSERT_TRUE(blGetSize(resized, &w, &h));
        EXPECT_EQ(w, c.dw);
        EXPECT_EQ(h, c.dh);
        const double filtered = psnr(pixelsOf(resized, c.dw, c.dh), expected);
        // Above 50 dB the mean squared error is under about 0.65, so differences from the
        // reference are mostly rounding-sized.
        EXPECT_GT(filtered, 50.0);
        // The source buffer is left as it was.
        EXPECT_EQ(pixelsOf(image, c.sw, c.sh), source);
        // The nearest pixel is worse than the filter, but still the picture.
        HBLIMAGE nearest = blResize(image, c.dw, c.dh, BL_RESIZE_NEAREST, BL_RESIZE_NEW_BUFFER);
        const double coarse = psnr(pixelsOf(nearest, c.dw, c.dh), expected);
        // Shows that the mode argument matters: if both modes ran the same code, the two values
        // would be equal and this would fail.
        EXPECT_LT(coarse, filtered);
        // 20 dB allows a mean squared error of about 650, loose enough for jagged edges.
        EXPECT_GT(coarse, 20.0);
        std::printf("%s: filtered %.1f dB, nearest %.1f dB\n", c.expected, filtered, coarse);
        blFree(nearest);
        blFree(resized);
        blFree(image);
    }
}

}  // namespace
