/*
 * Keeps one menu from its recorded template path to finished page and highlight bitmaps, and
 * passes the manager's requests on to the caller's callback. The template is read on first need by
 * ready(), which must succeed before layOut() or ask(), as both use tpl unchecked. layOut() sizes
 * the list of answers, ask() fills it, and draw() paints with whatever it holds, so new answers
 * show only after another drawing.
 */
#include "MenuState.h"

#include <algorithm>

#include "PictureFiles.h"

using menurender::ButtonContent;
using menurender::QfoStyle;

namespace {

// The reverse of the renderer's ToColorRef: 0x000080FF becomes 0xFF8000.
uint32_t FromColorRef(COLORREF c) { return (uint32_t)GetRValue(c) << 16 | (uint32_t)GetGValue(c) << 8 | GetBValue(c); }

}  // namespace

SIZE MenuState::pageSize() const {
    switch (kind) {
    case MENU_KIND_DVD_PAL: return {720, 576};
    case MENU_KIND_VCD_NTSC: return {352, 240};
    case MENU_KIND_VCD_PAL: return {352, 288};
    case MENU_KIND_SVCD_NTSC: return {480, 480};
    case MENU_KIND_SVCD_PAL: return {480, 576};
    // DVD NTSC and any kind not listed above.
    default: return {720, 480};
    }
}

int MenuState::pages() const {
    if (!tpl) return 0;
    int per = tpl->sceneButtons();
    // The same rounding as in LayOut, so a next button never leads to a page that fnSetMenuPage
    // refuses: 7 items at 6 a page make 2.
    return std::max(1, (items + per - 1) / per);
}

bool MenuState::ready() {
    if (tpl) return true;
    if (templatePath.empty()) return fail("menu " + std::to_string(menu) + " has no template");
    // Read into a local and moved to tpl only on success, so after a failure the next call tries
    // again.
    std::unique_ptr<menurender::QfoTemplate> t(new menurender::QfoTemplate());
    std::string why;
    if (!menurender::LoadQfo(templatePath, t.get(), &why)) return fail(why);
    tpl = std::move(t);
    return true;
}

std::string MenuState::backgroundFile(int p) const {
    auto it = pageImage.find(p);
    // An entry of the page's own wins even when it is empty; the template is not consulted then.
    if (it != pageImage.end()) return it->second;
    if (!tpl) return "";
    menurender::QfoBackground b = tpl->backgroundOf(p);
    // A template page that names both a video and a picture uses the video.
    return !b.video.empty() ? b.video : b.image;
}

std::string MenuState::musicFile(int p) const {
    auto it = pageMusic.find(p);
    if (it != pageMusic.end()) return it->second;
    return tpl ? tpl->backgroundOf(p).music : "";
}

void MenuState::layOut() {
    SIZE s = pageSize();
    // Menu 0 lists titles; those above it are chapter menus and may have a button to the main
    // menu.
    buttons = menurender::LayOut(*tpl, s.cx, s.cy, page, items, back, menu > 0);
    // Old answers belonged to other buttons, so blank ones take their place until ask() runs.
    contents.assign(buttons.size(), ButtonContent());
    drawn = false;
}

void MenuState::ask() {
    SIZE s = pageSize();
    for (size_t i = 0; i < buttons.size(); ++i) {
        ButtonContent& c = contents[i];
        c = ButtonContent();
        // Page buttons keep this plain entry, so that contents and buttons share their indices.
        c.style = menurender::StyleAt(tpl->label, s.cx, s.cy);
        if (buttons[i].type != MENU_BTN_SCENE) continue;
        const unsigned long item = (unsigned long)buttons[i].item;
        BITMAPINFOHEADER* dib = nullptr;
        int answer = mgr->call(CMenuMgr::Impl::Thumbnail, item, &dib);
        if (answer && dib) {
            c.thumbnail = menudraw::FromDib(dib);
            // The answer's high word is the turn and its low word the kind of source: 0x00010001
            // passes 1 as the turn and is treated as a video frame.
            c.thumbnail = menudraw::TurnCounterClockwise(c.thumbnail, HIWORD((DWORD)answer));
            // A video frame is shown at 4:3 whatever its pixels; a picture as it is.
            c.thumbnailAspect = LOWORD((DWORD)answer) == 1 ? 4.0 / 3 : 0;
        }
        CString text;
        if (mgr->call(CMenuMgr::Impl::Text, item, &text) && !text.IsEmpty()) c.text = (LPCSTR)text;
        // Items count from 0 and labels from 1: item 2 of a chapter menu reads "Chapter 3".
        if (c.text.empty()) c.text = (menu > 0 ? "Chapter " : "Title ") + std::to_string(item + 1);
        // Attributes: a non-zero answer replaces the template's value.
        QfoStyle q = tpl->label;
        DWORD value = 0;
        if (mgr->call(CMenuMgr::Impl::Colour, item, &value)) q.colour = FromColorRef(value);
        CString face;
        // The caller's face goes in front and the template's faces stay behind it in the list.
        if (mgr->call(CMenuMgr::Impl::Font, item, &face) && !face.IsEmpty()) q.faces = std::string((LPCSTR)face) + ", " + q.faces;
        // Reset before each request, so a callback that answers without writing cannot pass on the
        // previous value.
        value = 0;
        if (mgr->call(CMenuMgr::Impl::Style, item, &value)) {
            q.bold = (value & MENU_TEXT_BOLD) != 0;
            q.italic = (value & MENU_TEXT_ITALIC) != 0;
            q.underline = (value & MENU_TEXT_UNDERLINE) != 0;
        }
        value = 0;
        // Zero keeps the template's size; 200 is cut to 160.
        if (mgr->call(CMenuMgr::Impl::Size, item, &value) && value) q.size = std::clamp<int>((int)value, 6, 160);
        value = 0;
        if (mgr->call(CMenuMgr::Impl::Align, item, &value) && value <= 2) q.align = (int)value;
        // The overrides are in design units, so scaling waits until all of them are in.
        c.style = menurender::StyleAt(q, s.cx, s.cy);
    }
}

