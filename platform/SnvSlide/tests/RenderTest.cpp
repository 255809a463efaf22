// Renders through the library's calls: callbacks on the starting thread,
// one ending each, a stopped or failed render leaving nothing, and the
// same drawing of a slide for a picture and for a frame of the show.
#include <SnvSlide.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "testkit/AudioFiles.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

namespace {

// A picture of bands and a gradient, different for each seed.
std::vector<uint32_t> Pattern(int w, int h, int seed) {
    // Rows are stored one after another, so pixel (x, y) is element y * w + x.
    std::vector<uint32_t> p((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red rises from left to right and shifts by 40 per seed, green rises with y, and blue
            // alternates between 0 and 200 in squares of 40 pixels. For w 320, seed 1 and pixel
            // (160, 0): red is 127 + 40 = 167, green 0 and blue 200, which makes 0xFFA700C8.
            const uint32_t r = (x * 255 / w + seed * 40) & 255, g = (y * 255 / h) & 255, b = ((x / 40 + y / 40 + seed) % 2) * 200;
            p[(size_t)y * w + x] = 0xFF000000u | r << 16 | g << 8 | b;
        }
    return p;
}

// A show of `slides` pictures of `seconds` each, with a cross-fade and music.
std::string MakeShow(const testkit::TempDir& dir, int slides, double seconds, const char* missing = nullptr) {
    // The caption, the cross-fade and the `missing` name all go to slide 1, so a caller that wants
    // them needs at least two slides.
    std::string text = "TalixSlideShow 1\r\n";
    for (int i = 0; i < slides; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        testkit::writePng(dir.file(name), 320, 240, Pattern(320, 240, i));
        // With `missing` given, p1.png is still written but the show no longer names it; the other
        // slides keep good pictures.
        text += "Item\r\nFile " + (missing && i == 1 ? std::string(missing) : name) + "\r\nDuration " +
                std::to_string(seconds) + "\r\n";
        if (i == 1) text += "Caption Second\r\nTransition 1 0.2\r\n";
        text += "End\r\n";
    }
    dir.writeFile("music.wav",
                  testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, 44100, 440, 0.5)));
    text += "Sound\r\nFile music.wav\r\nEnd\r\n";
    // The text uses bare names, so the show must lie in the same folder as the pictures and the
    // music.
    return dir.writeFile("show.sls", text);
}

// The thread is taken when the object is made, so it has to be made on the thread that starts the
// render. lastValue begins at -1 so that a first progress of 0 does not count as going backwards.
struct Calls {
    DWORD thread = GetCurrentThreadId();
    bool offThread = false;
    int done = 0, failed = 0, progress = 0, lastValue = -1;
    bool backwards = false;
    HSNVSLIDE abortHandle = nullptr;  // stopped at the first progress
};

// `user` is the Calls object that Record put into the structure. Nothing here is locked: the tests
// rely on the calls coming from the thread that reads the counts, and offThread tells when they
// did not.
void CALLBACK OnRender(int code, int value, int, void* user) {
    Calls* c = (Calls*)user;
    if (GetCurrentThreadId() != c->thread) c->offThread = true;
    if (code == SNV_CB_DONE) ++c->done;
    else if (code == SNV_CB_FAILED) ++c->failed;
    else if (code == SNV_CB_PROGRESS || code == SNV_CB_SOUND_PROGRESS) {
        ++c->progress;
        // Both kinds of progress share lastValue, so the value may repeat but must not fall when
        // one kind follows the other.
        if (value < c->lastValue || value > 100) c->backwards = true;
        c->lastValue = value;
        if (c->abortHandle) snvAbort(c->abortHandle);
    }
}

