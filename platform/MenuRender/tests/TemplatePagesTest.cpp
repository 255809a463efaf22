// Every shipped template at every page size: the pages and highlights are
// drawn (and left as .png files to look at), each button's highlight fills
// out exactly its rectangle, buttons stay on the page and apart, and the
// arrow keys reach every button.

#include <gtest/gtest.h>

#include <MenuRender.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "MenuFixtures.h"

using menutest::RecordingCallback;

namespace {

// Ties a menu kind to the page size the renderer has to produce for it.
struct Size {
    int kind, width, height;
};
const Size kSizes[] = {{MENU_KIND_DVD_NTSC, 720, 480},  {MENU_KIND_DVD_PAL, 720, 576},
                       {MENU_KIND_VCD_NTSC, 352, 240},  {MENU_KIND_VCD_PAL, 352, 288},
                       {MENU_KIND_SVCD_NTSC, 480, 480}, {MENU_KIND_SVCD_PAL, 480, 576}};

// Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept.
// Without a dot the second cut keeps everything as well. \"C:\\t\\Midnight.qfo\" becomes
// \"Midnight\".
std::string BaseName(const std::string& path) {
    std::string n = path.substr(path.find_last_of("\\/") + 1);
    return n.substr(0, n.find_last_of('.'));
}

// The highlight values of a packed 8-bit DIB, top row first.
std::vector<uint8_t> Values(const BITMAPINFOHEADER* h) {
    const int w = h->biWidth, rows = std::abs(h->biHeight);
    // DIB rows are padded to a multiple of four bytes: a width of 353 would take 356. The result
    // has no padding, so pixel x,y is found at y * w + x.
    const size_t stride = ((size_t)w + 3) & ~(size_t)3;
    // The pixels follow the header and the palette of four bytes an entry. This relies on
    // biClrUsed holding the real number of entries; with 4 colours the palette takes 16 bytes.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(h) + h->biSize + h->biClrUsed * 4;
    std::vector<uint8_t> v((size_t)w * rows);
    for (int y = 0; y < rows; ++y)
        std::copy(bits + stride * (size_t)(rows - 1 - y), bits + stride * (size_t)(rows - y), &v[(size_t)y * w]);
    return v;
}

}  // namespace

