// Recorder and file-system combo boxes in a real window, filled from the
// device list over virtual recorders.

#include "DeviceListWorld.h"

#include <testkit/AfxHostWindow.h>

#include "TestSupport.h"
#include "RecorderCombo.h"
#include "media_ids.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// A DVD-RAM writer that reads CDs and writes nothing else.
RecorderSetup RamWriter(char letter) {
    RecorderSetup r = EngineWorld::dvdWriter(letter);
    // Replaces the whole capability word of the DVD writer, so none of its other write abilities
    // remain to match a mask.
    r.caps = 0x80002000;
    // Keeps this device apart from CdReader, which uses 3, when both are in one world.
    r.address[1] = 4;
    return r;
}

RecorderSetup CdReader(char letter) {
    RecorderSetup r = EngineWorld::dvdReader(letter);
    r.caps = 0x00002000;
    // Differs from the 4 of RamWriter, as both are attached in the mask test.
    r.address[1] = 3;
    r.medium = "CD-ROM";
    return r;
}

}  // namespace

class ComboTest : public DeviceListWorld {
protected:
    void SetUp() override {
        LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(NULL, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
        // A failed assertion here skips the test body but still runs TearDown, which is why
        // TearDown checks the window handle first.
        ASSERT_TRUE(host.CreateEx(0, cls, "Recorders", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 480, 300),
                                  nullptr, 0));
        // The height of 190 covers the opened list, not just the closed box. There is no CBS_SORT,
        // so items stay in the order they were added, and the tests compare that order.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(10, 10, 120, 200), &host,
                                 1000));
        testkit::PumpMessages();
    }
    void TearDown() override {
        // Destroying the host takes the combo, its child window, with it. Both go, and their last
        // messages are pumped, before the base class takes down the device world.
        if (host.m_hWnd) host.DestroyWindow();
        testkit::PumpMessages();
        DeviceListWorld::TearDown();
    }

    // The item data of the box in order.
    std::string Items() {
        std::string items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            int data = (int)combo.GetItemData(i);
            // The "no recorder" item carries 0, which as a character would put a NUL into the
            // string, so it is written as '0'.
            items += data ? (char)data : '0';
        }
        return items;
    }
    // File system codes such as 0x10004 do not fit a character, so they are compared as whole
    // numbers and not through Items.
    std::vector<DWORD> Codes() {
        std::vector<DWORD> codes;
        for (int i = 0; i < combo.GetCount(); ++i) codes.push_back((DWORD)combo.GetItemData(i));
        return codes;
    }

    testkit::HostWnd host;
    CComboBox combo;
};

struct MaskCase {
    DWORD mask;
    const char* items;  // drive letters of the items, '0' for "no recorder"
};

class RecorderMaskTest : public ComboTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RecorderMaskTest, ListsTheRecordersOfTheMask) {
    // E and F are plain writers, while G has the capability 0x2000 alone. That bit is in just one
    // of the masks below, 0xFF002000, and that is the one case that lists G.
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), CdReader('G'), RamWriter('H')}));
    const MaskCase& c = GetParam();
    const int selected = gfnFillRecorderCombo(&combo, 'F', c.mask);
    EXPECT_EQ(c.items, Items());
    // The wanted recorder is selected when listed, else the first item.
    const std::string items = Items();
    const int wanted = gfnFindComboItemData(&combo, 'F');
    // For mask 0x0FFF0000 the items are "EF" and F is found at 1. For 0x80000000 the list is "0",
    // F is missing and index 0 is taken. An empty list has no selection, hence -1.
    const int expected = items.empty() ? -1 : wanted >= 0 ? wanted : 0;
    EXPECT_EQ(expected, selected);
    EXPECT_EQ(expected, combo.GetCurSel());
    // Two results must be kept apart: 0 means the "no recorder" item is selected, -1 means nothing
    // is selected.
    EXPECT_EQ(expected < 0 ? -1 : items[expected] == '0' ? 0 : (int)items[expected], gfnGetComboSelData(&combo));

    // The names are the device list's display names.
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        char name[300];
        // Letter 0 is looked up as well, so the device list has to supply a name for the "no
        // recorder" item too.
        ASSERT_EQ(S_OK, theDeviceList.GetDisplayName((int)combo.GetItemData(i), name, sizeof name));
        EXPECT_STREQ(name, text);
    }
}

