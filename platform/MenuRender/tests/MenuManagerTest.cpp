// The menu manager as the disc models use it: the two callback numberings,
// zero answers, a turned thumbnail, backgrounds from a video's first frame
// and from frames handed in (motion pages), pages and their buttons,
// templates refused with the reason, and the shipped defaults.

#include <gtest/gtest.h>

#include <MenuRender.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "MenuFixtures.h"
#include "testkit/EnvPath.h"
#include "testkit/PngFile.h"
#include "testkit/TempDir.h"

using menutest::RecordingCallback;

namespace {

// The manager reports template and media paths as full names, and several tests compare those with
// this result character by character, so the single backslash used here matters.
std::string Shipped(const char* name) { return menutest::TemplatesFolder() + "\\" + name; }

// Unpacks the whole DIB to read one pixel. That is fine for a few probes, but comparisons of full
// pages call FromDib once and compare the pixels.
uint32_t PixelAt(const BITMAPINFOHEADER* dib, int x, int y) {
    menudraw::Picture p = menudraw::FromDib(dib);
    return p.at(x, y);
}

// Mean absolute difference of the three low bytes; the top byte is ignored. One channel off by 24
// gives 8, and black against white gives 255, so the limits in the tests are average steps per
// channel.
double Distance(uint32_t a, uint32_t b) {
    double d = 0;
    // The shift binds tighter than the mask, so this takes byte s of each colour. The casts to int
    // come before the subtraction because an unsigned difference below zero would wrap to a huge
    // value.
    for (int s : {0, 8, 16}) d += std::abs((int)(a >> s & 255) - (int)(b >> s & 255));
    return d / 3;
}

// The face of the first scene button of Midnight on a DVD PAL page.
RECT MidnightFirstFace() { return RECT{60 * 720 / 640, 106 * 576 / 480, 204 * 720 / 640, 214 * 576 / 480}; }

// Gives an empty string when the variable is not set, which the callers take as the sign to skip.
// A test that forgot this check would hand an empty path to the manager.
std::string Sources(const char* name) {
    std::string dir = testkit::windowsPathFromEnv("MENURENDER_SOURCES");
    return dir.empty() ? std::string() : dir + "\\" + name;
}

}  // namespace

// Draws the same page under both numberings and compares what the recorder was asked. Type 2 is
// missing from the second list, so a manager that mixed the numberings would fail there even
// though the drawn page might look right.
TEST(MenuManager, EachNumberingAsksItsOwnTypesAndNeverTheOther) {
    struct Case {
        int numbering;
        std::vector<int> asked;
        // The types under which the recorder has to answer for a label and for a colour. They
        // differ by one between the numberings: 2 and 3 for the first, 3 and 4 for the second.
        int textType, colourType;
    } cases[] = {{MENUMGR_CALLBACKS_SIX, {1, 2, 3, 4, 5, 6}, 2, 3}, {MENUMGR_CALLBACKS_EIGHT, {1, 3, 4, 5, 6, 7, 8}, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numbering);
        CMenuMgr mgr(c.numbering);
        EXPECT_EQ(mgr.GetCallbackNumbering(), c.numbering);
        RecordingCallback cb;
        cb.textType = c.textType;
        mgr.SetCallback(&RecordingCallback::Callback, &cb);
        // Four items, fewer than the six scene buttons this template has on a page. The item lists
        // checked below therefore also show that the two places without an item are not asked
        // about.
        ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 4, "Trip", 1));
        BITMAPINFOHEADER* image = nullptr;
        ASSERT_TRUE(mgr.SetMenuPage(0, 0, 0, 0));
        ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1));
        EXPECT_EQ(cb.typesAsked(), c.asked);
        // Each of the four scene buttons asked once per type, with its item.
        for (int type : c.asked) {
            // Gathered in the order of the requests and with repeats kept, so the comparison fails
            // on a missing item, a second request for one, or a changed order.
            std::vector<unsigned long> items;
            for (const RecordingCallback::Request& r : cb.requests)
                if (r.type == type) items.push_back(r.index);
            EXPECT_EQ(items, (std::vector<unsigned long>{0, 1, 2, 3})) << "type " << type;
        }
        // A colour answered changes the labels; zero answers leave the template's look.
        menudraw::Picture withTexts = menudraw::FromDib(image);
        // The manager was given the address of this recorder, so a change made here takes effect
        // on the next drawing without another SetCallback.
        cb.colour = RGB(255, 0, 0);
        cb.colourType = c.colourType;
        ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1));
        EXPECT_NE(menudraw::FromDib(image).pixels, withTexts.pixels);
    }
}