// Runs every template at six sizes over two pages. A failed ASSERT ends the whole test, so it is
// used where later steps could not go on; EXPECT lets the remaining pages be checked.
TEST(TemplatePages, EveryTemplateAtEverySizeHasHighlightsThatFillItsButtons) {
    std::vector<std::string> templates = menutest::ShippedTemplates();
    ASSERT_GE(templates.size(), 4u) << "the shipped templates are missing from " << menutest::TemplatesFolder();
    const std::string out = menutest::PagesFolder();
    for (const std::string& file : templates) {
        for (const Size& size : kSizes) {
            SCOPED_TRACE(BaseName(file) + " kind " + std::to_string(size.kind));
            CMenuMgr mgr(MENUMGR_CALLBACKS_EIGHT);
            RecordingCallback cb;
            cb.textType = 3;
            mgr.SetCallback(&RecordingCallback::Callback, &cb);
            mgr.SetTemplateNumber(2);
            // The choice goes by the file name: one that contains \"Chapter\" is loaded as menu 1,
            // others as menu 0. A chapter template named differently would be tested as a main
            // menu.
            const int menu = file.find("Chapter") != std::string::npos ? 1 : 0;
            ASSERT_TRUE(mgr.SetTemplate(menu, file.c_str(), size.kind, 8, "Holiday by the Sea", 1))
                << (LPCSTR)mgr.GetLastError();
            const int perPage = mgr.GetSceneBtnNumber(menu);
            ASSERT_GT(perPage, 0);
            // Enough items for two pages, the second partly filled.
            mgr.SetSceneCount(menu, perPage + 2);
            // With six buttons a page, for example, the count becomes 8, replacing the 8 given to
            // SetTemplate, and the pages hold 6 and 2 items.
            ASSERT_EQ(mgr.GetMenuNumber(menu), 2);
            CMenuRender* r = mgr.GetMenuRenderPtr(menu);
            ASSERT_NE(r, nullptr);
            for (int page = 0; page < 2; ++page) {
                // The back value is 0 only on the first page of menu 0; later pages and the
                // chapter menu have somewhere to go back to.
                ASSERT_TRUE(r->fnSetMenuPage(page, 1, page || menu));
                r->fnSetShowSceneNum(1, nullptr);
                BITMAPINFOHEADER* image = nullptr;
                ASSERT_TRUE(r->fnGetMenuImage(&image, 1)) << (LPCSTR)r->fnGetLastError();
                EXPECT_EQ(image->biWidth, size.width);
                // A positive height also means the rows are stored from the bottom up.
                EXPECT_EQ(image->biHeight, size.height);
                EXPECT_EQ(image->biBitCount, 24);
                char name[300];
                snprintf(name, sizeof name, "%s\\%s-%dx%d-p%d.png", out.c_str(), BaseName(file).c_str(), size.width,
                         size.height, page);
                EXPECT_TRUE(menutest::WritePng(name, image));
                BITMAPINFOHEADER* hl = nullptr;
                ASSERT_TRUE(r->fnGetHighlightImage(&hl));
                EXPECT_EQ(hl->biBitCount, 8);
                EXPECT_EQ(hl->biClrUsed, 4u);
                snprintf(name, sizeof name, "%s\\%s-%dx%d-p%d-hl.png", out.c_str(), BaseName(file).c_str(), size.width,
                         size.height, page);
                EXPECT_TRUE(menutest::WritePng(name, hl));
                std::vector<uint8_t> values = Values(hl);

                const int buttons = r->fnGetBtnNumber();
                int scenes = 0;
                std::vector<RECT> rects;
                for (int b = 0; b < buttons; ++b) {
                    RECT rc;
                    ASSERT_TRUE(r->fnGetBtnRange(b, &rc));
                    // The right and bottom edges of a RECT are exclusive, so they may equal the
                    // page size.
                    EXPECT_TRUE(rc.left >= 0 && rc.top >= 0 && rc.right <= size.width && rc.bottom <= size.height);
                    for (const RECT& other : rects) {
                        RECT both;
                        // Each button is compared with the ones before it, which covers every pair
                        // once. Rectangles that only share an edge do not intersect and are
                        // allowed.
                        EXPECT_FALSE(IntersectRect(&both, &rc, &other)) << "button " << b << " overlaps another";
                    }
                    rects.push_back(rc);
                    scenes += r->fnQueryBtnType(b, nullptr) == MENU_BTN_SCENE;
                    // The highlight marks of the button reach exactly its rectangle.
                    int l = size.width, t = size.height, rr = -1, bb = -1;
                    for (int y = rc.top; y < rc.bottom; ++y)
                        for (int x = rc.left; x < rc.right; ++x)
                            if (values[(size_t)y * size.width + x]) {
                                // Tracks the outermost marked pixels. If a button has no mark at
                                // all, the start values remain (-1 on the right and bottom, the
                                // page size on the left and top) and the comparisons below fail.
                                l = std::min(l, x), t = std::min(t, y);
                                rr = std::max(rr, x), bb = std::max(bb, y);
                            }
                    EXPECT_EQ(l, rc.left) << "button " << b;
                    EXPECT_EQ(t, rc.top) << "button " << b;
                    // The largest marked x is the last pixel inside, while the rectangle's right
                    // edge is one past it, hence the added 1.
                    EXPECT_EQ(rr + 1, rc.right) << "button " << b;
                    EXPECT_EQ(bb + 1, rc.bottom) << "button " << b;
                }
                EXPECT_EQ(scenes, page == 0 ? perPage : 2);
                // Nothing highlighted outside the buttons; at most four values.
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) {
                        uint8_t v = values[(size_t)y * size.width + x];
                        // Asserted and not merely expected, since one wrong page could otherwise
                        // report a failure for each of up to 414720 pixels.
                        ASSERT_LE(v, 3);
                        if (!v) continue;
                        POINT p = {x, y};
                        bool inside = std::any_of(rects.begin(), rects.end(), [&](const RECT& rc) { return PtInRect(&rc, p); });
                        ASSERT_TRUE(inside) << "a mark at " << x << "," << y;
                    }
                // Every button is reached from the first by the arrow keys.
                std::set<int> reached = {0};
                std::vector<int> todo = {0};
                while (!todo.empty()) {
                    int b = todo.back();
                    todo.pop_back();
                    for (int n : {r->fnGetUpperBtn(b), r->fnGetLowerBtn(b), r->fnGetLeftBtn(b), r->fnGetRightBtn(b)}) {
                        ASSERT_GE(n, -1);
                        ASSERT_LT(n, buttons);
                        // The insert succeeds only for a button not seen before, so each one is
                        // queued once and the walk ends even where the neighbours form circles.
                        // The value -1 is skipped.
                        if (n >= 0 && reached.insert(n).second) todo.push_back(n);
                    }
                }
                // Indices were checked to be below the count, so an equal size means that no
                // button was left out.
                EXPECT_EQ((int)reached.size(), buttons);
            }
        }
    }
}
