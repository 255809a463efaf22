// The in-process server path of a class, read from HKCR.  Test classes are
// written under HKCR in the suite's own Wine prefix and removed again.

#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include <kvs/TxDevMgr.h>

namespace {

const CLSID kTestClass = {0x5D0C7E11, 0x2B1A, 0x4C55, {0x8E, 0x31, 0x7A, 0x90, 0x11, 0x42, 0xC3, 0x9D}};
const char kTestKey[] = "CLSID\\{5D0C7E11-2B1A-4C55-8E31-7A901142C39D}";

class EngineDllPath : public ::testing::Test {
protected:
    void TearDown() override {
        std::string key = std::string(kTestKey) + "\\InProcServer32";
        RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kTestKey);
    }

    void Register(DWORD type, const void* data, DWORD size) {
        std::string key = std::string(kTestKey) + "\\InProcServer32";
        HKEY hkey = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                                  &hkey, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(hkey, nullptr, 0, type, (const BYTE*)data, size), ERROR_SUCCESS);
        RegCloseKey(hkey);
    }
};

TEST_F(EngineDllPath, ReadsTheDefaultValueOfInProcServer32) {
    const char value[] = "C:\\Program Files\\Engine\\engine.dll";
    Register(REG_SZ, value, sizeof(value));
    char path[260];
    memset(path, 'x', sizeof(path));
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, path), S_OK);
    EXPECT_STREQ(path, value);
}

TEST_F(EngineDllPath, NullPathMissingKeyAndNonStringValues) {
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, nullptr), S_FALSE);

    char path[260];
    memset(path, 'x', sizeof(path));
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, path), E_FAIL);
    EXPECT_EQ(memcmp(path, "\0\0\0\0", 4), 0);  // first four bytes cleared

    DWORD number = 0x41414141;
    Register(REG_DWORD, &number, sizeof(number));
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, path), E_FAIL);
}

TEST_F(EngineDllPath, StoredWithoutTerminatorOrTooLong) {
    // A string stored without its NUL still comes back terminated.
    Register(REG_SZ, "C:\\e.dll", 8);
    char path[260];
    memset(path, 'x', sizeof(path));
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, path), S_OK);
    EXPECT_STREQ(path, "C:\\e.dll");

    // A value longer than the caller's 260 bytes is refused, not copied.
    std::string longPath(400, 'a');
    Register(REG_SZ, longPath.c_str(), (DWORD)longPath.size() + 1);
    char guarded[260 + 16];
    memset(guarded, 'x', sizeof(guarded));
    EXPECT_EQ(kvsGetEngineDllPath(&kTestClass, guarded), E_FAIL);
    for (size_t i = 260; i < sizeof(guarded); ++i) ASSERT_EQ(guarded[i], 'x');
}

}  // namespace