// Manager a has a callback that declines everything and manager b has none. Equal pixels show that
// a zero answer takes the same path as having no callback.
TEST(MenuManager, ZeroAnswersDrawTheTemplatesDefaults) {
    // A callback that answers nothing and no callback at all draw the same page.
    CMenuMgr a(MENUMGR_CALLBACKS_SIX), b(MENUMGR_CALLBACKS_SIX);
    RecordingCallback cb;
    cb.thumbnails = false;
    cb.texts = false;
    a.SetCallback(&RecordingCallback::Callback, &cb);
    for (CMenuMgr* m : {&a, &b}) ASSERT_TRUE(m->SetTemplate(0, Shipped("Sunrise.qfo").c_str(), MENU_KIND_DVD_PAL, 3, "", 1));
    BITMAPINFOHEADER *ia = nullptr, *ib = nullptr;
    ASSERT_TRUE(a.GetMenuImage(0, &ia, 1));
    menudraw::Picture pa = menudraw::FromDib(ia);
    ASSERT_TRUE(b.GetMenuImage(0, &ib, 1));
    EXPECT_EQ(pa.pixels, menudraw::FromDib(ib).pixels);
    // Without this the comparison could pass for the wrong reason: a manager that ignored its
    // callback would draw equal pages too.
    EXPECT_FALSE(cb.requests.empty());
}

TEST(MenuManager, AThumbnailIsTurnedByTheAnswersHighWord) {
    // The thumbnail: left half white, right half black.  Turned a quarter
    // counter-clockwise its left edge comes to the bottom: black above, white below.
    menudraw::Picture halves(160, 120, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 80; ++x) halves.at(x, y) = 0xFFFFFF;
    struct Case {
        int degrees;
        // Only one pair counts in each row. The quarter turns (90, 270) are probed at top and
        // bottom, the others at left and right; the zeros in the unused pair are fillers that
        // nothing reads.
        uint32_t top, bottom, left, right;
    } cases[] = {{0, 0, 0, 0xFFFFFF, 0}, {90, 0, 0xFFFFFF, 0, 0}, {180, 0, 0, 0, 0xFFFFFF}, {270, 0xFFFFFF, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        CMenuMgr mgr(MENUMGR_CALLBACKS_SIX);
        RecordingCallback cb;
        cb.thumbnail = halves;
        // The angle goes into the upper 16 bits and the low word stays 2 in every case. For 90
        // degrees the answer is 0x5A0002, for 0 degrees plain 2.
        cb.thumbnailAnswer = (c.degrees << 16) | 2;
        cb.textType = 2;
        mgr.SetCallback(&RecordingCallback::Callback, &cb);
        ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_PAL, 1, "", 1));
        BITMAPINFOHEADER* image = nullptr;
        ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1));
        RECT f = MidnightFirstFace();
        // The probes sit halfway between the centre and the edges, clear of both the border and
        // the line where white meets black. With the face at 67,127 to 229,256 the centre is
        // 148,191 and the steps are 40 and 32, so left and right are read at x 108 and 188, top
        // and bottom at y 159 and 223.
        int cx = (f.left + f.right) / 2, cy = (f.top + f.bottom) / 2, dx = (f.right - f.left) / 4,
            dy = (f.bottom - f.top) / 4;
        // A limit of 40 leaves room for scaling and shading by the template, yet black and white,
        // 255 apart, cannot be taken for each other.
        auto expect = [&](int x, int y, uint32_t want, const char* where) {
            EXPECT_LT(Distance(PixelAt(image, x, y), want), 40) << where;
        };
        // The picture covers the face; where a half is white it shows white.
        if (c.degrees == 90 || c.degrees == 270) {
            expect(cx, cy - dy, c.top, "top");
            expect(cx, cy + dy, c.bottom, "bottom");
        } else {
            expect(cx - dx, cy, c.left, "left");
            expect(cx + dx, cy, c.right, "right");
        }
    }
}

