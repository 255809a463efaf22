// The settings classes against a profile INI of their own.
#include "AudioDVDConfig.h"
#include "PreferenceConfig.h"
#include "ProfileKeyCache.h"
#include "TestSupport.h"
#include "UIConfig.h"

#include <gtest/gtest.h>

#include <memory>

using pyrelle_test::AppFixture;

namespace {

// The odd default marks a key that is not in the file, as no setting here stores -12345. The cast
// matters because the system call returns an unsigned number.
int iniInt(const std::string& ini, const char* section, const char* key, int def = -12345)
{
    return (int)GetPrivateProfileIntA(section, key, def, ini.c_str());
}

// Makes a top-level window without a parent, so its visibility depends on its own style alone. The
// caller destroys it.
HWND makeWindow(DWORD style)
{
    return CreateWindowExA(0, "STATIC", "frame", style, 10, 20, 480, 360, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

TEST(Settings, UIConfigDefaultsOnEmptyProfile)
{
    for (BOOL restricted : {FALSE, TRUE}) {
        // A new fixture for each round gives an empty profile, so nothing carries over between the
        // two modes.
        AppFixture fx;
        fx.app.m_bRestricted = restricted;
        CUIConfig ui;
        // Set to another value first, so the colour checked below must come from Load and not from
        // the constructor.
        ui.m_crCustomColor = 0;
        ASSERT_TRUE(ui.Load("Pyrelle"));
        int cx = GetSystemMetrics(SM_CXFULLSCREEN), cy = GetSystemMetrics(SM_CYFULLSCREEN);
        // The default size is 800 x 600, cut to the screen where that is smaller, and then
        // centred. A full-screen width of 1280 gives x = (1280 - 800) / 2 = 240.
        EXPECT_EQ(cx <= 800 ? cx : 800, ui.m_nWidth);
        EXPECT_EQ(cy <= 600 ? cy : 600, ui.m_nHeight);
        EXPECT_EQ((cx - ui.m_nWidth) / 2, ui.m_nX);
        EXPECT_EQ((cy - ui.m_nHeight) / 2, ui.m_nY);
        EXPECT_EQ(restricted ? SW_SHOWNORMAL : SW_SHOWMAXIMIZED, ui.m_nShowCmd);
        EXPECT_TRUE(ui.m_bToolPanelVisible && ui.m_bStatusBarVisible && ui.m_bRulerBarVisible);
        EXPECT_EQ(0xE8E0E1u, ui.m_crCustomColor);
    }
}

TEST(Settings, UIConfigColourSetAndPositions)
{
    AppFixture fx;
    WritePrivateProfileStringA("UIConfig", "CustomColor", "255", fx.profile.c_str());
    WritePrivateProfileStringA("MainWindowUI", "X", "-40", fx.profile.c_str());
    WritePrivateProfileStringA("MainWindowUI", "BwsY", "-3", fx.profile.c_str());
    WritePrivateProfileStringA("RulerBar", "Visible", "0", fx.profile.c_str());
    CUIConfig ui;
    ui.Load("Pyrelle");
    EXPECT_EQ(0xE8E0E1u, ui.m_crCustomColor) << "ColorDB 0 ignores the stored colour";
    // Negative positions are raised to 0: -40 for the main window, and -3 for BwsY below.
    EXPECT_EQ(0, ui.m_nX);
    EXPECT_EQ(0, ui.m_nBwsY);
    EXPECT_FALSE(ui.m_bRulerBarVisible);

    WritePrivateProfileStringA("UIConfig", "ColorDB", "2", fx.profile.c_str());
    // Loading again into the same object reads the profile afresh. With a colour set other than 0
    // the stored 255 now counts.
    ui.Load("Pyrelle");
    EXPECT_EQ(255u, ui.m_crCustomColor);
}

TEST(Settings, UIConfigMainWindowThatCannotBeUsedOpensAtTheDefault)
{
    // On this screen the default window is 800 x 600 at (1280 - 800) / 2 = 240 and (1024 - 600) /
    // 2 = 212, the rectangle expected for unusable sizes and positions.
    const RECT screen = {0, 0, 1280, 1024};
    struct {
        RECT saved;  // x, y, width, height
        RECT expected;
    } cases[] = {
        {{100, 80, 640, 480}, {100, 80, 640, 480}},
        {{0, 0, 116, 27}, {240, 212, 800, 600}},      // a caption alone
        {{50, 50, -20, -200}, {240, 212, 800, 600}},  // negative sizes
        {{5000, 100, 800, 600}, {240, 212, 800, 600}},
        {{-700, 100, 800, 600}, {240, 212, 800, 600}},
        {{100, 1010, 800, 600}, {240, 212, 800, 600}},
        {{100, -300, 800, 600}, {240, 212, 800, 600}},
        {{0, 0, 4000, 3000}, {0, 0, 1280, 1024}},     // larger than the screen
    };
    // A part left on screen is not enough: x = -700 with width 800 still shows 100 pixels, y =
    // 1010 shows 14, and both are refused. At y = -300 the caption is out of reach. Position and
    // size are then replaced together, even if one of them was usable. A window that is merely too
    // large is cut to the screen instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved.left << "," << c.saved.top << " " << c.saved.right << "x"
                                        << c.saved.bottom);
        CUIConfig ui;
        ui.m_nX = c.saved.left;
        ui.m_nY = c.saved.top;
        ui.m_nWidth = c.saved.right;
        ui.m_nHeight = c.saved.bottom;
        ui.FitMainWindow(screen);
        EXPECT_EQ(c.expected.left, ui.m_nX);
        EXPECT_EQ(c.expected.top, ui.m_nY);
        EXPECT_EQ(c.expected.right, ui.m_nWidth);
        EXPECT_EQ(c.expected.bottom, ui.m_nHeight);
    }

    // Loading a profile with such sizes gives a window that can be used.
    AppFixture fx;
    WritePrivateProfileStringA("MainWindowUI", "Width", "-100", fx.profile.c_str());
    WritePrivateProfileStringA("MainWindowUI", "Height", "-50", fx.profile.c_str());
    CUIConfig ui;
    ui.Load("Pyrelle");
    // Load must not hand on the negative sizes; whatever the test machine's screen, the result is
    // at least the minimum, so no exact size is expected here.
    EXPECT_GE(ui.m_nWidth, (int)CUIConfig::kMinWidth);
    EXPECT_GE(ui.m_nHeight, (int)CUIConfig::kMinHeight);
}

TEST(Settings, UIConfigSaveMinimisedWritesOnlyUIConfig)
{
    AppFixture fx;
    CUIConfig ui;
    ui.Load("Pyrelle");
    // Save does not write this number back: the file is expected to hold 2 whatever the member
    // says.
    ui.m_nUIVersion = 7;
    // The rectangle of a minimised window is not the one to reopen with, so Save has to leave the
    // window sections out of the file.
    HWND frame = makeWindow(WS_OVERLAPPEDWINDOW | WS_MINIMIZE);
    ui.SetLayoutWindows(frame, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(ui.Save());
    DestroyWindow(frame);
    EXPECT_EQ(2, iniInt(fx.profile, "UIConfig", "UIVersion"));
    EXPECT_EQ(-12345, iniInt(fx.profile, "UIConfig", "ColorDB")) << "colour set 0 is not written";
    EXPECT_EQ(-12345, iniInt(fx.profile, "MainWindowUI", "ShowCmd"));
    EXPECT_EQ(-12345, iniInt(fx.profile, "StatusBar", "Visible"));
}

TEST(Settings, UIConfigSaveLoadRoundTrip)
{
    AppFixture fx;
    CUIConfig ui;
    ui.Load("Pyrelle");
    // A colour set other than 0 is needed here, since set 0 neither writes nor reads the custom
    // colour.
    ui.m_nColorDB = 1;
    ui.m_crCustomColor = RGB(1, 2, 3);
    ui.m_bFastProgress = TRUE;
    HWND frame = makeWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND bar = makeWindow(WS_POPUP | WS_VISIBLE);
    HWND hidden = makeWindow(WS_POPUP);
    // The one hidden window is passed fourth and comes back below as the hidden status bar. The
    // third and fifth arguments stand for the tool panel and the ruler bar.
    ui.SetLayoutWindows(frame, nullptr, bar, hidden, bar);
    // Save takes position and visibility from the live windows, so it has to run before they are
    // destroyed.
    EXPECT_TRUE(ui.Save());
    RECT rc;
    GetWindowRect(frame, &rc);
    DestroyWindow(frame);
    DestroyWindow(bar);
    DestroyWindow(hidden);

    CUIConfig back;
    back.Load("Pyrelle");
    // An empty profile gives SW_SHOWMAXIMIZED in unrestricted mode, so this value shows that the
    // saved state was read.
    EXPECT_EQ(SW_SHOWNORMAL, back.m_nShowCmd);
    EXPECT_EQ(rc.left, back.m_nX);
    EXPECT_EQ(rc.top, back.m_nY);
    EXPECT_EQ(rc.right - rc.left, back.m_nWidth);
    EXPECT_EQ(rc.bottom - rc.top, back.m_nHeight);
    EXPECT_EQ(2, back.m_nUIVersion);
    EXPECT_EQ(1, back.m_nColorDB);
    EXPECT_EQ(RGB(1, 2, 3), back.m_crCustomColor);
    EXPECT_TRUE(back.m_bFastProgress);
    EXPECT_TRUE(back.m_bToolPanelVisible);
    EXPECT_FALSE(back.m_bStatusBarVisible);
    EXPECT_TRUE(back.m_bRulerBarVisible);
}

TEST(Settings, PreferenceLimitsAndRoundTrip)
{
    pyrelle_test::SharedIniGuard shared;
    struct {
        const char* stored;
        int undoLevel;
        int mru;
    } cases[] = {{"0", 1, 1}, {"150", 99, 9}, {"-5", 99, 9}, {"12", 12 <= 99 ? 12 : 99, 9}, {"7", 7, 7}};
    // A stored 0 is raised to 1, while -5 goes to the upper limit like 150 does. 12 fits the undo
    // level but not MRU, which becomes 9.
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        AppFixture fx;
        WritePrivateProfileStringA("Preference", "UndoLevel", c.stored, fx.profile.c_str());
        WritePrivateProfileStringA("Preference", "MRU", c.stored, fx.profile.c_str());
        CPreferenceConfig pref;
        pref.Load("Pyrelle");
        EXPECT_EQ(c.undoLevel, pref.m_nUndoLevel);
        EXPECT_EQ(c.mru, pref.m_nMRU);
    }

    // A second, empty profile: the checks that follow show the defaults, where both limited
    // numbers start at their upper limit.
    AppFixture fx;
    CPreferenceConfig pref;
    pref.Load("Pyrelle");
    EXPECT_TRUE(pref.m_bUndo && pref.m_bAutoEject && pref.m_bDirectBurn);
    EXPECT_EQ(99, pref.m_nUndoLevel);
    EXPECT_EQ(9, pref.m_nMRU);
    EXPECT_EQ(1, pref.m_nDVDSizeType);
    EXPECT_FALSE(pref.m_strWorkingFolder.IsEmpty());
    // The values changed from here on differ from the defaults just checked, so a key that Save or
    // Load missed would show up in the second object.
    pref.m_bAutoEject = FALSE;
    pref.m_nUndoLevel = 5;
    pref.m_strBrowser = "C:\\browser.exe";
    pref.m_strBrowseVideoFolder = "C:\\video";
    pref.m_nDVDSizeType = 3;
    EXPECT_TRUE(pref.Save());
    CPreferenceConfig back;
    back.Load("Pyrelle");
    EXPECT_FALSE(back.m_bAutoEject);
    EXPECT_EQ(5, back.m_nUndoLevel);
    EXPECT_STREQ("C:\\browser.exe", back.m_strBrowser);
    EXPECT_STREQ("C:\\video", back.m_strBrowseVideoFolder);
    EXPECT_EQ(3, back.m_nDVDSizeType);
    EXPECT_STREQ(pref.m_strWorkingFolder, back.m_strWorkingFolder);
}

TEST(Settings, AudioDVDTemplateDefaultsFromSharedIni)
{
    pyrelle_test::SharedIniGuard shared;
    {
        // With no shared INI even the built-in defaults are not used and numbers read as 0; the
        // font name alone has a fallback.
        AppFixture fx;
        CAudioDVDConfig dvd;
        dvd.Load("Pyrelle");
        EXPECT_EQ(0, dvd.m_nFontSize) << "no shared INI: every missing value is 0";
        EXPECT_EQ(0, dvd.m_nAntiAliasFilterType);
        EXPECT_FALSE(dvd.m_bShowPageIndex);
        EXPECT_EQ(0, dvd.m_textForegroundNormalColor[0]);
        EXPECT_STREQ("Verdana", dvd.m_strFontName);
    }
    // Once the file exists, a key it lacks gets its built-in default. AntiAliasFilterType is in
    // neither file and goes from 0 to 1 this way.
    shared.Write("[AudioDVDTemplate]\r\nFontSize=33\r\nFontName=Arial\r\n");
    AppFixture fx;
    WritePrivateProfileStringA("AudioDVDTemplate", "TVSystem", "258", fx.profile.c_str());
    WritePrivateProfileStringA("AudioDVDTemplate", "PageIndexFontSize", "11", fx.profile.c_str());
    CAudioDVDConfig dvd;
    // Values are looked up in the profile first, then in the shared INI, then among the built-in
    // defaults. FontSize 33 comes from the second step and PageIndexFontSize 11 from the first.
    dvd.Load("Pyrelle");
    EXPECT_EQ(33, dvd.m_nFontSize) << "the shared INI's value";
    EXPECT_STREQ("Arial", dvd.m_strFontName);
    EXPECT_STREQ("Verdana", dvd.m_strPageIndexFontName) << "the fallback";
    EXPECT_EQ(1, dvd.m_nAntiAliasFilterType);
    EXPECT_EQ(255, dvd.m_textForegroundHighlightColor[1]);
    EXPECT_EQ(128, dvd.m_textBackgroundHighlightColor[2]);
    EXPECT_TRUE(dvd.m_bShowPageIndex);
    EXPECT_EQ(2, dvd.m_nPageIndexAlignment);
    // 258 is 0x102, and its low byte is 2.
    EXPECT_EQ(2, dvd.m_byTVSystem) << "bytes keep the low 8 bits";
    EXPECT_EQ(11, dvd.m_nPageIndexFontSize) << "the profile wins";
}

TEST(Settings, AudioDVDTemplateSaveLoadRoundTrip)
{
    pyrelle_test::SharedIniGuard shared;
    AppFixture fx;
    CAudioDVDConfig dvd;
    CAudioDVDConfig::Entry entries[CAudioDVDConfig::kEntryCount];
    // The entries carry a key, a kind and a pointer to the field inside this dvd object, so
    // writing through them sets the object's members.
    int count = dvd.GetEntries(entries, CAudioDVDConfig::kEntryCount);
    // The loops below walk the whole array, so a short count would leave entries without a valid
    // pointer.
    ASSERT_EQ((int)CAudioDVDConfig::kEntryCount, count);
    // Numbers and strings differ from entry to entry, so two keys swapped between Save and Load
    // would be noticed. Flags just alternate with the index.
    for (int i = 0; i < count; ++i) {
        switch (entries[i].kind) {
        // The cast has to match the kind, since the field pointer has no type of its own; a wrong
        // one would overwrite neighbouring members.
        case CAudioDVDConfig::kInt: *(int*)entries[i].field = 1000 + i; break;
        // 100 + i stays within a byte up to index 155.
        case CAudioDVDConfig::kByte: *(BYTE*)entries[i].field = (BYTE)(100 + i); break;
        case CAudioDVDConfig::kBool: *(bool*)entries[i].field = i % 2 == 0; break;
        case CAudioDVDConfig::kString: *(CString*)entries[i].field = entries[i].key; break;
        }
    }
    ASSERT_TRUE(dvd.Save());
    CAudioDVDConfig back;
    back.Load("Pyrelle");
    CAudioDVDConfig::Entry loaded[CAudioDVDConfig::kEntryCount];
    // The table is built again for the second object because its pointers must lead into back.
    // Equal indexes mean the same key in both tables.
    back.GetEntries(loaded, CAudioDVDConfig::kEntryCount);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(entries[i].key);
        switch (entries[i].kind) {
        case CAudioDVDConfig::kInt: EXPECT_EQ(1000 + i, *(int*)loaded[i].field); break;
        case CAudioDVDConfig::kByte: EXPECT_EQ(100 + i, *(BYTE*)loaded[i].field); break;
        case CAudioDVDConfig::kBool: EXPECT_EQ(i % 2 == 0, *(bool*)loaded[i].field); break;
        case CAudioDVDConfig::kString: EXPECT_STREQ(entries[i].key, *(CString*)loaded[i].field); break;
        }
    }
}

