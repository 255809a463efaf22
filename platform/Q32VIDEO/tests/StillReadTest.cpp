#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "Q32VIDEO.h"
#include "VideoFixtures.h"
#include "VideoFrames.h"
#include "testkit/TempDir.h"

namespace {

class StillRead : public VideoFixtures {};

// A picture is one frame; lossless kinds come out exactly as ImageMagick
// reads them, JPEG within 60 dB of it.
TEST_F(StillRead, PicturesAreOneFrameAsTheReferenceReadsThem) {
    struct Case {
        const char* file;
        double psnr;  // at least
    } cases[] = {{"still.png", 99}, {"still.bmp", 99}, {"still.gif", 99}, {"still.tif", 99}, {"still.jpg", 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        VideoReader r(fx(c.file), 24, BI_RGB);
        ASSERT_TRUE(r.read != nullptr) << uVideoGetLastError();
        EXPECT_EQ((DWORD)UVIDEO_KIND_PICTURE, r.data.dwKind);
        EXPECT_EQ((DWORD)UVIDEO_SF_PICTURE, r.data.dwStreamFormat);
        EXPECT_EQ(1u, r.data.dwFrameCount);
        EXPECT_GT(r.data.dwDurationNum, 0u);
        EXPECT_EQ(160u, r.data.dwWidth);
        EXPECT_EQ(120u, r.data.dwHeight);
        // ImageMagick's rows from the top in RGB order; the DIB's from the
        // bottom in BGR order.
        std::string got = flipRows(r.frame(0), 160 * 3);
        for (size_t i = 0; i + 2 < got.size(); i += 3) std::swap(got[i], got[i + 2]);
        const std::string reference = testkit::readFile(fx(std::string(c.file) + ".rgb"));
        ASSERT_EQ(reference.size(), got.size());
        EXPECT_GE(psnr((const BYTE*)got.data(), (const BYTE*)reference.data(), got.size()), c.psnr);
        EXPECT_EQ("", r.frame(1));
    }
    testkit::TempDir dir;
    const std::string broken = dir.writeFile("broken.png", std::string("\x89PNG\r\n\x1A\n", 8) + "no picture here");
    VideoReader none(broken, 24, BI_RGB);
    EXPECT_TRUE(none.file == nullptr);
    EXPECT_EQ((DWORD)UVIDEO_KIND_PICTURE, none.data.dwKind);
    EXPECT_NE(std::string::npos, std::string(uVideoGetLastError()).find(broken));
}

}  // namespace