TEST(MenuManager, AVideoBackgroundShowsItsFirstFrame) {
    std::string video = Sources("redfirst.mpg");
    if (video.empty()) GTEST_SKIP() << "MENURENDER_SOURCES is not set";
    CMenuMgr mgr;
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_PAL, 2, "", 1));
    ASSERT_TRUE(mgr.SetBGImage(0, 0, video.c_str()));
    CString path;
    // Starts at the opposite of the expected answer, so a call that succeeded without writing the
    // flag would be noticed.
    int isVideo = 0;
    ASSERT_TRUE(mgr.GetBGImage(0, 0, path, &isVideo, 1));
    EXPECT_EQ(std::string((LPCSTR)path), video);
    EXPECT_EQ(isVideo, 1);
    BITMAPINFOHEADER* image = nullptr;
    // The drawing is where a background that cannot be read is reported, so the manager's own
    // message is added to the failure.
    ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1)) << (LPCSTR)mgr.GetLastError();
    // A corner away from the buttons and panels: the first frame's red.
    EXPECT_LT(Distance(PixelAt(image, 8, 570), 0xFF0000), 24);
    // Back to the template's background: the page as a manager without the video draws it.
    ASSERT_TRUE(mgr.ResetBGImage(0, 0, &image));
    // Copied out before the image pointer is used again for the second manager's page.
    menudraw::Picture reset = menudraw::FromDib(image);
    CMenuMgr plain;
    ASSERT_TRUE(plain.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_PAL, 2, "", 1));
    ASSERT_TRUE(plain.GetMenuImage(0, &image, 1));
    EXPECT_EQ(reset.pixels, menudraw::FromDib(image).pixels);
}

TEST(MenuManager, APictureBackgroundCoversThePage) {
    testkit::TempDir dir;
    const std::string picture = dir.file("green.png");
    // The picture is much smaller than the 352x240 page, so it has to be enlarged to reach the far
    // corner. The two probes below lie two pixels in from opposite corners: 2,2 and 349,237.
    ASSERT_TRUE(testkit::writePng(picture, 64, 48, testkit::solidPixels(64, 48, 0xFF00C000)));
    CMenuMgr mgr;
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_VCD_NTSC, 2, "", 1));
    ASSERT_TRUE(mgr.SetBGImage(0, 0, picture.c_str()));
    CString path;
    int isVideo = 1;
    // Set through the manager but read through the renderer, which shows that both work on the
    // same background setting. The flag starts at 1 so that the 0 must have been written.
    ASSERT_TRUE(mgr.GetMenuRenderPtr(0)->fnGetBGImage(0, path, &isVideo, 1));
    EXPECT_EQ(isVideo, 0);
    BITMAPINFOHEADER* image = nullptr;
    ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1)) << (LPCSTR)mgr.GetLastError();
    EXPECT_LT(Distance(PixelAt(image, 2, 2), 0x00C000), 8);
    EXPECT_LT(Distance(PixelAt(image, 349, 237), 0x00C000), 8);
}

TEST(MenuManager, ABackgroundThatCannotBeDecodedFailsNamingTheFile) {
    std::string bad = Sources("notavideo.mpg");
    if (bad.empty()) GTEST_SKIP() << "MENURENDER_SOURCES is not set";
    CMenuMgr mgr;
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 2, "", 1));
    // Naming a file that cannot be decoded is accepted here; the failure comes only when the page
    // is drawn. Callers have to check GetMenuImage and not rely on this result.
    ASSERT_TRUE(mgr.SetBGImage(0, 0, bad.c_str()));
    // A non-null start value, never dereferenced, proves that a failed drawing sets the pointer to
    // null and does not just leave it alone.
    BITMAPINFOHEADER* image = reinterpret_cast<BITMAPINFOHEADER*>(1);
    EXPECT_FALSE(mgr.GetMenuImage(0, &image, 1));
    EXPECT_EQ(image, nullptr);
    std::string why = (LPCSTR)mgr.GetLastError();
    EXPECT_NE(why.find(bad), std::string::npos) << why;
}

