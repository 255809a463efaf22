// The settings dialog and the custom-size editor as a user drives them:
// the presets of both files, the editor entry, the working-folder check,
// and what OK and Cancel keep.
#include "CustomSizeDlg.h"
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "TargetSizeDlg.h"
#include "replikon_ids.h"
#include "testkit/UiAnswers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace replikon_test;
using testkit::UiAnswers;

namespace {

// Runs the real modal dialogs inside the test: a handler registered with UiAnswers under a
// dialog's template id works the controls while DoModal runs, and the checks follow once it has
// returned. Handlers are registered before Run and copy list contents into locals as Entry values,
// because the controls are gone afterwards; they end by closing their dialog, without which
// DoModal would not return. SettingsDialog keeps preset files and working folder in a temporary
// folder and puts the global preferences back, while CustomSizes runs the editor alone on one
// file.
struct Entry {
    std::string text;
    int size;
    bool operator==(const Entry& o) const { return text == o.text && size == o.size; }
};

// GoogleTest finds this operator through the type's namespace and prints text and size of entries
// that differ, instead of their raw bytes.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    return os << "{" << e.text << ", " << e.size << "}";
}

// Pairs each line with its item data, which holds the size in MB, in the order shown. The editor
// entry is included, with a size of 0.
std::vector<Entry> ComboEntries(CDialog* dlg)
{
    CComboBox* list = (CComboBox*)dlg->GetDlgItem(IDC_TS_SIZE_LIST);
    std::vector<Entry> entries;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetLBText(i, text);
        entries.push_back(Entry{(LPCSTR)text, (int)list->GetItemData(i)});
    }
    return entries;
}

// The same pairing for the editor's list box, where each line is a size and no extra entry
// follows.
std::vector<Entry> ListEntries(CDialog* dlg)
{
    CListBox* list = (CListBox*)dlg->GetDlgItem(IDC_CS_LIST);
    std::vector<Entry> entries;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        entries.push_back(Entry{(LPCSTR)text, (int)list->GetItemData(i)});
    }
    return entries;
}

void SelectSize(CDialog* dlg, int index)
{
    CComboBox* list = (CComboBox*)dlg->GetDlgItem(IDC_TS_SIZE_LIST);
    list->SetCurSel(index);
    // SetCurSel sends no CBN_SELCHANGE, so the dialog would not notice the choice without this
    // message. SendMessage returns after the handler has finished, so when the editor entry is
    // chosen, the editor has already opened and closed by then.
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TS_SIZE_LIST, CBN_SELCHANGE), (LPARAM)list->GetSafeHwnd());
}

// The dialog reads and writes the global thePreferenceConfig, so SetUp keeps size, eject flag and
// folder and TearDown puts them back. GoogleTest runs TearDown after a failed ASSERT too, so a
// failure doesn't carry over to later tests.
class SettingsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        fixed = fixture.dir.file("DSS.dat");
        custom = fixture.dir.file("DSSCUST.dat");
        saved = thePreferenceConfig.m_nShrinkSize;
        savedEject = thePreferenceConfig.m_nAutoEject;
        lstrcpyA(savedFolder, thePreferenceConfig.m_szWorkFolder);
        // OK insists on a working folder that can be written to, and the temporary folder is one.
        lstrcpyA(thePreferenceConfig.m_szWorkFolder, fixture.dir.path().c_str());
    }
    void TearDown() override
    {
        thePreferenceConfig.m_nShrinkSize = saved;
        thePreferenceConfig.m_nAutoEject = savedEject;
        lstrcpyA(thePreferenceConfig.m_szWorkFolder, savedFolder);
    }
    // Runs the dialog on the test's preset files.
    INT_PTR Run()
    {
        CTargetSizeDlg dlg;
        // The custom path is checked rather than set: the dialog finds it by itself because
        // AppFixture makes the temporary folder the user data folder. The fixed path has to be
        // replaced before DoModal, which fills the list.
        EXPECT_EQ(CString(custom.c_str()), dlg.m_strCustomPresets) << "DSSCUST.dat lives in the user data folder";
        dlg.m_strFixedPresets = fixed.c_str();
        return dlg.DoModal();
    }
    AppFixture fixture;
    std::string fixed, custom;
    int saved, savedEject;
    char savedFolder[MAX_PATH];
    UiAnswers ui;
};

}  // namespace