bool MenuState::draw() {
    if (!ready()) return false;
    if (buttons.empty() && !drawn) layOut();
    SIZE s = pageSize();
    menurender::PageInput in;
    in.tpl = tpl.get();
    in.width = s.cx;
    in.height = s.cy;
    in.page = page;
    in.chapterMenu = menu > 0;
    in.buttons = &buttons;
    in.contents = &contents;
    in.title = title;
    in.titleStyle = titleStyleSet ? &titleStyle : nullptr;
    // Video CD and SVCD pages are chosen by number: their numbers always show.
    in.sceneNumbers = showNumbers || kind >= MENU_KIND_VCD_NTSC;
    // A picture handed in goes before any file and is taken as 4:3 whatever its pixel size.
    if (!bgBuffer.empty()) {
        in.background = &bgBuffer;
        in.backgroundAspect = 4.0 / 3;
    } else {
        std::string file = backgroundFile(page);
        if (!file.empty()) {
            // Only the last file is kept, and it is known by its path: drawing the same path again
            // does not read it again.
            if (file != bgFile) {
                menudraw::Picture p;
                // Stays 0 for a still picture, which means square pixels; only ReadFirstFrame sets
                // it.
                double aspect = 0;
                std::string why;
                bool ok = menurender::IsVideoFile(file) ? menurender::ReadFirstFrame(file, &p, &aspect, &why)
                                                        : menurender::LoadPicture(file, &p, &why);
                // Leaves before anything is replaced: the earlier bitmaps and the cached
                // background remain.
                if (!ok) return fail(why);
                bgFile = file;
                bgFilePicture = std::move(p);
                bgFileAspect = aspect;
            }
            in.background = &bgFilePicture;
            in.backgroundAspect = bgFileAspect;
        }
    }
    menudraw::Picture picture;
    std::vector<uint8_t> values;
    menurender::DrawPage(in, texts, &picture, &values);
    pageDib = menudraw::ToDib24(picture);
    // The highlight map's values 0 to 3 index this palette: black for nothing, then the three
    // selected colours.
    std::vector<uint32_t> palette = {0, tpl->highlight[0].selected, tpl->highlight[1].selected,
                                     tpl->highlight[2].selected};
    highlightDib = menudraw::ToDib8(values, s.cx, s.cy, palette);
    drawn = true;
    error.clear();
    return true;
}

MenuState* CMenuMgr::Impl::at(int menu) {
    if (menu < 0 || menu >= (int)menus.size()) {
        error = "there is no menu " + std::to_string(menu);
        return nullptr;
    }
    return menus[(size_t)menu].get();
}

MenuState* CMenuMgr::Impl::loaded(int menu) {
    MenuState* m = at(menu);
    if (m && !m->ready()) {
        // Copied up, because the manager reports its own error text, not the menu's.
        error = m->error;
        return nullptr;
    }
    return m;
}

int CMenuMgr::Impl::typeOf(Request r) const {
    // Both tables follow the order of Request and must change with it. The six-type numbering has
    // no Align, hence 0; the other one skips 2, so Text is 3.
    static const int six[] = {1, 2, 3, 4, 5, 6, 0};
    static const int eight[] = {1, 3, 4, 5, 6, 7, 8};
    return numbering == MENUMGR_CALLBACKS_SIX ? six[r] : eight[r];
}

int CMenuMgr::Impl::call(Request r, unsigned long index, void* out) const {
    int type = typeOf(r);
    // 0 reads as no answer, and ask() then keeps the template's value.
    if (!callback || !type) return 0;
    return callback(type, index, (unsigned long)(uintptr_t)out, context);
}
