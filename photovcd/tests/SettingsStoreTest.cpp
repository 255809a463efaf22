// The settings store, in the registry under a product key of the tests'
// own and in INI files.
#include <SettingsStore.h>
#include <gtest/gtest.h>
#include <shlwapi.h>
#include <testkit/TempDir.h>

#include <string>

#include "PluginTestEnv.h"

namespace {

// Gives each test the store's product key in an empty state. Cleaning runs before the test as well
// as after it, so values left by a run that broke off cannot satisfy a read, and both hives are
// cleaned because the store can write to either.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        snvtest::UsePluginTexts();
        // Built by hand and not asked of the store, so it has to match the path the store uses;
        // otherwise the checks that no key exists would look in the wrong place and pass for
        // nothing.
        m_product = "Software\\Talix Systems\\" + snvtest::TestKeyName();
        Clean();
    }
    void TearDown() override { Clean(); }
    void Clean() {
        ::SHDeleteKeyA(HKEY_CURRENT_USER, m_product.c_str());
        ::SHDeleteKeyA(HKEY_LOCAL_MACHINE, m_product.c_str());
    }
    // Opens for reading and never creates, so the check cannot make the key it looks for. Any
    // failure to open counts as absent, not just a missing key.
    static bool KeyExists(HKEY hive, const std::string& path) {
        HKEY key = nullptr;
        if (::RegOpenKeyExA(hive, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        ::RegCloseKey(key);
        return true;
    }
    // The version level lies between product and section, so a section's full path is m_product,
    // the version, then the section name.
    std::string Section(const char* section) const {
        return m_product + "\\" + snvtest::TestVersion() + "\\" + section;
    }
    // Stores raw bytes of a type, as another program could have.
    void StoreRaw(const char* section, const char* name, DWORD type, const void* data, DWORD size) {
        // Goes round the store on purpose: type and size are written as given, which allows texts
        // without a terminator and numbers that are too short.
        HKEY key = nullptr;
        // Creates all missing levels of the path, so no earlier write through the store is needed.
        // A failed assertion leaves only this helper, and the calling test carries on.
        ASSERT_EQ(::RegCreateKeyExA(HKEY_CURRENT_USER, Section(section).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &key, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExA(key, name, 0, type, (const BYTE*)data, size);
        ::RegCloseKey(key);
    }

    std::string m_product;
};

// The reads and the refused delete come first and the key checks last, so that a key made by any
// of them is caught.
TEST_F(SettingsStoreTest, ReadingAMissingProductKeyGivesDefaultsAndMakesNothing) {
    CSettingsStore store;
    EXPECT_STREQ(store.GetCompanyKey(), "Talix Systems");
    EXPECT_EQ(std::string(store.GetProductKey()), snvtest::TestKeyName() + "\\1.0");
    EXPECT_EQ(store.GetInt("Burn", "Speed", 7), 7);
    EXPECT_STREQ(store.GetString("Burn", "Volume", "DEFAULT"), "DEFAULT");
    // A null default comes back as an empty string.
    EXPECT_STREQ(store.GetString("Burn", "Volume", nullptr), "");
    // The last argument, 1, selects the machine's hive; without it the store uses the user's.
    EXPECT_EQ(store.GetInt("Installer", "Media", 1, nullptr, 1), 1);
    EXPECT_FALSE(store.WriteString("Burn", "Volume", nullptr)) << "nothing to delete";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_product));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, m_product));
}

TEST_F(SettingsStoreTest, WritesMakeEveryLevelAndReadBack) {
    CSettingsStore store;
    ASSERT_TRUE(store.WriteInt("Burn", "Speed", -12));
    ASSERT_TRUE(store.WriteString("Burn", "Volume", "HOLIDAY"));
    ASSERT_TRUE(store.WriteInt("Installer", "Media", 4, nullptr, 1));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, Section("Burn")));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, Section("Installer")));
    // A negative number has to survive the trip through the registry's unsigned DWORD.
    EXPECT_EQ(store.GetInt("Burn", "Speed", 0), -12);
    EXPECT_STREQ(store.GetString("Burn", "Volume", ""), "HOLIDAY");
    EXPECT_EQ(store.GetInt("Installer", "Media", 1, nullptr, 1), 4);
    EXPECT_EQ(store.GetInt("Installer", "Media", 1), 1) << "the user's hive is another place";

    // No text deletes the value; no name the section.
    ASSERT_TRUE(store.WriteString("Burn", "Volume", nullptr));
    EXPECT_STREQ(store.GetString("Burn", "Volume", "GONE"), "GONE");
    // Deleting one value leaves its neighbours in the section alone.
    EXPECT_EQ(store.GetInt("Burn", "Speed", 0), -12);
    // The null name decides: the section goes, and the text passed with it is not written
    // anywhere.
    ASSERT_TRUE(store.WriteString("Burn", nullptr, "ignored"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, Section("Burn")));
    EXPECT_EQ(store.GetInt("Burn", "Speed", 3), 3);
}