TEST_F(SettingsDialog, PresetsOfBothFilesWithTheEditorEntryLast)
{
    // Of these six sections three become entries. Section 1 has no Desc and takes its section's
    // name, 2 and 3 drop out because their sizes are not above 0, 4 stays although its size
    // repeats, and 5 drops out because its Desc is there but empty.
    fixture.dir.writeFile("DSS.dat",
                          "[TargetSize]\r\nItemCount=6\r\n"
                          "[TargetSize_0]\r\nDesc=DVD-5\r\nSize=4450\r\n"
                          "[TargetSize_1]\r\nSize=8100\r\n"
                          "[TargetSize_2]\r\nDesc=Nothing\r\nSize=0\r\n"
                          "[TargetSize_3]\r\nDesc=Less\r\nSize=-5\r\n"
                          "[TargetSize_4]\r\nDesc=Same size\r\nSize=4450\r\n"
                          "[TargetSize_5]\r\nDesc=\r\nSize=700\r\n");
    fixture.dir.writeFile("DSSCUST.dat", "[TargetSize]\r\nItemCount=1\r\n[TargetSize_0]\r\nDesc=Mine\r\nSize=2000\r\n");
    thePreferenceConfig.m_nShrinkSize = 4450;
    std::vector<Entry> entries;
    // GetCurSel gives -1 for no selection, so -2 still standing afterwards means that the handler
    // didn't run.
    int selected = -2;
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        entries = ComboEntries(dlg);
        selected = ((CComboBox*)dlg->GetDlgItem(IDC_TS_SIZE_LIST))->GetCurSel();
        UiAnswers::click(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, Run());
    std::vector<Entry> expected = {
        {"DVD-5", 4450}, {"TargetSize_1", 8100}, {"Same size", 4450}, {"Mine", 2000}, {"[Custom size...]", 0}};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(2, selected) << "the last entry of the chosen size";
}

TEST_F(SettingsDialog, GarbageOrMissingPresetFilesLeaveTheEditorEntryAndTheSize)
{
    // The length of 30 is passed because the text starts with a zero byte, which would otherwise
    // end the string at once.
    fixture.dir.writeFile("DSS.dat", std::string("\x00\xff\x13garbage[[[\r\nItemCount=zz\r\n\xfe", 30));
    thePreferenceConfig.m_nShrinkSize = 4321;
    std::vector<Entry> entries;
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        entries = ComboEntries(dlg);
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run());
    EXPECT_EQ((std::vector<Entry>{{"[Custom size...]", 0}}), entries);
    // No entry offers 4321. OK must then leave the size alone and not take the 0 of the editor
    // entry.
    EXPECT_EQ(4321, thePreferenceConfig.m_nShrinkSize);
}

TEST_F(SettingsDialog, OkKeepsTheChoicesAndCancelNothing)
{
    fixture.dir.writeFile("DSS.dat", "[TargetSize]\r\nItemCount=2\r\n[TargetSize_0]\r\nDesc=DVD-5\r\nSize=4450\r\n"
                                     "[TargetSize_1]\r\nDesc=DVD-9\r\nSize=8100\r\n");
    std::string work = fixture.dir.makeDir("work");
    thePreferenceConfig.m_nShrinkSize = 4450;
    thePreferenceConfig.m_nAutoEject = 1;
    CString freeText;
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        dlg->GetDlgItemText(IDC_TS_FREE_SPACE, freeText);
        dlg->SetDlgItemText(IDC_TS_WORK_FOLDER, work.c_str());
        dlg->CheckDlgButton(IDC_TS_NO_EJECT, BST_CHECKED);
        SelectSize(dlg, 1);
        UiAnswers::click(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, Run());
    EXPECT_EQ(4450, thePreferenceConfig.m_nShrinkSize);
    EXPECT_EQ(1, thePreferenceConfig.m_nAutoEject);
    EXPECT_STREQ(fixture.dir.path().c_str(), thePreferenceConfig.m_szWorkFolder);
    EXPECT_NE(-1, freeText.Find(" bytes    ")) << (LPCSTR)freeText;

    // The second Run builds a new dialog from the unchanged preferences, so the same three changes
    // are made again, this time ended with OK.
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_TS_WORK_FOLDER, work.c_str());
        dlg->CheckDlgButton(IDC_TS_NO_EJECT, BST_CHECKED);
        SelectSize(dlg, 1);
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run());
    EXPECT_EQ(8100, thePreferenceConfig.m_nShrinkSize);
    EXPECT_EQ(0, thePreferenceConfig.m_nAutoEject) << "checked means: do not eject";
    EXPECT_STREQ(work.c_str(), thePreferenceConfig.m_szWorkFolder);
}

