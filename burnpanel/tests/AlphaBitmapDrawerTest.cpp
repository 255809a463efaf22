// GdiPlusTool's drawer: a PNG with an alpha channel blended over what a
// device context holds.

#include <gtest/gtest.h>

#include <vector>

#include "GdiPlusTool.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

namespace {

// A 32-bit top-down DIB section filled with one colour.
struct Surface {
    Surface(int w, int h, COLORREF ground) : width(w), height(h) {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = ::CreateCompatibleDC(nullptr);
        bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
        old = ::SelectObject(dc, bitmap);
        for (int i = 0; i < w * h; ++i) bits[i] = RGB(GetBValue(ground), GetGValue(ground), GetRValue(ground));
    }
    ~Surface() {
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
    }
    // The pixel as 0xRRGGBB.
    DWORD At(int x, int y) const { return bits[y * width + x] & 0xFFFFFF; }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    DWORD* bits = nullptr;
};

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
    Surface surface(8, 4, RGB(0, 0, 0));
    EXPECT_FALSE(drawer->Draw(surface.dc, 0, 0, 0, 0));
    EXPECT_FALSE(drawer->Load(dir.file("missing.png").c_str(), "", 0, 0, 0, 0));
    EXPECT_FALSE(drawer->Load(png.c_str(), "PNG", 0, 0, 0, 0));  // no resources

    ASSERT_TRUE(drawer->Load(png.c_str(), "", 0, 0, 0, 0));
    ASSERT_TRUE(drawer->GetSize(&cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 2);
    ASSERT_TRUE(drawer->Draw(surface.dc, 2, 1, 0, 0));
    ::GdiFlush();
    EXPECT_EQ(surface.At(0, 0), 0x000000u);  // outside the image
    EXPECT_TRUE(Near(surface.At(2, 1), 0xFF0000)) << std::hex << surface.At(2, 1);
    EXPECT_EQ(surface.At(3, 1), 0x000000u);  // transparent: the ground stays
    EXPECT_TRUE(Near(surface.At(4, 1), 0x000080)) << std::hex << surface.At(4, 1);
    EXPECT_TRUE(Near(surface.At(5, 1), 0x00FF00)) << std::hex << surface.At(5, 1);
    EXPECT_TRUE(Near(surface.At(3, 2), 0xFFFFFF)) << std::hex << surface.At(3, 2);
    EXPECT_EQ(surface.At(6, 1), 0x000000u);
    drawer->Release();
}

}  // namespace
