#include <gtest/gtest.h>

#include <mpegcodec/MpegCodec.h>

using namespace mpegcodec;

namespace {

// A picture with detail everywhere: a diagonal colour ramp.
YuvPicture Ramp(int w, int h) {
    std::vector<uint32_t> px((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(size_t)y * w + x] = (uint32_t)(((x + y) & 255) << 16 | ((x * 3) & 255) << 8 | ((y * 5) & 255));
    return PictureFromRgb(px.data(), w, h);
}

}  // namespace

TEST(VideoEncoder, ListsItsAccessUnitsAsTheStreamHoldsThem) {
    VideoSettings s = FormatSettings(DiscFormat::Vcd, false);
    VideoEncoder enc(s);
    YuvPicture p = Ramp(s.width, s.height);
    for (int i = 0; i < 20; ++i) enc.encode(p, i == 7);
    VideoStream st = enc.finish();
    ASSERT_EQ(st.units.size(), 20u);
    size_t at = 0;
    for (size_t i = 0; i < st.units.size(); ++i) {
        const AccessUnit& u = st.units[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(u.offset, at);
        at += u.size;
        EXPECT_EQ(u.dts, st.startupDelay + i * 3600);
        EXPECT_EQ(u.pts, u.dts + 3600);
        // Groups at the start, where asked, and after 15 pictures.
        bool group = i == 0 || i == 7 || i == 7 + 15;
        EXPECT_EQ(u.gopStart, group);
        EXPECT_EQ(u.type, group ? PictureType::I : PictureType::P);
        EXPECT_NE(u.vbvDelay, 0xFFFF);  // constant rate: the delay is carried
    }
    // The sequence end code follows the last picture.
    ASSERT_EQ(st.bytes.size(), at + 4);
    EXPECT_EQ(st.bytes[at + 3], 0xB7);
}

// Bytes of a unit after the zero stuffing before its first start code.
size_t Coded(const VideoStream& st, const AccessUnit& u) {
    size_t i = u.offset;
    while (i < u.offset + u.size && st.bytes[i] == 0) ++i;
    return u.offset + u.size - (i - 2);
}

TEST(VideoEncoder, RepeatsAHeldPictureWithSkippedMacroblocks) {
    for (DiscFormat f : {DiscFormat::Dvd, DiscFormat::Svcd, DiscFormat::Vcd}) {
        VideoSettings s = FormatSettings(f, true);
        VideoEncoder enc(s);
        YuvPicture p = Ramp(s.width, s.height);
        for (int i = 0; i < s.gopFrames + 1; ++i) enc.encode(p);
        const VideoStream& st = enc.stream();
        // Once refined, a held picture costs little beside its intra one.
        size_t intra = Coded(st, st.units[s.gopFrames]);
        size_t held = Coded(st, st.units[s.gopFrames - 1]);
        EXPECT_LT(held * 20, intra) << (int)f << ": " << held << " beside " << intra;
    }
}

TEST(StillEncoder, RepeatFramesCostAFewBytesPerRow) {
    VideoSettings s = FormatSettings(DiscFormat::Dvd, false);
    StillEncoder still(s, Ramp(s.width, s.height));
    std::vector<uint8_t> first = still.firstFrame(30);
    ASSERT_GT(first.size(), 1000u);
    EXPECT_EQ(first[3], 0xB3);  // a sequence header leads
    const std::vector<uint8_t>& repeat = still.repeatFrame(3);
    EXPECT_LT(repeat.size(), 36u * 12);
    EXPECT_EQ(repeat[3], 0x00);  // a picture start code
    EXPECT_EQ(repeat[4] << 2 | repeat[5] >> 6, 3);  // temporal reference 3
}

TEST(EncodeStill, MakesOneIntraPictureWithinTheBuffer) {
    struct Case {
        DiscFormat format;
        bool ntsc, high;
        int width, height;
    } cases[] = {
        {DiscFormat::Vcd, false, false, 352, 288}, {DiscFormat::Vcd, true, true, 704, 480},
        {DiscFormat::Svcd, false, false, 480, 576}, {DiscFormat::Svcd, false, true, 704, 576},
    };
    for (const Case& c : cases) {
        VideoSettings s = StillSettings(c.format, c.ntsc, c.high);
        ASSERT_EQ(s.width, c.width);
        ASSERT_EQ(s.height, c.height);
        VideoStream st = EncodeStill(s, Ramp(s.width, s.height));
        ASSERT_EQ(st.units.size(), 1u);
        EXPECT_EQ(st.units[0].type, PictureType::I);
        EXPECT_LE(st.units[0].size, s.vbvBytes);
    }
}
