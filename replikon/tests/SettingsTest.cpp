// Replikon's preferences in its profile, the common working folder, the
// shrink options of DSO.dat and the drives kept in the registry.
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "SizePresets.h"
#include "q32Cfg.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

using namespace replikon_test;

// Checks values that outlive one application object or one call, by storing them one way and
// reading them back another. Each test builds an AppFixture, so the profile that CPreferenceConfig
// loads and saves lies in a temporary folder; the tests of Load and Save also hold a
// SharedIniGuard, because the common working folder is kept outside that profile. State that
// neither covers is cleared or put back by the test itself: DSO.dat in the program folder, the
// drive values in the registry and the global thePreferenceConfig.
TEST(Preferences, EmptyProfileGivesDefaultsAndTheTempFolderBecomesTheWorkingFolder)
{
    AppFixture fixture;
    SharedIniGuard shared;
    CPreferenceConfig prefs;
    ASSERT_TRUE(prefs.Load("Replikon"));
    EXPECT_EQ(1, prefs.m_nAutoEject);
    EXPECT_EQ(4700, prefs.m_nShrinkSize);
    EXPECT_EQ(CString(""), prefs.m_strBrowseVideoFolder);
    EXPECT_EQ(CString(""), prefs.m_strTargetFolder);
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    EXPECT_STREQ(temp, prefs.m_szWorkFolder);
    char common[MAX_PATH] = {};
    ASSERT_TRUE(qlcGetCommonWorkingFolder(common, MAX_PATH)) << "the temp folder was stored as the common one";
    EXPECT_STREQ(temp, common);
}

TEST(Preferences, SavedValuesAreReadBack)
{
    AppFixture fixture;
    SharedIniGuard shared;
    std::string work = fixture.dir.makeDir("work");
    CPreferenceConfig prefs;
    prefs.Load("Replikon");
    prefs.m_nAutoEject = 0;
    lstrcpyA(prefs.m_szWorkFolder, work.c_str());
    prefs.m_strBrowseVideoFolder = "C:\\Movies\\Holiday";
    prefs.m_nShrinkSize = 8100;
    prefs.m_strTargetFolder = "D:\\Copies";
    ASSERT_TRUE(prefs.Save());

    // A second object is loaded so that the checks see what reached storage, not the members still
    // held in prefs.
    CPreferenceConfig again;
    again.Load("Replikon");
    EXPECT_EQ(0, again.m_nAutoEject);
    EXPECT_STREQ(work.c_str(), again.m_szWorkFolder);
    EXPECT_EQ(CString("C:\\Movies\\Holiday"), again.m_strBrowseVideoFolder);
    EXPECT_EQ(8100, again.m_nShrinkSize);
    EXPECT_EQ(CString("D:\\Copies"), again.m_strTargetFolder);
}

TEST(Preferences, SaveStopsAtTheFirstFailedWrite)
{
    AppFixture fixture;
    SharedIniGuard shared;
    CPreferenceConfig prefs;
    prefs.Load("Replikon");
    char before[MAX_PATH] = {};
    qlcGetCommonWorkingFolder(before, MAX_PATH);
    // The profile's name is taken by a folder: no value can be written.
    ASSERT_TRUE(CreateDirectoryA(fixture.profile.c_str(), nullptr));
    // A folder other than the one Load left gives Save a value that would show in the common
    // setting if it went on past the failed write.
    lstrcpyA(prefs.m_szWorkFolder, fixture.dir.path().c_str());
    EXPECT_FALSE(prefs.Save());
    char after[MAX_PATH] = {};
    qlcGetCommonWorkingFolder(after, MAX_PATH);
    EXPECT_STREQ(before, after) << "nothing after the failed write was stored";
    RemoveDirectoryA(fixture.profile.c_str());
}

