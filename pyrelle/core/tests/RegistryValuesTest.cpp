// The recorder last used, the engine's "DriveSearch" and "GetActualSpeed",
// and the web links, against scratch registry roots.
#include "ProductRegistry.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using pyrelle_test::AppFixture;

namespace {

const char kUserKey[] = "SOFTWARE\\Talix Systems\\Ignita\\3.5\\Pyrelle";

// Returns a marker text for a missing key and another for a missing value, so a failed comparison
// shows which it was.
std::string readString(HKEY root, const char* key, const char* value)
{
    char data[64] = {};
    // One byte is held back in the zeroed buffer, so the text ends in a NUL even if the stored
    // value has none.
    DWORD size = sizeof(data) - 1;
    HKEY h;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<no key>";
    LONG rc = RegQueryValueExA(h, value, nullptr, nullptr, (BYTE*)data, &size);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS ? std::string(data) : "<no value>";
}

// A missing value also returns 0; pass present to tell it from a stored 0.
DWORD readDword(const char* value, bool* present = nullptr)
{
    DWORD data = 0, size = sizeof(data);
    HKEY h;
    bool ok = RegOpenKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, KEY_READ, &h) == ERROR_SUCCESS;
    if (ok) {
        ok = RegQueryValueExA(h, value, nullptr, nullptr, (BYTE*)&data, &size) == ERROR_SUCCESS;
        RegCloseKey(h);
    }
    if (present)
        *present = ok;
    return data;
}

// Creates the engine key if needed. It writes below HKEY_LOCAL_MACHINE, so a ScratchRegistry must
// be alive in the calling test.
void writeDword(const char* value, DWORD data)
{
    HKEY h;
    RegCreateKeyExA(HKEY_LOCAL_MACHINE, KVS_ENGINE_KEY, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    RegSetValueExA(h, value, 0, REG_DWORD, (const BYTE*)&data, sizeof(data));
    RegCloseKey(h);
}

}  // namespace

TEST(RegistryValues, DefaultDriveLetter)
{
    // Declared before the application so that it is destroyed after it and the scratch roots
    // outlast the application object.
    pyrelle_test::ScratchRegistry scratch;
    AppFixture fx;
    char key[MAX_PATH];
    ASSERT_TRUE(fx.app.GetProductRegistryKey(key));
    EXPECT_STREQ("SOFTWARE\\Talix Systems\\Ignita\\3.5", key);
    EXPECT_FALSE(fx.app.GetProductRegistryKey(nullptr));

    // -1 means that no choice was ever stored, while 0, further down, is a stored choice of no
    // recorder.
    EXPECT_EQ(-1, fx.app.ReadDefaultDriveLetter()) << "no value keeps the start value";
    fx.app.WriteDefaultDriveLetter('E');
    EXPECT_EQ("E", readString(HKEY_CURRENT_USER, kUserKey, "DefaultDriveLetter"));
    EXPECT_EQ('E', fx.app.ReadDefaultDriveLetter());
    fx.app.WriteDefaultDriveLetter(0);
    EXPECT_EQ("0", readString(HKEY_CURRENT_USER, kUserKey, "DefaultDriveLetter"));
    EXPECT_EQ(0, fx.app.ReadDefaultDriveLetter());

    // An empty value names no recorder: the start value stays, so that the
    // device refresh picks one.
    HKEY h;
    // The key exists by now because WriteDefaultDriveLetter created it, so opening it for writing
    // is enough.
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kUserKey, 0, KEY_SET_VALUE, &h));
    RegSetValueExA(h, "DefaultDriveLetter", 0, REG_SZ, (const BYTE*)"", 1);
    EXPECT_EQ(-1, fx.app.ReadDefaultDriveLetter());
    // A letter written in lower case names the same drive.
    RegSetValueExA(h, "DefaultDriveLetter", 0, REG_SZ, (const BYTE*)"f", 2);
    RegCloseKey(h);
    EXPECT_EQ('F', fx.app.ReadDefaultDriveLetter());
}