// Follows one page through three frames. Each turn first draws the page, which asks for new
// thumbnails, and then hands in a background, which gives back the finished picture.
TEST(MenuManager, AMotionPageIsDrawnOverEachFrameHandedIn) {
    CMenuMgr mgr(MENUMGR_CALLBACKS_EIGHT);
    RecordingCallback cb;
    cb.textType = 3;
    mgr.SetCallback(&RecordingCallback::Callback, &cb);
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Filmstrip.qfo").c_str(), MENU_KIND_DVD_NTSC, 3, "Moving", 1));
    EXPECT_TRUE(mgr.IsMotionTemplate(0));
    EXPECT_EQ(mgr.GetMotionLength(0), 15u);
    CMenuRender* r = mgr.GetMenuRenderPtr(0);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(mgr.SetMenuPage(0, 0, 0, 0));
    // Three clearly different colours, used for both the thumbnail and the background of a frame,
    // so that a picture left over from the frame before would be noticed.
    const uint32_t colours[] = {0x20C040, 0xC02040, 0x2040C0};
    menudraw::Picture last;
    for (int frame = 0; frame < 3; ++frame) {
        // As the motion frames come: the page with this frame's thumbnails,
        // then this frame's background under it.
        cb.thumbnail = menutest::RampPicture(160, 120, colours[frame]);
        BITMAPINFOHEADER* image = nullptr;
        ASSERT_TRUE(mgr.GetMenuImage(0, &image, 1));
        std::vector<uint8_t> frameDib = menudraw::ToDib24(menudraw::Picture(720, 480, colours[frame]));
        // The frame is handed in as a pointer to a local buffer that lives until the end of this
        // turn. The image that comes back is the composed page, replacing the pointer from the
        // drawing above.
        ASSERT_TRUE(r->fnSetBackgroundImageBuffer(0, reinterpret_cast<BITMAPINFOHEADER*>(frameDib.data()), &image));
        ASSERT_NE(image, nullptr);
        EXPECT_LT(Distance(PixelAt(image, 4, 470), colours[frame]), 8) << "frame " << frame;
        menudraw::Picture now = menudraw::FromDib(image);
        // Says little for frame 0, where last is still a default Picture. From frame 1 on it shows
        // that the page really changed.
        EXPECT_NE(now.pixels, last.pixels);
        last = now;
        // One frame is enough to look at, so only the first is written out.
        if (frame == 0) {
            char name[300];
            snprintf(name, sizeof name, "%s\\Filmstrip-motion-frame0.png", menutest::PagesFolder().c_str());
            menutest::WritePng(name, image);
        }
    }
    // The thumbnails keep moving: the callback was asked again for every frame.
    int thumbnails = 0;
    // Each comparison adds 0 or 1. Three items over three frames give 9, which also means that
    // selecting the page and handing in a background ask for no extra thumbnails.
    for (const RecordingCallback::Request& q : cb.requests) thumbnails += q.type == 1;
    EXPECT_EQ(thumbnails, 3 * 3);
}