TEST(ShrinkOptions, DefaultsWithoutTheFileAndValuesAsTheFileHoldsThem)
{
    AppFixture fixture;
    std::string dso = testkit::BinFolder() + "DSO.dat";
    // DSO.dat lies in the program folder, not in the fixture's, so a copy left by an earlier run
    // would hide the defaults checked below.
    DeleteFileA(dso.c_str());
    fixture.app.LoadShrinkOptions();
    // A reference into the application object: after the second LoadShrinkOptions it shows the new
    // values without being fetched again.
    const ShrinkOptions& s = fixture.app.m_shrink;
    EXPECT_EQ(0, s.nDvdRam);
    EXPECT_EQ(100, s.nTolerance);
    EXPECT_FLOAT_EQ(50.0f, s.fMinRatio);
    EXPECT_EQ(10, s.byStopTime);
    EXPECT_EQ(0, s.nKeepMenu);
    EXPECT_FLOAT_EQ(80.0f, s.fUNoRatio);
    EXPECT_EQ(0, s.nNotAdjNoRatio);
    EXPECT_EQ(0, s.nCvtMenu);
    EXPECT_EQ(0, s.nReserved);

    FILE* f = fopen(dso.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    fputs("[SHRINK_OPTION]\r\nDVDRAM=1\r\nTolerance=25\r\nMinRatio=35\r\nStopTime=300\r\nCvtMenu=1\r\n", f);
    fclose(f);
    fixture.app.LoadShrinkOptions();
    // The values are in m_shrink by now, so the file can go before the checks and no later test
    // finds it.
    DeleteFileA(dso.c_str());
    EXPECT_EQ(1, s.nDvdRam);
    EXPECT_EQ(25, s.nTolerance);
    EXPECT_FLOAT_EQ(35.0f, s.fMinRatio);
    // The stop time is held in one byte, so 300 comes back as 300 - 256 = 44.
    EXPECT_EQ(44, s.byStopTime) << "the low byte of 300";
    // The file has no line for this ratio, so its default stands beside the values that were read.
    EXPECT_FLOAT_EQ(80.0f, s.fUNoRatio);
    EXPECT_EQ(1, s.nCvtMenu);
}

TEST(DriveValues, WrittenAndReadBackUnderTheProgramsKey)
{
    const char key[] = "SOFTWARE\\Talix Systems\\Ignita\\3.5\\ReplikonTests";
    // Values left by an interrupted run would break the two checks for a missing value below.
    SHDeleteKeyA(HKEY_CURRENT_USER, key);
    AppFixture fixture;
    CReplikonApp& app = fixture.app;
    EXPECT_EQ(255, app.ReadDefaultDriveLetter(255)) << "no value keeps the current one";
    EXPECT_EQ(0, app.ReadDefaultSrc(0));

    app.WriteDefaultDriveLetter('F');
    app.WriteDefaultSrc(REPLIKON_FOLDER_DRIVE);
    EXPECT_EQ('F', app.ReadDefaultDriveLetter(255));
    EXPECT_EQ(REPLIKON_FOLDER_DRIVE, app.ReadDefaultSrc(0));

    // The image-file target, and no source (an empty text, which keeps the
    // start value).
    app.WriteDefaultDriveLetter(0);
    app.WriteDefaultSrc(0);
    EXPECT_EQ(0, app.ReadDefaultDriveLetter(255));
    EXPECT_EQ(0, app.ReadDefaultSrc(0));
    // The same stored source gave 0 for a start value of 0 and now gives 7 for 7, so the result
    // comes from the argument and not from a stored 0.
    EXPECT_EQ(7, app.ReadDefaultSrc(7));

    // A run without recorders (-1) keeps what was saved before.
    app.WriteDefaultDriveLetter('E');
    app.WriteDefaultSrc('E');
    app.WriteDefaultDriveLetter(-1);
    app.WriteDefaultSrc(-1);
    EXPECT_EQ('E', app.ReadDefaultDriveLetter(255));
    EXPECT_EQ('E', app.ReadDefaultSrc(0));
    SHDeleteKeyA(HKEY_CURRENT_USER, key);
}

TEST(VideoLibrary, StartsWithItsFolderInTheWorkingFolderWhichGoesAtTheEnd)
{
    AppFixture fixture;
    char saved[MAX_PATH];
    lstrcpyA(saved, thePreferenceConfig.m_szWorkFolder);
    // StartVideoLibrary builds its folder under the working folder of the global preferences, so
    // the old text is kept in saved and put back at the end for later tests.
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, fixture.dir.path().c_str());
    ASSERT_TRUE(fixture.app.StartVideoLibrary());
    std::string folder = fixture.dir.path() + "\\Twinra\\";
    EXPECT_STREQ(folder.c_str(), fixture.app.m_szTempFolder);
    EXPECT_TRUE(testkit::dirExists(folder));
    EXPECT_TRUE(fixture.app.StartVideoLibrary()) << "started once";
    // With a file in it the folder can't be removed by a plain RemoveDirectory, so
    // StopVideoLibrary has to clear the contents as well.
    fixture.dir.writeFile("Twinra\\frame.tmp", "x");
    fixture.app.StopVideoLibrary();
    EXPECT_FALSE(fixture.app.m_bVideoStarted);
    EXPECT_FALSE(testkit::dirExists(folder));
    EXPECT_TRUE(testkit::dirExists(fixture.dir.path()));
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, saved);
}

TEST(FixedPresets, InstalledBesideTheProgramWithTheDefaultSizeAmongThem)
{
    AppFixture fixture;
    std::vector<SizePreset> presets = ReadSizePresets(GetFixedPresetsPath(), TRUE);
    ASSERT_GE(presets.size(), 4u);
    bool hasDefault = false, hasCd = false, hasDualLayer = false;
    for (const SizePreset& p : presets) {
        // The flags are or-ed over the whole list, so order and further presets don't matter. The
        // size comes from a fresh CPreferenceConfig, so the check follows a change of the default.
        hasDefault |= p.size == CPreferenceConfig().m_nShrinkSize;
        hasCd |= p.size == 700;
        hasDualLayer |= p.size == 8500;
    }
    EXPECT_TRUE(hasDefault) << "the size a new user starts with is offered";
    EXPECT_TRUE(hasCd);
    EXPECT_TRUE(hasDualLayer);
}
