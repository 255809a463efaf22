// The preferences dialog: the free-space line, choices written to the
// preferences and read back from the profile, a folder typed new, an
// unchanged folder left alone, and a folder that cannot be written to.
#include "TestSupport.h"

#include "PreferenceConfig.h"
#include "PreferenceDlg.h"
#include "frame_ids.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"

#include <gtest/gtest.h>

namespace {

class Preferences : public ::testing::Test {
protected:
    void SetUp() override {
        m_res = ::LoadLibraryA((pyrelle_test::BinFolder() + "PyrelleRes.dll").c_str());
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(nullptr, m_res);
        AfxSetResourceHandle(m_res);
        work = dir.path() + "\\work\\";
        ::CreateDirectoryA(work.c_str(), nullptr);
        // Known starting values that the tests compare with. The folder ends in a backslash, the
        // form in which the dialog also stores a typed one.
        thePreferenceConfig.m_strWorkingFolder = work.c_str();
        thePreferenceConfig.m_bAutoEject = TRUE;
        thePreferenceConfig.m_nDVDSizeType = 1;
    }
    void TearDown() override {
        // The handle goes back to the program's own module before the library is freed; otherwise
        // later resource lookups would use an unloaded module.
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        ::FreeLibrary(m_res);
    }
    static bool isFolder(const std::string& path) {
        const DWORD a = ::GetFileAttributesA(path.c_str());
        // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
        // pass as a folder.
        return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
    }

    // Members are built in this order and destroyed in reverse, so this guard is in place before
    // the app fixture exists and outlasts it.
    pyrelle_test::SharedIniGuard sharedIni;
    pyrelle_test::AppFixture fx;
    testkit::TempDir dir;
    std::string work;
    HMODULE m_res = nullptr;
};

}  // namespace

// 1005 shows that inner groups keep their zeros ("1,005", not "1,5"), and 1234.9 that the fraction
// is cut off, not rounded.
TEST(PreferenceTexts, NumbersInGroupsOfThree) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1005, "1,005"}, {1000000, "1,000,000"},
                 {1610612736, "1,610,612,736"}, {1234.9, "1,234"}};
    for (const Case& c : cases) {
        CString text;
        gfnFormatNumberGroups(&text, c.value);
        EXPECT_STREQ(c.text, text);
    }
}