TEST(MenuManager, ItemsGoOverPagesWithTheirPageButtons) {
    CMenuMgr mgr;
    // Makes room for menus 0 to 2. Menu 1 is left without a template on purpose, to check that it
    // counts as having no pages.
    mgr.SetTemplateNumber(3);
    // At six scene buttons a page, 14 items make pages of 6, 6 and 2, hence the three pages
    // expected below.
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 14, "", 1));
    ASSERT_TRUE(mgr.SetTemplate(2, Shipped("Midnight Chapters.qfo").c_str(), MENU_KIND_DVD_NTSC, 5, "", 1));
    EXPECT_EQ(mgr.GetSceneBtnNumber(0), 6);
    EXPECT_EQ(mgr.GetBtnNumberPerPage(0), 6);
    EXPECT_EQ(mgr.GetMenuNumber(0), 3);
    EXPECT_EQ(mgr.GetMenuNumber(2), 1);
    EXPECT_EQ(mgr.GetMenuNumber(1), 0);  // no template
    // The back value is passed as the last argument of fnSetMenuPage. It brings a button of type 4
    // only in the row for page 0 of menu 2; pages 1 and 2 of menu 0 also pass 1 but show type 2,
    // the way to the previous page, instead.
    struct Case {
        int menu, page, back;
        std::vector<int> types;
        std::vector<int> items;
    } cases[] = {
        {0, 0, 0, {1, 1, 1, 1, 1, 1, 3}, {0, 1, 2, 3, 4, 5, -1}},
        {0, 1, 1, {1, 1, 1, 1, 1, 1, 2, 3}, {6, 7, 8, 9, 10, 11, -1, -1}},
        {0, 2, 1, {1, 1, 2}, {12, 13, -1}},
        {2, 0, 1, {1, 1, 1, 1, 1, 4}, {0, 1, 2, 3, 4, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.page));
        CMenuRender* r = mgr.GetMenuRenderPtr(c.menu);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->fnSetMenuPage(c.page, 1, c.back));
        // Buttons are listed scenes first, then the page buttons, which have item -1. Item numbers
        // run on over the pages: button 0 of page 1 is item 6, and button 1 of page 2 is item 13.
        std::vector<int> types, items;
        for (int b = 0; b < r->fnGetBtnNumber(); ++b) {
            types.push_back(r->fnQueryBtnType(b, nullptr));
            items.push_back(r->fnGetBtnItem(b));
        }
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(items, c.items);
    }
    // Pages count from 0, so with three pages the number 3 is the first one refused.
    EXPECT_FALSE(mgr.GetMenuRenderPtr(0)->fnSetMenuPage(3, 1, 1));
}

TEST(MenuManager, NeighboursOfAFullPage) {
    // Midnight: scenes 0 1 2 over 3 4 5, then previous and next below.
    CMenuMgr mgr;
    // With 18 items there are three full pages. The middle one is used because only there do both
    // page buttons appear beside six scenes, making eight buttons.
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 18, "", 1));
    CMenuRender* r = mgr.GetMenuRenderPtr(0);
    ASSERT_TRUE(r->fnSetMenuPage(1, 1, 1));
    // up, down, left, right for each button.
    const int expected[][4] = {{-1, 3, -1, 1}, {-1, 4, 0, 2},  {-1, 5, 1, -1}, {0, 6, -1, 4},
                               {1, 6, 3, 5},   {2, 7, 4, -1},  {3, -1, -1, 7}, {5, -1, 6, -1}};
    // Has to hold before the loop, which runs over the eight rows of the table.
    ASSERT_EQ(r->fnGetBtnNumber(), 8);
    // The moves need not be reversible. Buttons 3 and 4 both go down to 6, but 6 goes up to 3
    // only; likewise 5 goes down to 7 and back. A value of -1 means there is no button that way.
    for (int b = 0; b < 8; ++b) {
        SCOPED_TRACE(b);
        EXPECT_EQ(r->fnGetUpperBtn(b), expected[b][0]);
        EXPECT_EQ(r->fnGetLowerBtn(b), expected[b][1]);
        EXPECT_EQ(r->fnGetLeftBtn(b), expected[b][2]);
        EXPECT_EQ(r->fnGetRightBtn(b), expected[b][3]);
    }
    // An index past the last button gives the same -1 as a missing neighbour, while the range
    // query reports it by returning false.
    EXPECT_EQ(r->fnGetUpperBtn(8), -1);
    RECT rc;
    EXPECT_FALSE(r->fnGetBtnRange(8, &rc));
}