TEST(RegistryValues, WithoutProductNamesNoRecorderIsRead)
{
    pyrelle_test::ScratchRegistry scratch;
    AppFixture fx;
    fx.app.WriteDefaultDriveLetter('E');
    // A module without a version block has no product names.
    fx.app.m_hInstance = GetModuleHandleA("kernel32.dll");
    char key[MAX_PATH];
    EXPECT_FALSE(fx.app.GetProductRegistryKey(key));
    // The result is 0 here, not the -1 of a missing value: without product names there is no key
    // to look in.
    EXPECT_EQ(0, fx.app.ReadDefaultDriveLetter());
    fx.app.WriteDefaultDriveLetter('G');
    // The write of 'G' was dropped, and the letter stored while the names were still known is
    // untouched.
    EXPECT_EQ("E", readString(HKEY_CURRENT_USER, kUserKey, "DefaultDriveLetter"));
}

TEST(RegistryValues, DriveSearchSeededAndTakenBack)
{
    pyrelle_test::ScratchRegistry scratch;
    pyrelle_test::SharedIniGuard shared;
    shared.Write("[DVDVR]\r\nNotCHKDriver_C=1\r\nNotCHKDriver_E=1\r\nNotCHKDriver_F=2\r\n");
    AppFixture fx;
    // Bits count from A, so C is bit 2 and E is bit 4, together 0x14. F is left out because its
    // value is 2 and not 1.
    EXPECT_EQ((1u << 2) | (1u << 4), fx.app.GetUncheckedDriveMask());

    EXPECT_TRUE(fx.app.ReadDriveSearch());
    // With no value present, the complement of the mask is stored: 0xFFFFFFFF without 0x14 is
    // 0xFFFFFFEB. The application remembers what it wrote, which is how WriteBackDriveSearch knows
    // the value as its own.
    EXPECT_EQ(0xffffffffu & ~((1u << 2) | (1u << 4)), readDword("DriveSearch"));
    EXPECT_EQ(readDword("DriveSearch"), fx.app.m_dwDriveSearchWritten);

    EXPECT_TRUE(fx.app.WriteBackDriveSearch());
    EXPECT_EQ(0u, readDword("DriveSearch"));
    EXPECT_EQ(0u, fx.app.m_dwDriveSearchWritten);
    EXPECT_TRUE(fx.app.WriteBackDriveSearch()) << "nothing left to take back";

    // A value set by someone else is left alone and never taken back.
    writeDword("DriveSearch", 0x10);
    EXPECT_TRUE(fx.app.ReadDriveSearch());
    // 0 records that nothing was written by this run, so the write-back below has to leave 0x10 in
    // place.
    EXPECT_EQ(0u, fx.app.m_dwDriveSearchWritten);
    fx.app.WriteBackDriveSearch();
    EXPECT_EQ(0x10u, readDword("DriveSearch"));
}

TEST(RegistryValues, GetActualSpeed)
{
    pyrelle_test::ScratchRegistry scratch;
    AppFixture fx;
    EXPECT_FALSE(fx.app.ReadGetActualSpeed()) << "no engine key";
    // A value other than 0 and 1 still switches the flag on.
    writeDword("GetActualSpeed", 3);
    EXPECT_TRUE(fx.app.ReadGetActualSpeed());
    EXPECT_TRUE(fx.app.m_bGetActualSpeed);
    writeDword("GetActualSpeed", 0);
    fx.app.ReadGetActualSpeed();
    EXPECT_FALSE(fx.app.m_bGetActualSpeed);
}

TEST(WebLinks, PushAddressAndSchemes)
{
    AppFixture fx;
    char url[MAX_PATH];
    EXPECT_FALSE(gfnGetPushURL(nullptr, url));
    EXPECT_FALSE(gfnGetPushURL("260103", nullptr));
    ASSERT_TRUE(gfnGetPushURL("25010B", url));
    // The product name and version fill p and v; the argument becomes c unchanged.
    EXPECT_STREQ("https://www.talix-systems.example/push/?p=Ignita&v=3.5&c=25010B", url);

    struct {
        const char* url;
        BOOL web;
    } cases[] = {{"http://a.example/", TRUE},     {"HTTPS://a.example/x?y=1", TRUE},
                 {"file:///C:/x.exe", FALSE},     {"C:\\windows\\notepad.exe", FALSE},
                 {"javascript:alert(1)", FALSE},  {"https://a.example/ \"x", FALSE},
                 {"", FALSE}};
    // The scheme is matched without case. The https address with a blank and a quote in it is
    // refused in spite of its scheme.
    for (auto& c : cases)
        EXPECT_EQ(c.web, gfnIsWebAddress(c.url)) << c.url;
    EXPECT_FALSE(gfnIsWebAddress(nullptr));
}