TEST_F(SettingsDialog, AFolderThatCannotBeWrittenKeepsTheDialogOpen)
{
    std::string missing = fixture.dir.file("no such folder");
    bool stillOpen = false;
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        dlg->SetDlgItemText(IDC_TS_WORK_FOLDER, missing.c_str());
        UiAnswers::click(dlg, IDOK);
        // A dialog that had accepted OK would be hidden by now. The Cancel after this check is
        // what lets DoModal return.
        stillOpen = ::IsWindowVisible(dlg->GetSafeHwnd()) != FALSE;
        UiAnswers::click(dlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, Run());
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("This folder cannot be written to: " + missing, ui.prompts()[0].text);
    EXPECT_STREQ(fixture.dir.path().c_str(), thePreferenceConfig.m_szWorkFolder);
}

TEST_F(SettingsDialog, TheEditorEntryAddsASizeThatIsKeptAndChosen)
{
    fixture.dir.writeFile("DSS.dat", "[TargetSize]\r\nItemCount=1\r\n[TargetSize_0]\r\nDesc=DVD-5\r\nSize=4450\r\n");
    fixture.dir.writeFile("DSSCUST.dat", "[TargetSize]\r\nItemCount=1\r\n[TargetSize_0]\r\nDesc=Mine\r\nSize=2000\r\n");
    // Both handlers must be in place before Run, because choosing the editor entry opens the
    // editor from inside the settings handler.
    ui.onDialog(IDD_CUSTOM_SIZE, [&](CDialog* editor) {
        editor->SetDlgItemText(IDC_CS_SIZE, "3000");
        UiAnswers::click(editor, IDC_CS_ADD);
        UiAnswers::click(editor, IDOK);
    });
    std::vector<Entry> entries;
    int selected = -2;
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        SelectSize(dlg, 2);  // the editor entry
        // Read after the editor has closed. The new size was put in before the editor entry, which
        // moved from index 2 to 3, so index 2 is now "3000 MB" and is the selected one.
        entries = ComboEntries(dlg);
        selected = ((CComboBox*)dlg->GetDlgItem(IDC_TS_SIZE_LIST))->GetCurSel();
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run());
    std::vector<Entry> expected = {{"DVD-5", 4450}, {"Mine", 2000}, {"3000 MB", 3000}, {"[Custom size...]", 0}};
    EXPECT_EQ(expected, entries);
    EXPECT_EQ(2, selected);
    EXPECT_EQ(3000, thePreferenceConfig.m_nShrinkSize);
    // The custom file went from one section to two; DVD-5 comes from the fixed file and isn't
    // counted here.
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("TargetSize", "ItemCount", 0, custom.c_str()));
}