TEST(MenuManager, HighlightColoursOfTheThreeTypes) {
    CMenuMgr mgr;
    ASSERT_TRUE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), MENU_KIND_DVD_NTSC, 1, "", 1));
    CMenuRender* r = mgr.GetMenuRenderPtr(0);
    // Left unset here, so each successful call is asserted before the values are read.
    MENU_HLCOLOR sel, act;
    ASSERT_TRUE(r->fnGetHLColor(1, &sel, &act));
    EXPECT_EQ(sel.color, RGB(0xFF, 0xB7, 0x65));
    EXPECT_EQ(sel.contrast, 15u);
    EXPECT_EQ(act.color, RGB(0xFF, 0xFF, 0xFF));
    ASSERT_TRUE(r->fnGetHLColor(3, &sel, &act));
    EXPECT_EQ(sel.contrast, 5u);
    EXPECT_EQ(act.contrast, 8u);
    // The valid types are 1 to 3; the numbers just outside on both sides are refused.
    EXPECT_FALSE(r->fnGetHLColor(0, &sel, &act));
    EXPECT_FALSE(r->fnGetHLColor(4, &sel, &act));
}

TEST(MenuManager, TitleTextsTemplatesAndTheirMusic) {
    CMenuMgr mgr;
    mgr.SetTemplateNumber(2);
    EXPECT_FALSE(mgr.IsTemplateInitialized(0));
    // The defaults can be asked for before any template has been loaded, and asking does not load
    // one: menu 0 and menu 1 have different ones.
    CString main = mgr.GetDefaultTemplate(0), chapters = mgr.GetDefaultTemplate(1);
    EXPECT_EQ(std::string((LPCSTR)main), Shipped("Midnight.qfo"));
    EXPECT_EQ(std::string((LPCSTR)chapters), Shipped("Midnight Chapters.qfo"));
    // A folder stands for its first template.
    ASSERT_TRUE(mgr.SetTemplate(0, menutest::TemplatesFolder().c_str(), MENU_KIND_SVCD_PAL, 2, "Summer", 1));
    EXPECT_TRUE(mgr.IsTemplateInitialized(0));
    // In byte order a space comes before a dot, so the Chapters file precedes \"Filmstrip.qfo\". A
    // new shipped template whose name sorts earlier would change this expectation.
    EXPECT_EQ(std::string((LPCSTR)mgr.GetTemplate(0)), Shipped("Filmstrip Chapters.qfo"));
    // Loading again replaces the template in the same menu. Everything checked from here on
    // belongs to Midnight.
    ASSERT_TRUE(mgr.SetTemplate(0, main, MENU_KIND_SVCD_PAL, 2, "Summer", 1));
    EXPECT_EQ(mgr.GetMenuKind(0), MENU_KIND_SVCD_PAL);
    EXPECT_EQ(mgr.GetMenuRenderPtr(0)->fnGetPageSize().cx, 480);
    EXPECT_EQ(mgr.GetMenuRenderPtr(0)->fnGetPageSize().cy, 576);
    CString text;
    int length = 0;
    MENU_TEXTSTYLE style = {};
    ASSERT_TRUE(mgr.GetTitleText(0, text, &length, &style));
    EXPECT_EQ(std::string((LPCSTR)text), "Summer");
    EXPECT_EQ(style.dwSize, 38u);
    EXPECT_EQ(style.dwStyle, (DWORD)MENU_TEXT_BOLD);
    // The third argument limits the stored text: of the long title the first 10 characters remain,
    // \"A much lon\", and the length read back is 10. The next call also shows that a null style
    // is accepted when it is not wanted.
    ASSERT_TRUE(mgr.SetTitleText(0, "A much longer title than allowed", 10, &style));
    ASSERT_TRUE(mgr.GetTitleText(0, text, &length, nullptr));
    EXPECT_EQ(std::string((LPCSTR)text), "A much lon");
    EXPECT_EQ(length, 10);
    // Music and background files as full paths beside the template.
    CString music, image;
    ASSERT_TRUE(mgr.GetBGMusic(0, 0, music, 1));
    EXPECT_EQ(std::string((LPCSTR)music), Shipped("Midnight.mp3"));
    // The string comparison alone would pass for a file that is missing from the folder, so its
    // existence is checked as well.
    EXPECT_EQ(GetFileAttributesA(music) != INVALID_FILE_ATTRIBUTES, true);
    // This template names no background picture, and that is answered with false, not with an
    // empty path and success.
    EXPECT_FALSE(mgr.GetBGImage(0, 0, image, 1));
    // A path set by the caller may lie anywhere and comes back unchanged, unlike a name inside a
    // template, which has to stay beside it.
    ASSERT_TRUE(mgr.SetBGMusic(0, 1, "C:\\music\\own.mp3"));
    ASSERT_TRUE(mgr.GetMenuRenderPtr(0)->fnGetBGMusic(1, music, 1));
    EXPECT_EQ(std::string((LPCSTR)music), "C:\\music\\own.mp3");
    // The labels' style as the template gives it.
    EXPECT_EQ(mgr.GetSceneTextColor(0, 0), RGB(0xE8, 0xEE, 0xF5));
    CString face;
    // The style starts at 9, so the expected 0 cannot be a value the call forgot to write.
    DWORD fontStyle = 9, size = 0;
    ASSERT_TRUE(mgr.GetSceneTextFontInfo(0, 0, face, fontStyle, size));
    EXPECT_EQ(std::string((LPCSTR)face), "DejaVu Sans");
    EXPECT_EQ(fontStyle, 0u);
    EXPECT_EQ(size, 17u);
    EXPECT_EQ(mgr.GetSceneTextAlign(0, 0), 1u);
}

