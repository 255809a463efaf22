// Bitmap helpers of the kit: PNG loading, fills, masks and merging.

#include <gtest/gtest.h>

#include <memory>

#include "skinctl/SkinBitmap.h"
#include "testkit/Canvas.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

using testkit::Canvas;

namespace {

// Source pixels are 0xAARRGGBB, while the canvas is compared as 0xRRGGBB; expected values
// therefore lack the leading FF.
const uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF;
const uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// A 9 x 9 image of nine 3 x 3 cells, cell i coloured 0x10 * (i + 1) in red.
std::vector<uint32_t> NineCells() {
    // The pixel at x = 4, y = 7 is in cell 2 * 3 + 1 = 7 and gets red 0x80. Each cell has its own
    // shade, so a single pixel tells which source cell was painted there.
    std::vector<uint32_t> px(81);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) px[y * 9 + x] = 0xFF000000u | ((0x10u * ((y / 3) * 3 + x / 3 + 1)) << 16);
    return px;
}
unsigned CellColour(int i) { return (0x10u * (i + 1)) << 16; }

// Deletes the handle at the end of the scope, also when a failed ASSERT leaves the test early. A
// test must not delete a handle it has wrapped.
struct Bitmap {
    HBITMAP h;
    explicit Bitmap(HBITMAP b) : h(b) {}
    ~Bitmap() {
        if (h) DeleteObject(h);
    }
};

// Points the skin folder at a temporary directory for each test. That setting is global to the
// process, so TearDown resets it and later tests do not look in this directory.
class SkinBitmapTest : public ::testing::Test {
protected:
    void SetUp() override { gfnSetSkinFolder(dir.path().c_str()); }
    void TearDown() override { gfnSetSkinFolder(NULL); }
    std::string Png(const std::string& name, int w, int h, const std::vector<uint32_t>& px) {
        std::string path = dir.file(name);
        // A name such as "IGNITA\a.png" needs its subfolder before the file can be written.
        testkit::makeDirs(path.substr(0, path.rfind('\\')));
        EXPECT_TRUE(testkit::writePng(path, w, h, px));
        return path;
    }
    testkit::TempDir dir;
};

TEST_F(SkinBitmapTest, LoadsPngPixelsRelativeToSkinFolderOrBase) {
    Png("IGNITA\\a.png", 3, 1, {kRed, kGreen, kBlue});
    // A NULL base goes through the skin folder from SetUp, the other names the same directory
    // outright; both must find the same file.
    for (LPCTSTR base : {(LPCTSTR)NULL, (LPCTSTR)dir.path().c_str()}) {
        Bitmap bmp(gfnLoadBitmap(base, "IGNITA\\a.png"));
        ASSERT_TRUE(bmp.h);
        SIZE size = {};
        ASSERT_TRUE(gfnGetBitmapSize(bmp.h, size));
        EXPECT_EQ(3, size.cx);
        EXPECT_EQ(1, size.cy);
        Canvas c(3, 1);
        ASSERT_TRUE(gfnBitblt(c.dc(), 0, 0, 3, 1, bmp.h, 0, 0, SRCCOPY));
        EXPECT_EQ(0xFF0000u, c.pixel(0, 0));
        EXPECT_EQ(0x00FF00u, c.pixel(1, 0));
        EXPECT_EQ(0x0000FFu, c.pixel(2, 0));
    }
}

// Runs through the ways to get no bitmap: no file, a file that is not an image, an empty name and
// an unknown resource. The painting helpers must then report failure.
TEST_F(SkinBitmapTest, MissingOrBrokenImageGivesNull) {
    dir.writeFile("IGNITA\\broken.png", "not a png");
    EXPECT_EQ(NULL, gfnLoadBitmap(NULL, "IGNITA\\none.png"));
    EXPECT_EQ(NULL, gfnLoadBitmap(NULL, "IGNITA\\broken.png"));
    EXPECT_EQ(NULL, gfnLoadBitmap((LPCTSTR)NULL, ""));
    EXPECT_EQ(NULL, gfnLoadBitmap(GetModuleHandle(NULL), 4711u));
    SIZE size = {};
    EXPECT_FALSE(gfnGetBitmapSize(NULL, size));
    Canvas c(4, 4);
    RECT rc = {0, 0, 4, 4};
    EXPECT_FALSE(gfnFillRectWithBitmap(c.dc(), &rc, NULL, SRCCOPY, 0, 0, 0, 0));
    EXPECT_FALSE(gfnFillRectWith9CellsBitmap(c.dc(), &rc, NULL, SRCCOPY, 0, 0, 0, 0));
    EXPECT_FALSE(gfnBitblt(c.dc(), 0, 0, 4, 4, NULL, 0, 0, SRCCOPY));
    // The canvas is still white, so the failed calls painted nothing.
    EXPECT_EQ(0xFFFFFFu, c.pixel(1, 1));
}