// Units are powers of 1024: 1610612736 / 1073741824 is 1.50 GB, and 307200 / 1048576 is 0.29 MB.
// Below one GB the line stays in MB, and 500 MB appears without decimals.
TEST_F(Preferences, FreeSpaceLine) {
    struct Case {
        double bytes;
        const char* text;
    } cases[] = {
        {1610612736.0, "1,610,612,736 bytes    1.50 GB"},
        {524288000.0, "524,288,000 bytes    500 MB"},
        {307200.0, "307,200 bytes    0.29 MB"},
        {0, "0 bytes    0.00 MB"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.text, CPreferenceDlg::FormatFreeSpace(c.bytes));
}

TEST_F(Preferences, ChoicesAreStoredAndReadBackFromTheProfile) {
    const std::string typed = dir.path() + "\\new work";
    testkit::UiAnswers ui;
    CString shownFolder, shownFree;
    // CB_GETCURSEL answers -1 when nothing is selected, so -2 can only mean that the handler never
    // ran. noEject likewise starts at the value the test does not expect.
    int shownSize = -2;
    BOOL noEject = TRUE;
    // The handler runs inside DoModal, so it must read the initial state before it changes the
    // controls, and its click on OK is what lets DoModal return.
    ui.onDialog(IDD_PREFERENCES, [&](CDialog* dlg) {
        for (const std::string& fault : testkit::DialogLayoutFaults(dlg->m_hWnd)) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(dlg->m_hWnd, "preferences");
        dlg->GetDlgItemText(IDC_PREF_FOLDER, shownFolder);
        dlg->GetDlgItemText(IDC_PREF_FREE, shownFree);
        shownSize = (int)dlg->SendDlgItemMessage(IDC_PREF_DVD_SIZE, CB_GETCURSEL);
        noEject = dlg->IsDlgButtonChecked(IDC_PREF_NO_EJECT);
        dlg->SetDlgItemText(IDC_PREF_FOLDER, typed.c_str());
        dlg->CheckDlgButton(IDC_PREF_NO_EJECT, BST_CHECKED);
        dlg->SendDlgItemMessage(IDC_PREF_DVD_SIZE, CB_SETCURSEL, 2);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    CPreferenceDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_STREQ(work.c_str(), shownFolder);
    // The amount depends on the machine's disk, so only the fixed middle part is looked for.
    EXPECT_NE(-1, shownFree.Find(" bytes    "));
    EXPECT_EQ(1, shownSize);
    // The box is the inverse of m_bAutoEject: TRUE in the configuration shows it unchecked, and
    // checking it stores FALSE.
    EXPECT_FALSE(noEject);
    EXPECT_TRUE(ui.prompts().empty());

    EXPECT_STREQ((typed + "\\").c_str(), thePreferenceConfig.m_strWorkingFolder) << "a folder typed new is made";
    // The test never creates the typed folder, so finding the subfolder proves that OK made both
    // levels.
    EXPECT_TRUE(isFolder(typed + "\\Ignita"));
    EXPECT_FALSE(thePreferenceConfig.m_bAutoEject);
    EXPECT_EQ(2, thePreferenceConfig.m_nDVDSizeType);

    ASSERT_TRUE(thePreferenceConfig.Save());
    // Each value is changed to something other than what was saved, so the checks below can pass
    // only if Load really fetches them from the profile.
    thePreferenceConfig.m_strWorkingFolder = "";
    thePreferenceConfig.m_bAutoEject = TRUE;
    thePreferenceConfig.m_nDVDSizeType = 0;
    thePreferenceConfig.Load(fx.app.m_pszAppName);
    EXPECT_STREQ((typed + "\\").c_str(), thePreferenceConfig.m_strWorkingFolder);
    EXPECT_FALSE(thePreferenceConfig.m_bAutoEject);
    EXPECT_EQ(2, thePreferenceConfig.m_nDVDSizeType);
}

TEST_F(Preferences, UnchangedFolderIsLeftAlone) {
    testkit::UiAnswers ui;
    ui.onDialog(IDD_PREFERENCES, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
    CPreferenceDlg dlg;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_FALSE(isFolder(work + "Ignita")) << "no folder is made for an unchanged choice";
    EXPECT_STREQ(work.c_str(), thePreferenceConfig.m_strWorkingFolder);
}

TEST_F(Preferences, FolderThatCannotBeWrittenKeepsTheDialogOpen) {
    testkit::UiAnswers ui;
    bool stillOpen = false;
    ui.onDialog(IDD_PREFERENCES, [&](CDialog* dlg) {
        // Relies on the machine having no writable Q: drive.
        dlg->SetDlgItemText(IDC_PREF_FOLDER, "Q:\\nowhere\\work");
        // A second, valid change shows that a refused folder holds back the other choices too.
        dlg->CheckDlgButton(IDC_PREF_NO_EJECT, BST_CHECKED);
        testkit::UiAnswers::click(dlg, IDOK);
        // Has to be sampled between the two clicks, because Cancel then ends the dialog and lets
        // DoModal return.
        stillOpen = ::IsWindow(dlg->m_hWnd) && ::IsWindowVisible(dlg->m_hWnd);
        testkit::UiAnswers::click(dlg, IDCANCEL);
    });
    CPreferenceDlg dlg;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("This folder cannot be written to: Q:\\nowhere\\work", ui.prompts()[0].text);
    EXPECT_STREQ(work.c_str(), thePreferenceConfig.m_strWorkingFolder);
    EXPECT_TRUE(thePreferenceConfig.m_bAutoEject) << "nothing is stored";
}
