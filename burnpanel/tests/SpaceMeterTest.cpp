// The disc-space meter: size texts, normalised sizes, drives, groups and
// the rows it draws.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "BurnPanelResIds.h"
#include "CSpaceMeter.h"
#include "SpaceText.h"
#include "testkit/ProgramRun.h"

namespace {

// The page's statics as the meter leaves them.
struct Cell {
    std::string text;
    // Shown from the start, so a row counts as hidden only after the meter has hidden its cells
    // itself.
    bool shown = true;
    // Neither red nor black, so a cell the meter never coloured fails both colour checks.
    COLORREF color = RGB(1, 2, 3);
};

// Keeps the last text, visibility and colour per control id, so a test can look at the state after
// several draws, including what an earlier draw left behind.
class TableView : public ISpaceMeterView {
public:
    BOOL IsReady() override { return ready; }
    void SetText(UINT id, LPCTSTR text) override { cells[id].text = text; }
    void Show(UINT id, BOOL show) override { cells[id].shown = show != 0; }
    void SetColor(UINT id, COLORREF color) override { cells[id].color = color; }
    // Reading a cell that was never written creates it with the defaults, so a check that the map
    // is empty must not come after a call of this.
    const Cell& At(int row, int column) { return cells[CSpaceMeter::RowControl(row, column)]; }
    bool RowShown(int row, int first = 0) {
        for (int c = first; c < CSpaceMeter::kColumns; ++c)
            if (!At(row, c).shown) return false;
        return true;
    }
    // Not the opposite of RowShown: a row with some cells shown and some hidden fails both.
    bool RowHidden(int row, int first = 0) {
        for (int c = first; c < CSpaceMeter::kColumns; ++c)
            if (At(row, c).shown) return false;
        return true;
    }
    BOOL ready = TRUE;
    std::map<UINT, Cell> cells;
};

const COLORREF kRed = RGB(255, 0, 0), kBlack = RGB(0, 0, 0);

// Loads the resource library as a data file, for its strings and not its code. The tests use this
// fixture under two aliases, and the set-up runs once for each suite name, so s_res is set again
// for the second.
class BurnPanelRes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_res = ::LoadLibraryExA((testkit::BinFolder() + "\\BurnPanelRes.dll").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
    }
    // Static because the set-up runs before a test object exists.
    static HINSTANCE s_res;
};
HINSTANCE BurnPanelRes::s_res = nullptr;

using SizeText = BurnPanelRes;
using Meter = BurnPanelRes;