TEST_F(SettingsStoreTest, WrongTypesAndUnterminatedTextsGiveTheDefault) {
    CSettingsStore store;
    const DWORD number = 5;
    const char text[] = "12";
    // The registry keeps the bytes as they are handed over, so a reader cannot count on a closing
    // zero and has to check for it.
    const char unterminated[3] = {'a', 'b', 'c'};
    StoreRaw("Burn", "TextAsNumber", REG_SZ, text, sizeof text);
    StoreRaw("Burn", "NumberAsText", REG_DWORD, &number, sizeof number);
    // Two bytes of the number under REG_BINARY, so both the size and the type are wrong for an
    // integer.
    StoreRaw("Burn", "ShortNumber", REG_BINARY, &number, 2);
    StoreRaw("Burn", "Unterminated", REG_SZ, unterminated, sizeof unterminated);
    // These bytes are a properly terminated "12", so only the type speaks against them.
    StoreRaw("Burn", "Binary", REG_BINARY, text, sizeof text);
    // Right type and properly terminated, so only its length can bring back the default.
    const std::string huge(40000, 'x');
    StoreRaw("Burn", "Huge", REG_SZ, huge.c_str(), (DWORD)huge.size() + 1);
    EXPECT_EQ(store.GetInt("Burn", "TextAsNumber", -1), -1);
    EXPECT_EQ(store.GetInt("Burn", "ShortNumber", -1), -1);
    EXPECT_STREQ(store.GetString("Burn", "NumberAsText", "default"), "default");
    EXPECT_STREQ(store.GetString("Burn", "Unterminated", "default"), "default");
    EXPECT_STREQ(store.GetString("Burn", "Binary", "default"), "default");
    EXPECT_STREQ(store.GetString("Burn", "Huge", "default"), "default");
}

TEST_F(SettingsStoreTest, IniFilesRoundTrip) {
    testkit::TempDir dir;
    const std::string ini = dir.file("settings.ini");
    CSettingsStore store;
    // The path as fourth argument sends the call to that file instead of the registry.
    ASSERT_TRUE(store.WriteInt("Run", "Margin", -3, ini.c_str()));
    ASSERT_TRUE(store.WriteString("Run", "Label", "HOLIDAY", ini.c_str()));
    EXPECT_EQ(store.GetInt("Run", "Margin", 0, ini.c_str()), -3);
    EXPECT_STREQ(store.GetString("Run", "Label", "", ini.c_str()), "HOLIDAY");
    EXPECT_STREQ(store.GetString("Run", "Missing", nullptr, ini.c_str()), "");
    EXPECT_EQ(store.GetInt("Run", "Missing", 9, ini.c_str()), 9);
    const std::string longText(300, 'l');
    ASSERT_TRUE(store.WriteString("Run", "Long", longText.c_str(), ini.c_str()));
    // An INI text is cut to 280 characters, unlike the overlong registry text above, which is
    // dropped for the default.
    EXPECT_EQ(store.GetString("Run", "Long", "", ini.c_str()).GetLength(), 280);
    ASSERT_TRUE(store.WriteString("Run", "Label", nullptr, ini.c_str()));
    EXPECT_STREQ(store.GetString("Run", "Label", "gone", ini.c_str()), "gone");
    ASSERT_TRUE(store.WriteString("Run", nullptr, nullptr, ini.c_str()));
    // Margin was -3 until its section was deleted, so getting 9 shows that the values went with
    // it.
    EXPECT_EQ(store.GetInt("Run", "Margin", 9, ini.c_str()), 9);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, m_product)) << "an INI file keeps the registry out";
}

}  // namespace
