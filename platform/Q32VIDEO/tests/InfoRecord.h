#pragma once
// A file information record for one path, freed when it goes out of scope.

#include <windows.h>
#include <string.h>

#include <string>

#include "Q32VIDEO.h"

struct Info : MEDIA_FILE_INFO {
    explicit Info(const std::string& path) {
        memset(static_cast<MEDIA_FILE_INFO*>(this), 0, sizeof(MEDIA_FILE_INFO));
        cbSize = sizeof(MEDIA_FILE_INFO);
        lstrcpynA(szPath, path.c_str(), MAX_PATH);
    }
    ~Info() { uVideoFreeFileInfo(this); }
};