TEST_F(SkinBitmapTest, NineCellFillKeepsCornersAndStretchesTheRest) {
    Png("nine.png", 9, 9, NineCells());
    Bitmap bmp(gfnLoadBitmap(NULL, "nine.png"));
    Canvas c(30, 20);
    RECT rc = {0, 0, 30, 20};
    ASSERT_TRUE(gfnFillRectWith9CellsBitmap(c.dc(), &rc, bmp.h, SRCCOPY, 0, 0, 0, 0));
    // Margins of 0 become 9 / 3 = 3, so the target columns start at 0, 3 and 27 and the rows at 0,
    // 3 and 17. Probes sit on both sides of these borders: (26, 2) is still the top edge and (27,
    // 2) the corner, while (26, 16) is the centre and (27, 17) the last corner.
    struct Probe { int x, y, cell; } probes[] = {
        {0, 0, 0}, {2, 2, 0}, {3, 3, 4},      // top-left corner stays 3 x 3
        {15, 0, 1}, {15, 2, 1}, {29, 0, 2}, {27, 2, 2}, {26, 2, 1},
        {0, 10, 3}, {15, 10, 4}, {29, 10, 5},
        {0, 19, 6}, {15, 17, 7}, {27, 17, 8}, {26, 16, 4}};
    for (const Probe& p : probes)
        EXPECT_EQ(CellColour(p.cell), c.pixel(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(SkinBitmapTest, FillWithBitmapTakesTheGivenPartOrTheWhole) {
    Png("nine.png", 9, 9, NineCells());
    Bitmap bmp(gfnLoadBitmap(NULL, "nine.png"));
    Canvas c(18, 18);
    RECT rc = {0, 0, 18, 18};
    // The 3 x 3 part at (3, 3) is exactly the centre cell, so both far corners of the target show
    // its colour.
    ASSERT_TRUE(gfnFillRectWithBitmap(c.dc(), &rc, bmp.h, SRCCOPY, 3, 3, 3, 3));
    EXPECT_EQ(CellColour(4), c.pixel(0, 0));
    EXPECT_EQ(CellColour(4), c.pixel(17, 17));
    // Sizes of 0 take the whole image, here doubled from 9 to 18 pixels: target pixel 9 comes from
    // source pixel 4, in the centre cell.
    ASSERT_TRUE(gfnFillRectWithBitmap(c.dc(), &rc, bmp.h, SRCCOPY, 0, 0, 0, 0));
    EXPECT_EQ(CellColour(0), c.pixel(0, 0));
    EXPECT_EQ(CellColour(8), c.pixel(17, 17));
    EXPECT_EQ(CellColour(4), c.pixel(9, 9));
}

TEST_F(SkinBitmapTest, BitmapResourcesLoadAndFillWithTheirCentreCell) {
    // The test program itself must contain bitmap resource 7230, laid out like NineCells.
    Bitmap bmp(gfnLoadBitmap(GetModuleHandle(NULL), 7230u));
    ASSERT_TRUE(bmp.h);
    SIZE size = {};
    ASSERT_TRUE(gfnGetBitmapSize(bmp.h, size));
    EXPECT_EQ(9, size.cx);
    Canvas c(20, 20);
    // Right and bottom are exclusive: (17, 17) is the last pixel filled, and (1, 1) just outside
    // must stay white.
    RECT rc = {2, 2, 18, 18};
    ASSERT_TRUE(gfnFillRectWithCenterCell(c.dc(), &rc, GetModuleHandle(NULL), 7230, SRCCOPY));
    EXPECT_EQ(CellColour(4), c.pixel(2, 2));
    EXPECT_EQ(CellColour(4), c.pixel(17, 17));
    EXPECT_EQ(0xFFFFFFu, c.pixel(1, 1));
    // This id has no bitmap, so loading gives NULL and the fill reports failure.
    EXPECT_FALSE(gfnFillRectWithCenterCell(c.dc(), &rc, GetModuleHandle(NULL), 7231, SRCCOPY));
}

TEST_F(SkinBitmapTest, MergedBitmapPutsMaskedImageOnBackgroundAt10x10) {
    Png("bg.png", 30, 20, testkit::solidPixels(30, 20, kBlue));
    Png("img.png", 4, 2, testkit::solidPixels(4, 2, kRed));
    // Mask: left half white (image shows), right half black (background shows).
    Png("img-M.png", 4, 2, {kWhite, kWhite, kBlack, kBlack, kWhite, kWhite, kBlack, kBlack});
    HBITMAP merged = NULL;
    // A width and height of 0 mean the image's own 4 x 2, so it covers x 10 to 13 and y 10 to 11.
    // The mask lets only x 10 and 11 show; the probes at (9, 10) and (10, 12) lie just outside the
    // image.
    ASSERT_TRUE(gfnCreateMergedBitmapByFile(&merged, NULL, "bg.png", "img.png", "img-M.png", 10, 10, 0, 0));
    Bitmap owned(merged);
    SIZE size = {};
    ASSERT_TRUE(gfnGetBitmapSize(merged, size));
    EXPECT_EQ(30, size.cx);
    EXPECT_EQ(20, size.cy);
    Canvas c(30, 20);
    gfnBitblt(c.dc(), 0, 0, 30, 20, merged, 0, 0, SRCCOPY);
    EXPECT_EQ(0x0000FFu, c.pixel(9, 10));
    EXPECT_EQ(0xFF0000u, c.pixel(10, 10));
    EXPECT_EQ(0xFF0000u, c.pixel(11, 11));
    EXPECT_EQ(0x0000FFu, c.pixel(12, 10));  // masked out
    EXPECT_EQ(0x0000FFu, c.pixel(13, 11));
    EXPECT_EQ(0x0000FFu, c.pixel(10, 12));

    // Without a mask the whole image shows; without images nothing is made.
    HBITMAP plain = NULL;
    ASSERT_TRUE(gfnCreateMergedBitmapByFile(&plain, NULL, "bg.png", "img.png", NULL, 10, 10, 0, 0));
    Bitmap ownedPlain(plain);
    gfnBitblt(c.dc(), 0, 0, 30, 20, plain, 0, 0, SRCCOPY);
    // The mask hid this pixel in the first merge; without one it shows the image.
    EXPECT_EQ(0xFF0000u, c.pixel(13, 11));
    // Starts from a value that is not NULL, to prove that a failed merge resets the output. It is
    // never used as a handle.
    HBITMAP none = reinterpret_cast<HBITMAP>(1);
    EXPECT_FALSE(gfnCreateMergedBitmapByFile(&none, NULL, "x.png", "y.png", NULL, 10, 10, 0, 0));
    EXPECT_EQ(NULL, none);
}

TEST_F(SkinBitmapTest, PngAlphaIsKeptWhenLoaded) {
    Png("alpha.png", 2, 1, {0x00FF0000u, 0xFF00FF00u});
    Bitmap bmp(gfnLoadBitmap(NULL, "alpha.png"));
    ASSERT_TRUE(bmp.h);
    // Reads the pixels straight from the DIB section, as a plain BitBlt to the canvas would not
    // reveal the alpha.
    DIBSECTION ds;
    ASSERT_EQ(sizeof(ds), (size_t)GetObject(bmp.h, sizeof(ds), &ds));
    const DWORD* bits = static_cast<const DWORD*>(ds.dsBm.bmBits);
    // One transparent and one opaque pixel show that alpha is neither dropped nor set to opaque
    // throughout.
    EXPECT_EQ(0u, bits[0] >> 24);
    EXPECT_EQ(0xFFu, bits[1] >> 24);
}

TEST_F(SkinBitmapTest, TextRectMeasuresWithFlags) {
    RECT one = {0, 0, 0, 0}, two = {0, 0, 0, 0};
    HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    // Without a window the text is measured on the screen DC with the given font. The limits are
    // loose because the font's size varies between systems.
    ASSERT_TRUE(gfnGetTextRect((HWND)NULL, &one, "Project", font, DT_SINGLELINE));
    ASSERT_TRUE(gfnGetTextRect((HWND)NULL, &two, "Project Project", font, DT_SINGLELINE));
    EXPECT_GT(one.right, 10);
    EXPECT_GT(two.right, one.right);
    EXPECT_GT(one.bottom, 5);
}

}  // namespace

// Decoded images are kept for the next control that asks: a file written
// anew is decoded anew, with COM started on the thread (the PNG decoder
// itself) and without it (GDI+).
TEST_F(SkinBitmapTest, FileWrittenAgainIsDecodedAgain) {
    // Each pass uses its own file name, so an image kept from the COM pass cannot answer for the
    // other.
    for (bool com : {true, false}) {
        if (com) ASSERT_TRUE(SUCCEEDED(CoInitialize(NULL)));
        const std::string name = com ? "again-com.png" : "again.png";
        for (int round = 0; round < 3; ++round) {
            // The width grows from 1 to 3 and the colour goes red, green, red, so an outdated
            // image shows up by its size in each later round.
            const int width = round + 1;
            const uint32_t colour = round == 1 ? kGreen : kRed;
            Png(name, width, 1, std::vector<uint32_t>(width, colour));
            // The first bitmap is deleted before the second request, so the second load must give
            // a usable handle of its own.
            for (int twice = 0; twice < 2; ++twice) {
                Bitmap bmp(gfnLoadBitmap(NULL, name.c_str()));
                ASSERT_TRUE(bmp.h) << com << round;
                SIZE size = {};
                ASSERT_TRUE(gfnGetBitmapSize(bmp.h, size));
                EXPECT_EQ(width, size.cx) << com << round;
                Canvas c(width, 1);
                ASSERT_TRUE(gfnBitblt(c.dc(), 0, 0, width, 1, bmp.h, 0, 0, SRCCOPY));
                EXPECT_EQ(colour & 0xFFFFFFu, c.pixel(width - 1, 0)) << com << round;
            }
        }
        // Balances the successful CoInitialize, so the next pass runs without the COM start made
        // here.
        if (com) CoUninitialize();
    }
}
