#include <gtest/gtest.h>

#include <windows.h>

#include "Q32VIDEO.h"

namespace {

// Programs and host libraries find the library's calls by these names.
TEST(Exports, EveryCallIsExportedByName) {
    uVideoIsStarted();  // the first call loads the library
    const HMODULE library = GetModuleHandleA("Q32VIDEO.dll");
    ASSERT_TRUE(library != nullptr);
    const char* names[] = {
#define Q32_CALL(type, name, params, args, failed) #name,
#define Q32_VOID(name, params, args) #name,
#include "../loader/Q32VIDEOCalls.h"
    };
    for (const char* name : names) EXPECT_TRUE(GetProcAddress(library, name) != nullptr) << name;
}

}  // namespace