// Each case damages a valid template in one place, so the refusal can be put down to that change
// alone.
TEST(MenuManager, TemplatesThatAreNotRightAreRefusedWithTheReason) {
    testkit::TempDir dir;
    const std::string good = testkit::readFile(Shipped("Midnight.qfo"));
    ASSERT_FALSE(good.empty());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        size_t at = s.find(from);
        // Only the first occurrence is changed. If the shipped template no longer has the searched
        // text, the good text comes back as it is, loads, and the case fails, which points to a
        // table that needs updating.
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        const char* name;
        std::string text;
        // A fragment of the message, not all of it, so the wording around it may change.
        const char* reason;
    } cases[] = {
        {"header", replaced("QFO 1", "QFO 2"), "QFO 1"},
        {"key", replaced("menu = main", "menu = main\nsparkle = 3"), "unknown key"},
        {"colour", replaced("#070d24", "#07xd24"), "colour"},
        {"range", replaced("size = 38", "size = 900"), "outside"},
        {"escape", replaced("music = Midnight.mp3", "music = ..\\..\\secret.mp3"), "beside the template"},
        {"drive", replaced("music = Midnight.mp3", "music = C:\\secret.mp3"), "beside the template"},
        {"neighbour", replaced("[button 1]\nkind = scene", "[button 1]\nkind = scene\nup = 30"), "does not exist"},
        {"twice", good + "\n[button 3]\nkind = scene\nrect = 1 1 20 20\n", "comes twice"},
        {"empty place", replaced("rect = 60 106 204 214", "rect = 60 106 60 214"), "empty"},
        {"large", good + std::string(70000, '#'), "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, so the path looked for in the message below is
        // different for each case.
        std::string path = dir.writeFile(std::string(c.name) + ".qfo", c.text);
        CMenuMgr mgr;
        EXPECT_FALSE(mgr.SetTemplate(0, path.c_str(), MENU_KIND_DVD_NTSC, 3, "", 1));
        std::string why = (LPCSTR)mgr.GetLastError();
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_NE(why.find(path), std::string::npos) << why;
        // A refused template must leave the menu as it was before, here without any template.
        EXPECT_FALSE(mgr.IsTemplateInitialized(0));
    }
    // These refusals come from the arguments and not from the text: a kind of 7, menu 5 with no
    // call that made room for it, and a path where there is no file.
    CMenuMgr mgr;
    EXPECT_FALSE(mgr.SetTemplate(0, Shipped("Midnight.qfo").c_str(), 7, 3, "", 1));
    EXPECT_FALSE(mgr.SetTemplate(5, Shipped("Midnight.qfo").c_str(), 1, 3, "", 1));
    EXPECT_FALSE(mgr.SetTemplate(0, dir.file("missing.qfo").c_str(), 1, 3, "", 0));
}