// The four masks with the top bit set end in the "no recorder" item. With that bit alone nothing
// else is listed, not even H, whose capability word holds the same bit.
INSTANTIATE_TEST_SUITE_P(Masks, RecorderMaskTest,
                         ::testing::Values(MaskCase{0x8FFF0000, "EFH0"}, MaskCase{0x0FFF0000, "EF"},
                                           MaskCase{0xFF002000, "EFGH0"}, MaskCase{0xFF100000, "EFH0"},
                                           MaskCase{0x80000000, "0"}, MaskCase{0x00100000, ""}),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             char name[16];
                             // Test names may hold just letters, digits and underscores and must
                             // differ within the suite; the mask in hex, as in Mask0FFF0000, meets
                             // both.
                             snprintf(name, sizeof name, "Mask%08lX", (unsigned long)info.param.mask);
                             return std::string(name);
                         });

TEST_F(ComboTest, RecorderSelection) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}));
    // The items are E, F and "no recorder", so F is index 1 and letter 0 is index 2. Filling again
    // replaces the old items, otherwise the later indexes would not hold.
    EXPECT_EQ(1, gfnFillRecorderCombo(&combo, 'F', 0x8FFF0000));
    EXPECT_EQ(2, gfnFillRecorderCombo(&combo, 0, 0x8FFF0000));
    EXPECT_EQ(0, gfnGetComboSelData(&combo));
    // A letter that is not listed selects the first recorder.
    EXPECT_EQ(0, gfnFillRecorderCombo(&combo, 'X', 0x8FFF0000));
    EXPECT_EQ('E', gfnGetComboSelData(&combo));
    // Without the top bit there is no "no recorder" item to find for letter 0, so the first
    // recorder, E, is selected.
    EXPECT_EQ(0, gfnFillRecorderCombo(&combo, 0, 0x0FFF0000));
    // An empty list.
    EXPECT_EQ(-1, gfnFillRecorderCombo(&combo, 'E', 0x00100000));
    EXPECT_EQ(-1, gfnGetComboSelData(&combo));
    EXPECT_EQ(-1, gfnFindComboItemData(&combo, 'E'));
    EXPECT_EQ(-1, gfnFindComboItemData(&combo, -5));
}

TEST_F(ComboTest, RecordersWithoutAReadableNameAreLeftOut) {
    ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F'), RamWriter('H')}));
    // The fault is added after the world is up, so it strikes while the combo reads the names. F
    // is dropped although it is the wanted letter, and the selection falls back to index 0.
    CurrentWorld().addFault(Fault("GetDeviceName", 'F', E_FAIL, 0));
    EXPECT_EQ(0, gfnFillRecorderCombo(&combo, 'F', 0x8FFF0000));
    EXPECT_EQ("EH0", Items());
}

struct FileSystemCase {
    const char* name;
    DWORD discKind;
    BOOL wide;
    BOOL restricted;
    std::vector<DWORD> codes;
};

class FileSystemComboTest : public ComboTest, public ::testing::WithParamInterface<FileSystemCase> {};

TEST_P(FileSystemComboTest, OffersTheFileSystemsOfTheDiscKind) {
    const FileSystemCase& c = GetParam();
    pyrelle_test::AppFixture fx;
    // The restriction is read from the application and is not an argument, so it has to be set
    // before the fill.
    fx.app.m_bRestricted = c.restricted;
    const int selected = gfnFillFileSystemCombo(&combo, 0x20004, c.discKind, c.wide);
    EXPECT_EQ(c.codes, Codes());
    const int wanted = gfnFindComboItemData(&combo, 0x20004);
    // 0x20004 is at index 3 for "Cd" and at 4 for "CdWide", where code 4 is inserted before it.
    // "KindOne" lacks it and selects 0; "NothingOffered" gives -1.
    EXPECT_EQ(c.codes.empty() ? -1 : wanted >= 0 ? wanted : 0, selected);
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text, name;
        combo.GetLBText(i, text);
        EXPECT_TRUE(gfnGetFileSystemName((DWORD)combo.GetItemData(i), &name));
        EXPECT_EQ(std::string(name), std::string(text));
    }
}

