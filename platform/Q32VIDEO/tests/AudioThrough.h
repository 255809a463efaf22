#pragma once
// A file read the way a caller reads it: its information, then its samples
// through the reader in steps of a few thousand frames.

#include <windows.h>

#include <string>

#include "Q32VIDEO.h"

struct AudioThrough {
    int info = 0;             // uVideoGetFileInfo's answer
    MEDIA_FILE_INFO record;   // what it filled in
    bool began = false;       // the reader opened
    DWORD framesRead = 0;     // frames delivered before the end or a failure
    bool failed = false;      // a read failed
};

// Reads up to maxFrames frames of the file.
AudioThrough readThrough(const std::string& path, DWORD maxFrames);
