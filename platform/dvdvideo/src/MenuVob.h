#pragma once
// The menu's video objects (VIDEO_TS.VOB): per page one still picture, the
// buttons' highlight sub-picture and a navigation pack with the buttons.

#include <dvdvideo/DvdFolder.h>

#include "Ifo.h"

namespace dvdvideo {

// titles: how many titles the buttons may start (one helper chain each).
HRESULT WriteMenuVob(const std::wstring& path, const MenuInput& menu, const TvFormat& format, int titles,
                     MenuLayout* layout);

}  // namespace dvdvideo