// The restriction cuts the list of kind 0 down to code 5 but leaves that of kind 0x10000 as it is.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileSystemComboTest,
    ::testing::Values(FileSystemCase{"Cd", 0, FALSE, FALSE, {1, 5, 0x10004, 0x20004, 0x30004}},
                      FileSystemCase{"CdWide", 0, TRUE, FALSE, {1, 5, 4, 0x10004, 0x20004, 0x30004}},
                      FileSystemCase{"KindOne", 1, FALSE, FALSE, {1, 5, 4}},
                      FileSystemCase{"Dvd", 0x10000, FALSE, FALSE, {0x10004, 0x20004, 0x30004}},
                      FileSystemCase{"DvdAndData", 0x10001, FALSE, FALSE, {1, 5, 4, 0x10004, 0x20004, 0x30004}},
                      FileSystemCase{"Restricted", 0, FALSE, TRUE, {5}},
                      FileSystemCase{"RestrictedDvd", 0x10000, FALSE, TRUE, {0x10004, 0x20004, 0x30004}},
                      FileSystemCase{"NothingOffered", 0x100, FALSE, FALSE, {}}),
    [](const ::testing::TestParamInfo<FileSystemCase>& info) { return std::string(info.param.name); });

TEST_F(ComboTest, FileSystemNames) {
    CString name;
    // This code has a name although none of the kinds tested above offers it.
    EXPECT_TRUE(gfnGetFileSystemName(0x40004, &name));
    EXPECT_EQ("UDF 2.5", std::string(name));
    // The code is read from a flags word.
    EXPECT_TRUE(gfnGetFileSystemName(0x10004 | 0x2, &name));
    CString udf150;
    udf150.LoadString(IDS_FS_UDF150);
    EXPECT_EQ(std::string(udf150), std::string(name));
    // 0x2 alone names no file system. The call fails and also empties the string, which still held
    // the name from the call before.
    EXPECT_FALSE(gfnGetFileSystemName(0x2, &name));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_FALSE(gfnGetFileSystemName(0x50004, &name));
}

TEST_F(ComboTest, NoSelectionPicksTheFirstFileSystem) {
    // 0x777 is not in the list, so index 0 with code 1 is selected. Kind 1 lists 1, 5, 4, which
    // puts code 4 at index 2.
    EXPECT_EQ(0, gfnFillFileSystemCombo(&combo, 0x777, 0, FALSE));
    EXPECT_EQ(1, gfnGetComboSelData(&combo));
    EXPECT_EQ(2, gfnFillFileSystemCombo(&combo, 4, 1, FALSE));
    EXPECT_EQ(-1, gfnFillFileSystemCombo(&combo, 1, 0x100, FALSE));
}

TEST_F(ComboTest, DropWidthFitsTheWidestText) {
    combo.SetDroppedWidth(20);
    combo.AddString("short");
    const char* wide = "A rather long recorder name that does not fit the box";
    combo.AddString(wide);
    gfnFitComboDropWidth(&combo);
    CClientDC dc(&combo);
    // The text has to be measured in the combo's own font; a new device context starts with the
    // system font and would give another width.
    CFont* previous = dc.SelectObject(combo.GetFont());
    const int textWidth = dc.GetTextExtent(CString(wide)).cx;
    dc.SelectObject(previous);
    EXPECT_EQ(textWidth, combo.GetDroppedWidth());
    // A wider drop-down stays as it is.
    combo.SetDroppedWidth(textWidth + 300);
    gfnFitComboDropWidth(&combo);
    EXPECT_EQ(textWidth + 300, combo.GetDroppedWidth());
}