TEST_F(SizeText, MegabytesUpToAGigabyteThenGigabytes) {
    // A failed load must stop the test here: the built-in formats give the same texts, so the
    // cases below would pass without the library.
    ASSERT_NE(s_res, nullptr);
    // The gigabyte texts come from whole megabytes: 4,700,000,000 bytes are 4482 of them, and 4482
    // / 1024 = 4.38.
    struct {
        ULONGLONG bytes;
        const char* text;
    } cases[] = {
        {0, "0.00 MB"},
        {1023, "0.00 MB"},  // whole kilobytes only
        {1536 * 1024, "1.50 MB"},
        {1ULL << 30, "1024.00 MB"},  // exactly 2^30 still in megabytes
        {(1ULL << 30) + 1, "1.00 GB"},
        {4700000000ULL, "4.38 GB"},
        {(5ULL << 30) + (512ULL << 20), "5.50 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(SpaceSizeText(s_res, c.bytes)), c.text) << c.bytes;
    // Without the resource library the same forms are built in.
    EXPECT_EQ(std::string(SpaceSizeText(nullptr, 1ULL << 30)), "1024.00 MB");
}

TEST(SpaceNormalised, CountsMegabytesAsDiscMakersDo) {
    // 4700 * 1024 / 1000 is 4812.8, cut to 4812.
    EXPECT_EQ(SpaceNormalised(4700000000ULL), 4812ULL << 20);
    EXPECT_EQ(SpaceNormalised(999999), 0ULL);
    EXPECT_EQ(SpaceNormalised(1000000000ULL), 1000ULL << 20);  // 1000 is not above 1000
    // One megabyte more than the line above starts the scaling: 1001 becomes 1025.
    EXPECT_EQ(SpaceNormalised(1001000000ULL), (1001ULL * 1024 / 1000) << 20);
    EXPECT_EQ(SpaceNormalised(700000000ULL), 700ULL << 20);
}

TEST(SpaceDrive, OfPaths) {
    // The drive keeps the case it was typed in ("e:" stays "e:"). A server without a share, a
    // relative path and a digit before the colon all end at C:.
    struct {
        const char* path;
        const char* drive;
    } cases[] = {
        {"D:\\Work\\x", "D:"}, {"e:", "e:"},        {"F", "F:"},     {"", "C:"},
        {"\\\\server\\share\\out\\DVD.iso", "\\\\server\\share"},    {"//nas/media/x", "\\\\nas\\media"},
        {"\\\\server", "C:"},  {"relative\\x", "C:"}, {"1:\\x", "C:"},
    };
    for (const auto& c : cases) EXPECT_EQ(std::string(SpaceDriveOfPath(c.path)), c.drive) << c.path;
}

TEST_F(Meter, GroupsByDriveIgnoringCaseInDriveOrder) {
    TableView view;
    CSpaceMeter meter(s_res, &view);
    // D: is added before C:, so finding C: at the front below shows the sorting and not the order
    // of the calls.
    meter.AddItem(0, "d:\\work", 100, "100", 0, TRUE);
    meter.AddItem(2, "D:\\out\\DVD.iso", 50, "50", 0, TRUE);
    meter.AddItem(1, "C:\\folder", 10, "10", 0, TRUE);
    ASSERT_EQ(meter.Groups().size(), 2u);
    EXPECT_EQ(std::string(meter.Groups().front().strDrive), "C:");
    const CSpaceGroup& d = meter.Groups().back();
    EXPECT_EQ(d.items.size(), 2u);
    EXPECT_EQ(d.Required(), 150u);
    // Moving the work item to C: leaves D: with the image only; removing the
    // image empties D:, which goes.
    ASSERT_NE(meter.MoveItem(0, "c:\\other"), nullptr);
    // The 10 bytes of item 1 plus the 100 that moved in.
    EXPECT_EQ(meter.Groups().front().Required(), 110u);
    EXPECT_TRUE(meter.RemoveItem(2));
    EXPECT_EQ(meter.Groups().size(), 1u);
    EXPECT_FALSE(meter.RemoveItem(2));
    EXPECT_EQ(meter.MoveItem(2, "E:\\"), nullptr);
    // Re-adding an item takes it out of its old group.
    meter.AddItem(1, "E:\\x", 7, "7", 0, TRUE);
    EXPECT_EQ(std::string(meter.FindItemGroup(1)->strDrive), "E:");
    // Item 0, moved here earlier, is what remains on C:.
    EXPECT_EQ(meter.FindGroup("C:")->items.size(), 1u);
}

TEST_F(Meter, DiscGroupKeepsItsFlagWhenAnotherItemJoins) {
    TableView view;
    CSpaceMeter meter(s_res, &view);
    // The second item comes with class 0, which must not clear what the disc item set.
    meter.AddItem(SPACE_ITEM_DISC, "E:", 100, "100", 2, TRUE);
    meter.AddItem(SPACE_ITEM_IMAGE, "E:\\DVD.iso", 10, "10", 0, TRUE);
    EXPECT_TRUE(meter.FindGroup("E:")->bDisc);
    meter.RemoveItem(SPACE_ITEM_DISC);
    // The image still holds the group, so it can be looked up; the flag went with the disc item.
    EXPECT_FALSE(meter.FindGroup("E:")->bDisc);
}

TEST_F(Meter, FirstShortGroupSkipsTheDiscAndEqualIsNotShort) {
    TableView view;
    CSpaceMeter meter(s_res, &view);
    meter.AddItem(SPACE_ITEM_DISC, "A:", 900, "", 2, TRUE);  // the disc sorts first and is short
    meter.AddItem(SPACE_ITEM_WORK, "C:\\w", 500, "", 0, TRUE);
    meter.AddItem(SPACE_ITEM_IMAGE, "D:\\i", 300, "", 0, TRUE);
    meter.SetAvailable("A:", 100, "");
    // The lower-case drive must reach the group made from "C:\w".
    meter.SetAvailable("c:", 500, "");  // equal: enough
    meter.SetAvailable("D:", 299, "");
    CString drive;
    ASSERT_TRUE(meter.FirstShortGroup(&drive));
    EXPECT_EQ(std::string(drive), "D:");
    meter.SetAvailable("D:", 300, "");
    // The disc still lacks 800 bytes here and is passed over.
    EXPECT_FALSE(meter.FirstShortGroup(&drive));
    meter.SetAvailable("C:", 499, "");
    ASSERT_TRUE(meter.FirstShortGroup(&drive));
    EXPECT_EQ(std::string(drive), "C:");
}

TEST_F(Meter, DiscBelowTwoHardDisksWithItsNormalisedLine) {
    TableView view;
    CSpaceMeter meter(s_res, &view);
    // The disc's drive sorts between the two hard disks, yet its row must come below both. C:
    // needs twice what it has, while F: has exactly enough.
    meter.AddItem(SPACE_ITEM_WORK, "C:\\work", 2000000000ULL, "", 0, TRUE);
    meter.AddItem(SPACE_ITEM_IMAGE, "F:\\DVD.iso", 100, "", 0, TRUE);
    meter.AddItem(SPACE_ITEM_DISC, "E:", 4700000000ULL, "", 2, TRUE);
    meter.SetAvailable("C:", 1000000000ULL, SpaceSizeText(s_res, 1000000000ULL));  // short: red
    meter.SetAvailable("F:", 100, "100 B");                                         // equal: black
    meter.SetAvailable("E:", 4700372992ULL, SpaceSizeText(s_res, 4700372992ULL));
    meter.Draw();

    EXPECT_EQ(view.At(0, 0).text, "Required/Available hard disk space:");
    EXPECT_EQ(view.At(0, 1).text, "(C:)");
    // The items came with empty texts, so this size is made from the bytes: 1907 whole megabytes /
    // 1024 = 1.86.
    EXPECT_EQ(view.At(0, 2).text, "1.86 GB");
    // 1,000,000,000 bytes are below 2^30 and so stay in megabytes: 976562 KB / 1024 = 953.67.
    EXPECT_EQ(view.At(0, 4).text, "953.67 MB");
    // The colour checks start at the drive column and leave the caption out.
    for (int c = 1; c < 5; ++c) EXPECT_EQ(view.At(0, c).color, kRed) << c;
    // The hard disks share one caption, on the first of their rows.
    EXPECT_EQ(view.At(1, 0).text, "");
    EXPECT_EQ(view.At(1, 1).text, "(F:)");
    for (int c = 1; c < 5; ++c) EXPECT_EQ(view.At(1, c).color, kBlack) << c;
    EXPECT_EQ(view.At(2, 0).text, "Required/Available disc space:");
    EXPECT_EQ(view.At(2, 1).text, "(E:)");
    EXPECT_EQ(view.At(2, 2).text, "4.38 GB");
    EXPECT_EQ(view.At(2, 2).color, kBlack);
    // 4812 / 1024 = 4.699, written with two decimals.
    EXPECT_EQ(view.At(3, 2).text, "(4.70 GB)");  // 4812 x 2^20
    EXPECT_EQ(view.At(3, 4).text, "(" + std::string(SpaceSizeText(s_res, SpaceNormalised(4700372992ULL))) + ")");
    EXPECT_TRUE(view.RowShown(0) && view.RowShown(1) && view.RowShown(2));
    EXPECT_TRUE(view.RowShown(3, CSpaceMeter::kRequired));
    EXPECT_TRUE(view.RowHidden(4));

    // A CD has no second line; a collapsed meter shows no row.
    meter.SetDiscClass("E:", 0);
    meter.Draw();
    // The earlier draw showed these cells, so this draw has to hide them again.
    EXPECT_TRUE(view.RowHidden(3, CSpaceMeter::kRequired));
    meter.Expand(FALSE);
    meter.Draw();
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(view.RowHidden(row, CSpaceMeter::kDrive)) << row;
}

TEST_F(Meter, FiveRowsAtMost) {
    TableView view;
    CSpaceMeter meter(s_res, &view);
    const char* paths[] = {"C:\\", "D:\\", "F:\\", "G:\\", "H:\\", "I:\\"};
    // The ids must differ, as adding an id again takes it out of its former group; five drives get
    // 10 to 14 and the last the work item's id.
    for (int i = 0; i < 6; ++i) meter.AddItem(i == 5 ? SPACE_ITEM_WORK : 10 + i, paths[i], 1, "", 0, TRUE);
    meter.AddItem(SPACE_ITEM_DISC, "E:", 1, "", 2, TRUE);
    meter.Draw();
    const char* drives[] = {"(C:)", "(D:)", "(F:)", "(G:)", "(H:)"};  // the disc and I: find no row
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(view.At(row, 1).text, drives[row]) << row;
        EXPECT_TRUE(view.RowShown(row, CSpaceMeter::kDrive)) << row;
    }
    // Looks through all the recorded cells, not just the five drive columns, so the disc's drive
    // would be found wherever it was written.
    for (const auto& cell : view.cells) EXPECT_NE(cell.second.text, "(E:)");
}

TEST_F(Meter, OnlyTheDisc) {
    TableView view;
    CSpaceMeter meter(nullptr, &view);  // built-in captions
    // With no hard disk the disc moves up to the first row. Class 1 gets no second line, unlike
    // class 2 in the tests above.
    meter.AddItem(SPACE_ITEM_DISC, "E:", 10, "", 1, TRUE);
    meter.Draw();
    EXPECT_EQ(view.At(0, 0).text, "Required/Available disc space:");
    EXPECT_EQ(view.At(0, 1).text, "(E:)");
    EXPECT_TRUE(view.RowShown(0));
    EXPECT_TRUE(view.RowHidden(1, CSpaceMeter::kRequired));
    // Nothing is drawn without a window.
    view.cells.clear();
    view.ready = FALSE;
    meter.Draw();
    // Each call of the view that writes would have made a cell, so an empty map means that none
    // was made.
    EXPECT_TRUE(view.cells.empty());
}

}  // namespace
