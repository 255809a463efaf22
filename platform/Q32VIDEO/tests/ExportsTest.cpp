#include <gtest/gtest.h>

#include <windows.h>

#include "Q32VIDEO.h"

namespace {

// Programs and host libraries find the library's calls by these names.
TEST(Exports, EveryCallIsExportedByName) {
    uVideoIsStarted();  // the program links the library, so it is loaded
    const HMODULE library = GetModuleHandleA("Q32VIDEO.dll");
    ASSERT_TRUE(library != nullptr);
    const char* names[] = {
        "uVideoInit2",          "uVideoExit",           "uVideoIsStarted",    "uVideoChangeTempDir",
        "uVideoGetTempDir",     "uVideoGetFileInfo",    "uVideoFreeFileInfo", "uVideoGetFormatIndex",
        "uVideoGetFileTags",    "uVideoReadAudioBegin", "uVideoReadAudio",    "uVideoReadAudioEnd",
        "uVideoPlayBegin",      "uVideoPlayAction",     "uVideoPlayEnd",      "uVideoShowFileInfo",
    };
    for (const char* name : names) EXPECT_TRUE(GetProcAddress(library, name) != nullptr) << name;
}

}  // namespace
