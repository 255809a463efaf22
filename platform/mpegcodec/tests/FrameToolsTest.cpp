#include <gtest/gtest.h>

#include <mpegcodec/MpegCodec.h>

using namespace mpegcodec;

namespace {

RgbImage Solid(int w, int h, uint32_t rgb) {
    RgbImage im;
    im.width = w;
    im.height = h;
    im.pixels.assign((size_t)w * h, rgb);
    return im;
}

uint32_t At(const RgbImage& im, int x, int y) { return im.pixels[(size_t)y * im.width + x]; }

int Channel(uint32_t rgb, int shift) { return (int)(rgb >> shift) & 255; }

}  // namespace

TEST(PictureFromRgb, GivesStudioRangeBt601) {
    struct Case {
        uint32_t rgb;
        int y, cb, cr;
    } cases[] = {
        {0xFFFFFF, 235, 128, 128}, {0x000000, 16, 128, 128}, {0xFF0000, 81, 90, 240},
        {0x00FF00, 145, 54, 34},   {0x0000FF, 41, 240, 110},
    };
    for (const Case& c : cases) {
        YuvPicture p = SolidPicture(32, 16, c.rgb);
        ASSERT_EQ(p.y.size(), 32u * 16);
        ASSERT_EQ(p.cb.size(), 16u * 8);
        EXPECT_EQ(p.y[100], c.y) << std::hex << c.rgb;
        EXPECT_EQ(p.cb[50], c.cb) << std::hex << c.rgb;
        EXPECT_EQ(p.cr[50], c.cr) << std::hex << c.rgb;
    }
}

TEST(PictureFromRgb, AveragesChromaOverEachTwoByTwoBlock) {
    // Left column of each pair red, right column blue: the chroma sample
    // between them is their mean.
    std::vector<uint32_t> px(4 * 2);
    for (int y = 0; y < 2; ++y) {
        px[y * 4 + 0] = px[y * 4 + 2] = 0xFF0000;
        px[y * 4 + 1] = px[y * 4 + 3] = 0x0000FF;
    }
    YuvPicture p = PictureFromRgb(px.data(), 4, 2);
    EXPECT_EQ(p.y[0], 81);
    EXPECT_EQ(p.y[1], 41);
    EXPECT_EQ(p.cb[0], (90 + 240 + 1) / 2);
    EXPECT_EQ(p.cr[1], (240 + 110) / 2);
}

TEST(FitImage, PadsToKeepTheImageShape) {
    struct Case {
        int w, h;
        double shape;   // the image's own display shape (0: square pixels)
        Aspect frame;
        int frameW, frameH;
        int imageW, imageH;  // the part the image fills, centred
    } cases[] = {
        // A 4:3 picture in a 16:9 frame: bars left and right.
        {640, 480, 0, Aspect::Wide16x9, 720, 576, 540, 576},
        // A 16:9 picture in a 4:3 frame: bars above and below.
        {1280, 720, 0, Aspect::Standard4x3, 720, 576, 720, 432},
        // A 4:3 picture in a 4:3 frame of non-square pixels fills it.
        {640, 480, 0, Aspect::Standard4x3, 352, 288, 352, 288},
        // A portrait picture in a Video CD frame.
        {300, 400, 0, Aspect::Standard4x3, 352, 240, 198, 240},
        // A picture of non-square pixels whose display shape is given.
        {720, 576, 16.0 / 9, Aspect::Standard4x3, 480, 576, 480, 432},
    };
    for (const Case& c : cases) {
        RgbImage out = FitImage(Solid(c.w, c.h, 0xFFFFFF), c.shape, c.frameW, c.frameH, c.frame);
        ASSERT_EQ(out.width, c.frameW);
        ASSERT_EQ(out.height, c.frameH);
        int minX = c.frameW, maxX = -1, minY = c.frameH, maxY = -1;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                uint32_t v = At(out, x, y);
                if (v == 0) continue;
                EXPECT_EQ(v, 0xFFFFFFu) << x << "," << y;  // no grey seam at the edges
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.frameW << "x" << c.frameH);
        EXPECT_EQ(maxX - minX + 1, c.imageW);
        EXPECT_EQ(maxY - minY + 1, c.imageH);
        // Centred, the bars on even columns and rows (whole chroma samples).
        EXPECT_LE(std::abs(minX - (c.frameW - 1 - maxX)), 2);
        EXPECT_LE(std::abs(minY - (c.frameH - 1 - maxY)), 2);
        EXPECT_EQ(minX % 2, 0);
        EXPECT_EQ(minY % 2, 0);
    }
}

TEST(ScaleImage, AveragesWhenShrinkingAndKeepsFlatAreasWhenGrowing) {
    // A one-pixel checkerboard halved: every output pixel is the mean grey.
    RgbImage board;
    board.width = board.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) board.pixels.push_back((x + y) % 2 ? 0xFFFFFF : 0);
    RgbImage half = ScaleImage(board, 8, 8);
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 7; ++x) EXPECT_NEAR(Channel(At(half, x, y), 8), 128, 1);

    // A solid colour stays the same colour up to the edges.
    RgbImage big = ScaleImage(Solid(7, 5, 0x3080C0), 720, 576);
    for (int y : {0, 288, 575})
        for (int x : {0, 360, 719}) EXPECT_EQ(At(big, x, y), 0x3080C0u) << x << "," << y;
}

TEST(AntiFlicker, SpreadsAOneLineDetailOverItsNeighbours) {
    RgbImage im = Solid(8, 9, 0);
    for (int x = 0; x < 8; ++x) im.pixels[4 * 8 + x] = 0xFFFFFF;
    AntiFlicker(im);
    EXPECT_EQ(Channel(At(im, 3, 4), 16), 128);
    EXPECT_EQ(Channel(At(im, 3, 3), 0), 64);
    EXPECT_EQ(Channel(At(im, 3, 5), 8), 64);
    EXPECT_EQ(At(im, 3, 1), 0u);
    // Flat areas and the image's edges keep their values.
    RgbImage flat = Solid(8, 8, 0x204060);
    AntiFlicker(flat);
    for (uint32_t v : flat.pixels) EXPECT_EQ(v, 0x204060u);
}

TEST(Deinterlace, BlendsTheFieldsOfAComb) {
    // Lines of 200 between lines of 16: both fields become their blend.
    YuvPicture p = SolidPicture(16, 16, 0);
    for (int y = 0; y < 16; y += 2)
        for (int x = 0; x < 16; ++x) p.y[y * 16 + x] = 200;
    Deinterlace(p);
    for (int y = 1; y < 15; ++y) EXPECT_EQ(p.y[y * 16 + 5], 108) << y;
}

TEST(ScalePicture, ScalesEachPlaneToTheFormatSize) {
    YuvPicture p = SolidPicture(720, 576, 0x3080C0);
    YuvPicture s = ScalePicture(p, 352, 288);
    ASSERT_EQ(s.width, 352);
    ASSERT_EQ(s.height, 288);
    ASSERT_EQ(s.y.size(), 352u * 288);
    ASSERT_EQ(s.cb.size(), 176u * 144);
    EXPECT_EQ(s.y[0], p.y[0]);
    EXPECT_EQ(s.cb[176 * 143 + 175], p.cb[0]);
    EXPECT_EQ(s.cr[5000], p.cr[0]);
}