TEST_F(SettingsDialog, EditorClosedWithNothingLeavesTheSizeAsItWas)
{
    thePreferenceConfig.m_nShrinkSize = 4450;
    // There is no preset file in this test, so the editor opens on an empty list and OK closes it
    // without a size.
    ui.onDialog(IDD_CUSTOM_SIZE, [&](CDialog* editor) { UiAnswers::click(editor, IDOK); });
    ui.onDialog(IDD_TARGET_SIZE, [&](CDialog* dlg) {
        SelectSize(dlg, 0);  // the editor entry is the only one
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run());
    EXPECT_EQ(4450, thePreferenceConfig.m_nShrinkSize) << "a DVD is never shrunk to 0 bytes";
    // With -1 as the default, a 0 shows that the editor stored a count even for an empty list.
    EXPECT_EQ(0, (int)GetPrivateProfileIntA("TargetSize", "ItemCount", -1, custom.c_str()));
}

namespace {

// Run passes the current size in through m_nSize and copies the result to chosen, since the dialog
// object ends with Run. The result is copied after Cancel as well as after OK.
class CustomSizes : public ::testing::Test {
protected:
    INT_PTR Run(int size)
    {
        CCustomSizeDlg dlg;
        dlg.m_strPath = path.c_str();
        dlg.m_nSize = size;
        INT_PTR result = dlg.DoModal();
        chosen = dlg.m_nSize;
        return result;
    }
    AppFixture fixture;
    // Built from fixture.dir, so it must be declared after fixture: members are initialised in the
    // order of their declaration.
    std::string path = fixture.dir.file("DSSCUST.dat");
    int chosen = -1;
    UiAnswers ui;
};

}  // namespace

TEST_F(CustomSizes, AddRefusesNothingAndDuplicatesDeleteKeepsAPlace)
{
    fixture.dir.writeFile("DSSCUST.dat", "[TargetSize]\r\nItemCount=3\r\n[TargetSize_0]\r\nDesc=A\r\nSize=100\r\n"
                                         "[TargetSize_1]\r\nDesc=B\r\nSize=200\r\n[TargetSize_2]\r\nDesc=C\r\nSize=300\r\n");
    std::vector<Entry> afterAdds, afterDeletes;
    int selectedAt = -2, focusOnEdit = 0, selectedAfterDelete = -2;
    ui.onDialog(IDD_CUSTOM_SIZE, [&](CDialog* dlg) {
        CListBox* list = (CListBox*)dlg->GetDlgItem(IDC_CS_LIST);
        selectedAt = list->GetCurSel();
        dlg->SetDlgItemText(IDC_CS_SIZE, "0");
        UiAnswers::click(dlg, IDC_CS_ADD);
        // Taken right after the refused 0: the prompt has been answered and the focus must be back
        // in the size field for another try.
        focusOnEdit = ::GetFocus() == dlg->GetDlgItem(IDC_CS_SIZE)->GetSafeHwnd();
        // B already has the size 200, so this add is refused although its text would be a new one.
        dlg->SetDlgItemText(IDC_CS_SIZE, "200");
        UiAnswers::click(dlg, IDC_CS_ADD);
        // The highest number that the prompt names is itself accepted, and it still fits an int,
        // whose limit is 2147483647.
        dlg->SetDlgItemText(IDC_CS_SIZE, "999999999");
        UiAnswers::click(dlg, IDC_CS_ADD);
        afterAdds = ListEntries(dlg);
        // The Delete key in the list, then the button on the last entry.
        list->SetCurSel(1);
        MSG msg = {list->GetSafeHwnd(), WM_KEYDOWN, VK_DELETE, 0};
        // Keys are caught here before the list sees them, so the message is handed over directly
        // instead of waiting for the message loop.
        dlg->PreTranslateMessage(&msg);
        selectedAfterDelete = list->GetCurSel();
        // Deleting B at index 1 moved C there and left A, C and 999999999 MB. The last of these,
        // at index 2, goes next.
        list->SetCurSel(list->GetCount() - 1);
        UiAnswers::click(dlg, IDC_CS_DELETE);
        afterDeletes = ListEntries(dlg);
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run(200));
    EXPECT_EQ(1, selectedAt) << "the entry of the current size";
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_EQ("Enter a size from 1 to 999999999 MB.", ui.prompts()[0].text);
    EXPECT_EQ("This size is already in the list.", ui.prompts()[1].text);
    EXPECT_TRUE(focusOnEdit);
    EXPECT_EQ((std::vector<Entry>{{"A", 100}, {"B", 200}, {"C", 300}, {"999999999 MB", 999999999}}), afterAdds);
    EXPECT_EQ(1, selectedAfterDelete) << "the entry now at the same place";
    EXPECT_EQ((std::vector<Entry>{{"A", 100}, {"C", 300}}), afterDeletes);
    // With index 2 deleted, the selection is on C, so OK gives 300 although the dialog was opened
    // with 200.
    EXPECT_EQ(300, chosen) << "the selected entry";
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("TargetSize", "ItemCount", 0, path.c_str()));
    char text[100] = {};
    // C was read from TargetSize_2. Saving numbers the sections anew from 0 without gaps, so it is
    // now in TargetSize_1.
    GetPrivateProfileStringA("TargetSize_1", "Desc", "", text, sizeof(text), path.c_str());
    EXPECT_STREQ("C", text);
}

TEST_F(CustomSizes, OkWithANumberNotAboveZeroStaysOpenWhileTheListHasEntries)
{
    fixture.dir.writeFile("DSSCUST.dat", "[TargetSize]\r\nItemCount=1\r\n[TargetSize_0]\r\nDesc=A\r\nSize=100\r\n");
    bool stillOpen = false;
    ui.onDialog(IDD_CUSTOM_SIZE, [&](CDialog* dlg) {
        // A number not above 0 is no size to return, and since the list has an entry, OK keeps the
        // editor open. With an empty list, as in EditorClosedWithNothingLeavesTheSizeAsItWas, OK
        // closes it.
        dlg->SetDlgItemText(IDC_CS_SIZE, "-3");
        UiAnswers::click(dlg, IDOK);
        stillOpen = ::IsWindowVisible(dlg->GetSafeHwnd()) != FALSE;
        dlg->SetDlgItemText(IDC_CS_SIZE, "4000");
        // Add was not pressed: OK takes 4000 from the field, puts it into the list and returns it
        // as the choice.
        UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(IDOK, Run(100));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(4000, chosen);
    EXPECT_EQ(2, (int)GetPrivateProfileIntA("TargetSize", "ItemCount", 0, path.c_str())) << "the typed size joins";
}