// Pumps this thread's messages until the render has ended (and a little
// longer, to see that nothing follows).
void Pump(const Calls& c, DWORD limitMs = 120000) {
    // The unsigned difference of tick counts stays right when the counter wraps. If the limit
    // passes, the function simply returns, and the tests notice because neither ending was
    // counted.
    const DWORD start = GetTickCount();
    DWORD endedAt = 0;
    while (GetTickCount() - start < limitMs) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        // The time is noted once, at the first ending. Messages are then pumped for another 200
        // ms, so a second ending or a late call would still be counted.
        if (c.done + c.failed && !endedAt) endedAt = GetTickCount();
        if (endedAt && GetTickCount() - endedAt > 200) return;
        // The wait ends early when a message arrives; the 20 ms only bound how late the time
        // checks above can be.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Only the address of `c` is passed on, so the Calls object must outlive the render.
SNVRENDER_CALLBACK Record(Calls* c) { return SNVRENDER_CALLBACK{0, OnRender, c, 0, 100}; }

TEST(Render, EndsOnceOnTheStartingThreadWithTheRenderFlag) {
    testkit::TempDir dir;
    const std::string show = MakeShow(dir, 3, 0.4), out = dir.file("show.mpg");
    HSNVSLIDE h = snvCreateRenderer(SNV_MODE_VCD_PAL, 15, 1, 0, 10, 6, nullptr);
    ASSERT_TRUE(h);
    Calls c;
    const SNVRENDER_CALLBACK cb = Record(&c);
    int flag = 0;
    ASSERT_EQ(1, snvRender(h, out.c_str(), show.c_str(), &cb, &flag));
    // The ending arrives through this thread's messages, so the counts, the flag and the output
    // are looked at only after pumping.
    Pump(c);
    EXPECT_EQ(1, c.done);
    EXPECT_EQ(0, c.failed);
    EXPECT_FALSE(c.offThread);
    EXPECT_GT(c.progress, 0);
    EXPECT_FALSE(c.backwards);
    EXPECT_EQ(SNV_RENDERED_FOR_DISC, flag);
    EXPECT_TRUE(Exists(out));
    snvEndRenderer(h);

    // The sound of the same show as a Layer II track.
    HSNVSLIDE doc = snvOpenDocument(show.c_str(), 800, 600, 15);
    ASSERT_TRUE(doc) << snvGetLastError();
    // A fresh record is needed: the first one still holds the last progress of the video, and a
    // new start from a low value would look like going backwards.
    Calls s;
    const SNVRENDER_CALLBACK scb = Record(&s);
    ASSERT_EQ(1, snvRenderSound(doc, dir.file("show.mpa").c_str(), SNV_AUDIO_VCD, &scb));
    Pump(s);
    EXPECT_EQ(1, s.done);
    EXPECT_EQ(0, s.failed);
    EXPECT_FALSE(s.offThread);
    EXPECT_TRUE(Exists(dir.file("show.mpa")));
    snvEndRenderer(doc);
}

// The start of a baseline JPEG: tables, a frame of w x h and a scan header,
// then `tail` in place of the coded data.
std::string JpegStart(int w, int h, const std::string& tail) {
    // Pieces that contain zero bytes are built with an explicit length, because a plain literal
    // would end at the first zero. A changed piece needs its count changed too.
    std::string j = "\xFF\xD8\xFF\xDB";
    j += std::string("\x00\x43\x00", 3) + std::string(64, '\x01');
    // Height comes before width, each with its high byte first: 1600 x 1200 gives 04 B0 06 40.
    j += std::string("\xFF\xC0\x00\x11\x08", 5) + (char)(h >> 8) + (char)h + (char)(w >> 8) + (char)w;
    j += std::string("\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00", 10);
    j += std::string("\xFF\xDA\x00\x0C\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 14);
    return j + tail;
}

// cut.jpg has 300 bytes of data for 1600 x 1200 pixels. vast.jpg claims 65000 x 65000, over four
// thousand million pixels, from a tiny file, so it must fail without harm from the claimed size.
TEST(Render, AMissingOrDamagedPictureFailsNamingTheFileAndLeavesNothing) {
    struct Case {
        const char* name;
        std::string bytes;  // none: the file is missing
    } cases[] = {
        {"gone.jpg", ""},
        {"cut.jpg", JpegStart(1600, 1200, std::string(300, '\x55'))},
        {"vast.jpg", JpegStart(65000, 65000, std::string(40, '\xAA'))},
        {"noise.jpg", "\xFF\xD8" + std::string(500, '\xFF')},
    };
    for (const Case& k : cases) {
        testkit::TempDir dir;
        if (!k.bytes.empty()) dir.writeFile(k.name, k.bytes);
        // The bad name replaces the picture of slide 1, so a good slide comes before it and
        // another after it.
        const std::string show = MakeShow(dir, 3, 0.4, k.name), out = dir.file("show.mpg");
        HSNVSLIDE h = snvCreateRenderer(SNV_MODE_DVD_NTSC, 15, 1, 0, 13, 6, nullptr);
        ASSERT_TRUE(h);
        Calls c;
        const SNVRENDER_CALLBACK cb = Record(&c);
        int flag = 0;
        // The result is not checked: whether the render is refused at once or fails later, exactly
        // one failure has to reach the callback.
        snvRender(h, out.c_str(), show.c_str(), &cb, &flag);
        Pump(c);
        EXPECT_EQ(0, c.done) << k.name;
        EXPECT_EQ(1, c.failed) << k.name;
        EXPECT_FALSE(c.offThread) << k.name;
        EXPECT_EQ(0, flag) << k.name;
        EXPECT_FALSE(Exists(out)) << k.name;
        char error[512] = "";
        // The text belongs to the handle, so it is read before the handle is ended.
        ASSERT_TRUE(snvGetRenderError(h, error, sizeof error)) << k.name;
        EXPECT_TRUE(strstr(error, k.name)) << error;
        snvEndRenderer(h);
    }
}

TEST(Render, AbortEndsWithTheFailureAndNoOutput) {
    testkit::TempDir dir;
    // Four slides of 3 seconds give the render enough work for a progress call to come well before
    // the end.
    const std::string show = MakeShow(dir, 4, 3), out = dir.file("show.mpg");
    HSNVSLIDE h = snvCreateRenderer(SNV_MODE_SVCD_PAL, 15, 1, 0, 12, 6, nullptr);
    ASSERT_TRUE(h);
    Calls c;
    // OnRender calls snvAbort from inside the callback, so stopping has to work while the library
    // is still in its own call.
    c.abortHandle = h;
    const SNVRENDER_CALLBACK cb = Record(&c);
    int flag = 0;
    ASSERT_EQ(1, snvRender(h, out.c_str(), show.c_str(), &cb, &flag));
    Pump(c);
    EXPECT_EQ(0, c.done);
    EXPECT_EQ(1, c.failed);
    EXPECT_FALSE(c.offThread);
    EXPECT_FALSE(Exists(out));
    snvEndRenderer(h);
}

// A start that returns 0 must still report one failure through the callback, so a caller that only
// waits for the callback is not left waiting.
TEST(Render, ARenderThatCannotStartStillEndsWithTheFailure) {
    testkit::TempDir dir;
    const std::string show = MakeShow(dir, 2, 0.4);
    enum Handle { kNone, kRenderer, kDocument };
    struct Case {
        const char* what;
        Handle handle;
        bool sound;
        std::string out, show;
    } cases[] = {
        {"no handle", kNone, false, dir.file("a.mpg"), show},
        {"no output", kRenderer, false, "", show},
        {"no show", kRenderer, false, dir.file("a.mpg"), ""},
        {"a network output", kRenderer, false, "\\\\server\\share\\a.mpg", show},
        // The sound track: its start is not checked by every caller.
        {"sound without a handle", kNone, true, dir.file("a.mpa"), ""},
        {"sound without an open show", kRenderer, true, dir.file("a.mpa"), ""},
        {"sound to a network output", kDocument, true, "\\\\server\\share\\a.mpa", ""},
    };
    for (const Case& k : cases) {
        // A renderer handle has no show opened in it, which is what "sound without an open show"
        // needs; the document handle has one, so there only the network path is wrong.
        HSNVSLIDE h = k.handle == kRenderer ? snvCreateRenderer(SNV_MODE_DVD_PAL, 0, 0, 0, 10, 6, nullptr)
                      : k.handle == kDocument ? snvOpenDocument(show.c_str(), 800, 600, 15)
                                              : nullptr;
        Calls c;
        const SNVRENDER_CALLBACK cb = Record(&c);
        int flag = 0;
        const int started = k.sound ? snvRenderSound(h, k.out.c_str(), SNV_AUDIO_DVD, &cb)
                                    : snvRender(h, k.out.c_str(), k.show.c_str(), &cb, &flag);
        EXPECT_EQ(0, started) << k.what;
        Pump(c, 30000);
        EXPECT_EQ(0, c.done) << k.what;
        EXPECT_EQ(1, c.failed) << k.what;
        EXPECT_FALSE(c.offThread) << k.what;
        EXPECT_EQ(0, flag) << k.what;
        if (h) snvEndRenderer(h);
    }
    // An unknown mode gives no handle at all, so there is nothing to render with or to end.
    EXPECT_FALSE(snvCreateRenderer(5, 0, 0, 0, 10, 6, nullptr));
}

TEST(Render, ASlidePictureAndTheShowsFrameAtItsMiddleAreOneDrawing) {
    testkit::TempDir dir;
    const std::string show = MakeShow(dir, 3, 1.5);
    HSNVSLIDE h = snvOpenDocument(show.c_str(), 800, 600, 20);
    ASSERT_TRUE(h) << snvGetLastError();
    ASSERT_EQ(3, snvGetSlideCount(h));
    // Three slides of 1.5 seconds make 4.5: the cross-fade of 0.2 seconds does not shorten the
    // show.
    EXPECT_DOUBLE_EQ(4.5, snvGetShowLength(h));
    double start = 0;
    for (int i = 0; i < 3; ++i) {
        const double duration = snvGetSlideDuration(h, i);
        EXPECT_DOUBLE_EQ(1.5, duration);
        const BITMAPINFOHEADER* pic = snvGetSlidePicture(h, i);
        ASSERT_TRUE(pic);
        EXPECT_EQ(800, pic->biWidth);
        EXPECT_EQ(600, pic->biHeight);  // bottom-up
        EXPECT_EQ(24, pic->biBitCount);
        // The copy takes the header and the pixels right behind it, as 24-bit pictures have no
        // colour table. It is made before the next drawing call, so the comparison does not depend
        // on the first memory staying as it was.
        const std::vector<uint8_t> picture((const uint8_t*)pic, (const uint8_t*)pic + pic->biSize + pic->biSizeImage);
        // The middle lies 0.75 seconds from either end of the slide, clear of the 0.2 second
        // cross-fade. Slide 1, for example, starts at 1.5 and is drawn at 2.25.
        const BITMAPINFOHEADER* frame = snvGetFrameAt(h, start + duration / 2, 800, 600);
        ASSERT_TRUE(frame);
        // Equal sizes must be certain first, or memcmp could read past the end of the frame.
        ASSERT_EQ(pic->biSizeImage, frame->biSizeImage);
        EXPECT_EQ(0, memcmp(picture.data(), frame, picture.size())) << "slide " << i;
        start += duration;
    }
    EXPECT_FALSE(snvGetSlidePicture(h, 3));
    snvEndRenderer(h);
}

}  // namespace
