// GdiPlusTool's drawer: a PNG with an alpha channel blended over what a
// device context holds.

#include <gtest/gtest.h>

#include <vector>

#include "GdiPlusTool.h"
#include "testkit/Canvas.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

namespace {

bool Near(DWORD a, DWORD b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (abs((int)((a >> shift) & 0xFF) - (int)((b >> shift) & 0xFF)) > 3) return false;
    return true;
}

TEST(AlphaBitmapDrawer, BlendsThePngsPixelsOverTheGround) {
    testkit::TempDir dir;
    // 4 x 2: opaque red, transparent, half-transparent blue, opaque green;
    // then a row of opaque white.
    std::vector<uint32_t> pixels = {0xFFFF0000, 0x00000000, 0x800000FF, 0xFF00FF00,
                                    0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const std::string png = dir.file("pattern.png");
    ASSERT_TRUE(testkit::writePng(png, 4, 2, pixels));

    IGDIPlusDrawAlphaBitmap* drawer = gfnNewIGDIPlusDrawAlphaBitmap();
    ASSERT_NE(drawer, nullptr);
    int cx = -1, cy = -1;
    EXPECT_FALSE(drawer->GetSize(&cx, &cy));  // nothing held yet
    EXPECT_EQ(cx, 0);
    testkit::Canvas surface(8, 4, RGB(0, 0, 0));
    EXPECT_FALSE(drawer->Draw(surface.dc(), 0, 0, 0, 0));
    EXPECT_FALSE(drawer->Load(dir.file("missing.png").c_str(), "", 0, 0, 0, 0));
    EXPECT_FALSE(drawer->Load(png.c_str(), "PNG", 0, 0, 0, 0));  // no resources

    ASSERT_TRUE(drawer->Load(png.c_str(), "", 0, 0, 0, 0));
    ASSERT_TRUE(drawer->GetSize(&cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 2);
    ASSERT_TRUE(drawer->Draw(surface.dc(), 2, 1, 0, 0));
    ::GdiFlush();
    EXPECT_EQ(surface.pixel(0, 0), 0x000000u);  // outside the image
    EXPECT_TRUE(Near(surface.pixel(2, 1), 0xFF0000)) << std::hex << surface.pixel(2, 1);
    EXPECT_EQ(surface.pixel(3, 1), 0x000000u);  // transparent: the ground stays
    EXPECT_TRUE(Near(surface.pixel(4, 1), 0x000080)) << std::hex << surface.pixel(4, 1);
    EXPECT_TRUE(Near(surface.pixel(5, 1), 0x00FF00)) << std::hex << surface.pixel(5, 1);
    EXPECT_TRUE(Near(surface.pixel(3, 2), 0xFFFFFF)) << std::hex << surface.pixel(3, 2);
    EXPECT_EQ(surface.pixel(6, 1), 0x000000u);
    drawer->Release();
}

}  // namespace
