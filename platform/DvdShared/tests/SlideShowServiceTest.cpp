// The slide-show service: shows found by GUID, their frames drawn by the
// slide-show library's one renderer, their photos, and a show made into a
// stream or into stills with a sound track.
#include <DvdShared.h>
#include <SnvSlide.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testkit/AudioFiles.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

namespace {

// Runs the service on small shows written to a temporary folder and compares the results with the
// slide-show library's own drawing. WriteShow makes the pictures, the sound and the show text, and
// Registered holds the GUID's entry for the length of a test. The fading show serves for timing,
// frames and video, the one with plain cuts for stills. In each test the folder is declared before
// the registration, so the entry goes before the files do.
const GUID kShow = {0x6a1f0c2e, 0x41b7, 0x4d0a, {0x9c, 0x11, 0x52, 0x03, 0xe8, 0x7d, 0x10, 0x44}};
// Differs from kShow in the last byte alone, so a lookup that compared less than the whole GUID
// would find the wrong show.
const GUID kOther = {0x6a1f0c2e, 0x41b7, 0x4d0a, {0x9c, 0x11, 0x52, 0x03, 0xe8, 0x7d, 0x10, 0x45}};

// Makes a picture that differs by seed: the ramp across shifts by 70 for each step and the
// 32-pixel checks swap. At x 200 of 400 with seed 1 the ramp is 127 + 70 = 197.
std::vector<uint32_t> Pattern(int w, int h, int seed) {
    std::vector<uint32_t> p((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[(size_t)y * w + x] = 0xFF000000u | ((x * 255 / w + seed * 70) & 255) << 16 | (y * 255 / h) << 8 |
                                   ((x / 32 + y / 32 + seed) % 2) * 220;
    return p;
}

// Three photos of 1.5 s (the second over the first with a cross-fade when
// `fade`), an overlay on the third, music.
std::string WriteShow(const testkit::TempDir& dir, bool fade) {
    for (int i = 0; i < 3; ++i) testkit::writePng(dir.file("p" + std::to_string(i) + ".png"), 400, 300, Pattern(400, 300, i));
    testkit::writePng(dir.file("logo.png"), 64, 64, testkit::solidPixels(64, 64, 0x80FFFFFF));
    dir.writeFile("music.wav", testkit::wavFileBytes(1, 2, 16, 48000, testkit::toneFrames(48000, 2, 48000, 330, 0.4)));
    std::string text = "TalixSlideShow 1\r\n"
                       "Item\r\nFile p0.png\r\nDuration 1.5\r\nCaption One\r\nEnd\r\n"
                       "Item\r\nFile p1.png\r\nDuration 1.5\r\n";
    // Goes in before the second item's End, which the next statement adds, so the transition
    // belongs to p1.png.
    if (fade) text += "Transition 1 0.5\r\n";
    // The last item names the first picture again in capitals, to test that a photo is listed
    // once, and lasts 1.4 s, to test rounding down. The four items together last 3 x 1.5 + 1.4 =
    // 5.9 s.
    text += "End\r\nItem\r\nFile p2.png\r\nFile2 logo.png\r\nFile2Kind 2\r\nDuration 1.5\r\nEnd\r\n"
            "Item\r\nFile P0.PNG\r\nDuration 1.4\r\nEnd\r\n"
            "Sound\r\nFile music.wav\r\nEnd\r\n";
    // Two names, so that both kinds of show can lie in one folder and the second can replace the
    // first under a GUID.
    return dir.writeFile(fade ? "fade.sls" : "cut.sls", text);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Unregisters even when an ASSERT leaves the test early, so no entry reaches the next test. Where
// the test has already unregistered the GUID, the second call just answers FALSE.
struct Registered {
    Registered(const GUID& g, const std::string& path) : guid(g) { ok = GSlideShowService::fnRegisterSlideShow(g, path.c_str()); }
    ~Registered() { GSlideShowService::fnUnregisterSlideShow(guid); }
    GUID guid;
    BOOL ok;
};

TEST(SlideShowService, FindsShowsByGuidAndTimesThemInFrames) {
    testkit::TempDir dir;
    Registered r(kShow, WriteShow(dir, true));
    ASSERT_TRUE(r.ok) << snvGetLastError();
    DWORD frames = 7;
    ASSERT_TRUE(GSlideShowService::fnGetDurationFrm(kShow, 25, &frames));
    EXPECT_EQ(148u, frames);  // 5.9 s, 147.5 frames
    // 5.9 s at about 29.97 frames a second is 176.8, so 177.
    ASSERT_TRUE(GSlideShowService::fnGetDurationFrm(kShow, 30000.0 / 1001, &frames));
    EXPECT_EQ(177u, frames);
    EXPECT_DOUBLE_EQ(2.0, GSlideShowService::FrameToTime(50, 25));
    EXPECT_FALSE(GSlideShowService::fnGetDurationFrm(kOther, 25, &frames));
    // frames held 177 before the failed call, so the 0 shows that it was cleared.
    EXPECT_EQ(0u, frames);
    EXPECT_FALSE(GSlideShowService::fnSSReadFrameBegin(kOther, 720, 576));
    EXPECT_FALSE(GSlideShowService::fnRegisterSlideShow(kOther, dir.file("missing.sls").c_str()));

    CStringArray photos;
    // Five picture references give four photos, because P0.PNG repeats p0.png. logo.png comes
    // last, after the picture it lies over.
    ASSERT_EQ(4, GSlideShowService::fnGetAllPhotoFilename(kShow, photos));
    const char* expected[] = {"p0.png", "p1.png", "p2.png", "logo.png"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(dir.file(expected[i]).c_str(), (LPCTSTR)photos[i]);
    EXPECT_EQ(-1, GSlideShowService::fnGetAllPhotoFilename(kOther, photos));

    EXPECT_EQ(1, GSlideShowService::fnIsVideoShow(kShow));
    // Registers the same GUID again without unregistering it: the new path replaces the old. This
    // show still has an overlay and music, so the 0 below shows that neither of them calls for
    // video.
    ASSERT_TRUE(GSlideShowService::fnRegisterSlideShow(kShow, WriteShow(dir, false).c_str()));
    EXPECT_EQ(0, GSlideShowService::fnIsVideoShow(kShow));
    ASSERT_TRUE(GSlideShowService::fnUnregisterSlideShow(kShow));
    EXPECT_EQ(-1, GSlideShowService::fnIsVideoShow(kShow));
}

TEST(SlideShowService, DrawsTheSameSlideAsThePictureByIndex) {
    testkit::TempDir dir;
    const std::string show = WriteShow(dir, true);
    Registered r(kShow, show);
    ASSERT_TRUE(r.ok);
    // A second document with the reader's size and margin; with either one different the byte
    // comparison below could not hold.
    HSNVSLIDE doc = snvOpenDocument(show.c_str(), 720, 576, GSlideShowService::kMargin);
    ASSERT_TRUE(doc);
    HSSREAD reader = GSlideShowService::fnSSReadFrameBegin(kShow, 720, 576);
    ASSERT_TRUE(reader);
    // The slides start at 0, 1.5, 3 and 4.5 s and the show ends at 5.9 s, so these are their
    // midpoints. 2.25 lies beyond the half-second fade that opens the second slide.
    const double middles[] = {0.75, 2.25, 3.75, 5.2};
    for (int i = 0; i < 4; ++i) {
        const BITMAPINFOHEADER* pic = snvGetSlidePicture(doc, i);
        ASSERT_TRUE(pic);
        BITMAPINFOHEADER* frame = nullptr;
        ASSERT_EQ(S_OK, GSlideShowService::fnSSReadAIKFrame(reader, middles[i], &frame));
        ASSERT_TRUE(frame);
        EXPECT_EQ(720, frame->biWidth);
        EXPECT_EQ(576, frame->biHeight);
        // Asserted before the comparison, which reads this many bytes from both pictures.
        ASSERT_EQ(pic->biSizeImage, frame->biSizeImage);
        // Header and pixels are compared as one block.
        EXPECT_EQ(0, memcmp(pic, frame, pic->biSize + pic->biSizeImage)) << "slide " << i;
    }
    // In the cross-fade the frame is neither slide.
    BITMAPINFOHEADER* frame = nullptr;
    // A quarter of a second into the second slide, halfway through its fade.
    ASSERT_EQ(S_OK, GSlideShowService::fnSSReadAIKFrame(reader, 1.75, &frame));
    // Copies header and pixels together, to be compared with each of the two slides that the fade
    // mixes.
    const std::vector<uint8_t> mixed((uint8_t*)frame, (uint8_t*)frame + frame->biSize + frame->biSizeImage);
    for (int i = 0; i < 2; ++i) EXPECT_NE(0, memcmp(snvGetSlidePicture(doc, i), mixed.data(), mixed.size()));
    EXPECT_EQ(S_OK, GSlideShowService::fnSSReadFrameEnd(reader));
    EXPECT_EQ(E_FAIL, GSlideShowService::fnSSReadFrameEnd(nullptr));
    snvEndRenderer(doc);
}

TEST(SlideShowService, MakesStillsWithWholeSecondsAndOneSoundTrack) {
    testkit::TempDir dir;
    Registered r(kShow, WriteShow(dir, false));
    ASSERT_TRUE(r.ok);
    // A folder of its own keeps the output apart from the show's sources. It has no trailing
    // backslash, so the expected names also check that one is put in.
    const std::string work = dir.makeDir("work");
    CStringArray pictures;
    CDWordArray seconds;
    CString sound;
    ASSERT_EQ(S_OK, GSlideShowService::fnMakeShowStills(kShow, work.c_str(), 720, 480, SNV_AUDIO_DVD, pictures,
                                                         seconds, sound));
    ASSERT_EQ(4, pictures.GetSize());
    ASSERT_EQ(4, seconds.GetSize());
    const DWORD expected[] = {2, 2, 2, 1};  // 1.5 rounds up, 1.4 down
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(work + "\\~Slide00" + std::to_string(i + 1) + ".bmp", (LPCTSTR)pictures[i]);
        EXPECT_TRUE(Exists((LPCTSTR)pictures[i]));
        EXPECT_EQ(expected[i], seconds[i]);
    }
    EXPECT_EQ(work + "\\~SlideSound.mpa", (LPCTSTR)sound);
    EXPECT_TRUE(Exists((LPCTSTR)sound));
}

// Refuses at the first progress report.
BOOL CALLBACK StopAtOnce(int, void*) { return FALSE; }

TEST(SlideShowService, RendersTheWholeShowOrStopsLeavingNothing) {
    testkit::TempDir dir;
    Registered r(kShow, WriteShow(dir, true));
    ASSERT_TRUE(r.ok);
    const std::string out = dir.file("show.mpg");
    // No progress function is given, so this also covers a render that nobody can stop.
    ASSERT_EQ(S_OK, GSlideShowService::fnRenderShowVideo(kShow, SNV_MODE_VCD_NTSC, out.c_str(), nullptr, nullptr));
    EXPECT_TRUE(Exists(out));
    const std::string stopped = dir.file("stopped.mpg");
    // The answer must be E_ABORT, not the E_FAIL of a render that broke down, and the next line
    // checks that no file stays behind.
    EXPECT_EQ(E_ABORT, GSlideShowService::fnRenderShowVideo(kShow, SNV_MODE_DVD_PAL, stopped.c_str(), StopAtOnce, nullptr));
    EXPECT_FALSE(Exists(stopped));
    EXPECT_EQ(E_FAIL, GSlideShowService::fnRenderShowVideo(kOther, SNV_MODE_DVD_PAL, stopped.c_str(), nullptr, nullptr));
    // 5 is not among the render modes the service takes. With no progress function to stop it, the
    // result is E_FAIL.
    EXPECT_EQ(E_FAIL, GSlideShowService::fnRenderShowVideo(kShow, 5, stopped.c_str(), nullptr, nullptr));
}

}  // namespace
