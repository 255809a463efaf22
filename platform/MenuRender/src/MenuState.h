#pragma once
// What the menu manager keeps per menu, and the manager's own state.  A
// manager and its renderers are used by one thread at a time.

#include <MenuRender.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MenuPage.h"
#include "QfoTemplate.h"

struct MenuState {
    MenuState(CMenuMgr::Impl* manager, int index) : mgr(manager), menu(index), render(this) {}

    CMenuMgr::Impl* mgr;
    int menu;
    std::string templatePath;  // "" not initialised
    std::unique_ptr<menurender::QfoTemplate> tpl;
    int kind = MENU_KIND_DVD_NTSC;
    int items = 0;
    std::string title;
    int titleMax = 64;
    bool titleStyleSet = false;
    menurender::QfoStyle titleStyle;
    std::map<int, std::string> pageImage, pageMusic;  // the pages' own files
    menudraw::Picture bgBuffer;                       // a background handed in
    // The last background file read, by path.
    std::string bgFile;
    menudraw::Picture bgFilePicture;
    double bgFileAspect = 0;

    int page = 0;
    bool back = false;
    bool showNumbers = false;
    std::vector<menurender::PageButton> buttons;
    std::vector<menurender::ButtonContent> contents;  // the last answers, per button
    bool drawn = false;
    menurender::TextCache texts;
    std::vector<uint8_t> pageDib, highlightDib;
    std::string error;
    CMenuRender render;

    SIZE pageSize() const;
    int pages() const;
    // Reads the template when it was only recorded; false with error.
    bool ready();
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    void layOut();
    // Asks the callback for the buttons' thumbnails and texts.
    void ask();
    // Draws the selected page into pageDib and highlightDib.
    bool draw();
    // The background of a page: its own file, else the template's.
    std::string backgroundFile(int page) const;
    std::string musicFile(int page) const;
};

struct CMenuMgr::Impl {
    int numbering = MENUMGR_CALLBACKS_EIGHT;
    PFN_MENUMGR_CALLBACK callback = nullptr;
    void* context = nullptr;
    std::vector<std::unique_ptr<MenuState>> menus;
    std::string error;

    MenuState* at(int menu);
    // The menu with its template read; nullptr, with error, when it has none.
    MenuState* loaded(int menu);
    // The callback's type for a request, 0 when the numbering has none.
    enum Request { Thumbnail, Text, Colour, Font, Style, Size, Align };
    int typeOf(Request r) const;
    int call(Request r, unsigned long index, void* out) const;
};
