#pragma once
// The menu's video objects (VIDEO_TS.VOB): per page one cell of its own
// video object with the page's picture (a still, or coded motion frames
// looping with the page's music), the buttons' highlight sub-picture and
// navigation packs that carry the buttons.

#include <dvdvideo/DvdProject.h>

#include "Ifo.h"

namespace dvdvideo {

struct MenuPagePlan {
    const MenuPage* page = nullptr;
    const MenuInput* menu = nullptr;  // its highlight colours
    int menuNumber = 0, pageNumber = 0;  // 0 the main menu, n title n's chapter menu; page from 0
    std::vector<Command> commands;       // one per button (up to 36)
};

struct MenuSettings {
    TvFormat format;
    uint32_t motionFrames = 0;  // 0: still pages
    MotionFrames* motion = nullptr;
    std::function<bool(uint64_t)> progress;  // frames done
};

HRESULT WriteMenuVob(const std::wstring& path, const std::vector<MenuPagePlan>& pages, const MenuSettings& settings,
                     MenuLayout* layout);

}  // namespace dvdvideo