// At start-up the settings are read while the key cache answers for keys
// the files do not hold: what they read must be what they read without it,
// names matching without case as the system matches them.
TEST(Settings, StartUpKeyCacheReadsWhatTheFilesHold)
{
    pyrelle_test::SharedIniGuard shared;
    shared.Write("[AudioDVDTemplate]\r\nFontSize=33\r\nfontname=Tahoma\r\n");
    AppFixture fx;
    // Some keys are written in lower case on purpose: a cache that compared names exactly would
    // report them as missing and the defaults would be used.
    WritePrivateProfileStringA("AudioDVDTemplate", "tvsystem", "258", fx.profile.c_str());
    WritePrivateProfileStringA("AudioDVDTemplate", "PageIndexFontSize", "11", fx.profile.c_str());
    WritePrivateProfileStringA("UIConfig", "colordb", "2", fx.profile.c_str());
    WritePrivateProfileStringA("UIConfig", "CustomColor", "255", fx.profile.c_str());
    WritePrivateProfileStringA("RulerBar", "Visible", "0", fx.profile.c_str());
    WritePrivateProfileStringA("Preference", "MRU", "3", fx.profile.c_str());
    WritePrivateProfileStringA("Preference", "Browser", "viewer.exe", fx.profile.c_str());

    CAudioDVDConfig dvd[2];
    CUIConfig ui[2];
    CPreferenceConfig pref[2];
    for (int cached = 0; cached < 2; ++cached) {
        // The cache is not passed to Load; its mere existence makes it answer. It therefore has to
        // live until the three loads of its round are done, and it is made after the files are
        // written. The first round runs without it.
        std::unique_ptr<CProfileKeyCache> keys(cached ? new CProfileKeyCache : nullptr);
        ASSERT_TRUE(ui[cached].Load("Pyrelle"));
        ASSERT_TRUE(pref[cached].Load("Pyrelle"));
        ASSERT_TRUE(dvd[cached].Load("Pyrelle"));
    }
    for (int cached = 0; cached < 2; ++cached) {
        SCOPED_TRACE(cached ? "with the key cache" : "without");
        EXPECT_EQ(33, dvd[cached].m_nFontSize);
        // The key is "fontname" in the file, so this value is found just when case is ignored.
        EXPECT_STREQ("Tahoma", dvd[cached].m_strFontName);
        EXPECT_STREQ("Verdana", dvd[cached].m_strPageIndexFontName);
        EXPECT_EQ(2, dvd[cached].m_byTVSystem);
        EXPECT_EQ(11, dvd[cached].m_nPageIndexFontSize);
        // The key is in neither file, which is the case the cache answers for; the built-in
        // default has to come through as it does without the cache.
        EXPECT_EQ(1, dvd[cached].m_nAntiAliasFilterType);
        EXPECT_EQ(255u, ui[cached].m_crCustomColor);
        EXPECT_FALSE(ui[cached].m_bRulerBarVisible);
        EXPECT_TRUE(ui[cached].m_bStatusBarVisible);
        // The default width depends on the screen, so it is compared with the round without the
        // cache and not with a fixed number.
        EXPECT_EQ(ui[0].m_nWidth, ui[cached].m_nWidth);
        EXPECT_EQ(3, pref[cached].m_nMRU);
        EXPECT_EQ(99, pref[cached].m_nUndoLevel);
        EXPECT_STREQ("viewer.exe", pref[cached].m_strBrowser);
    }
}
