// Recorders as Replikon sees them through TXDEVMGR: the drives repaired at
// start-up, the default recorder for a purpose, the recorder lists, and
// the program's imports of TXDEVMGR by ordinal.
#include "DriveHelpers.h"
#include "ReplikonTestSupport.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/EngineWorld.h"
#include "testkit/UiAnswers.h"

#include <kvs/TxDevMgr.h>

#include <gtest/gtest.h>

#include <set>

using namespace replikon_test;

namespace {

// E writes DVDs and CDs, F writes CDs, G only reads.
class ThreeRecorders : public ::testing::Test {
protected:
    // The drives have to be in the world before kvsInitDevice looks for them, hence write() first.
    // The ASSERT on the count makes gtest skip the test body when it fails, because the
    // expectations by letter mean nothing with another set of drives; TearDown still runs.
    void SetUp() override
    {
        world.add(testkit::EngineWorld::dvdWriter('E'))
            .add(testkit::EngineWorld::cdWriter('F'))
            .add(testkit::EngineWorld::dvdReader('G'))
            .write();
        kvsInitDevice();
        ASSERT_EQ(3, kvsGetTotalDevice());
    }
    void TearDown() override { kvsReleaseDevice(); }
    // Members are destroyed in reverse order, so the application fixture goes before the world,
    // and both only after TearDown has released the devices.
    testkit::EngineWorld world;
    AppFixture fixture;
};

}  // namespace

TEST_F(ThreeRecorders, StartUpRepairsDrivesThatAreNoRecorders)
{
    // Target and source are repaired separately. In the first row G is kept as a source although
    // it cannot write, and in the second 'Q' becomes 'E' while the source 0 passes through
    // untouched. The last target is 0x146, whose low byte is 'F'; code that cut the value down to
    // a char would keep 'F' instead of falling back to 'E'.
    struct Case {
        int target, source, wantTarget, wantSource;
    } cases[] = {
        {'F', 'G', 'F', 'G'},                                      // both known
        {'Q', 0, 'E', 0},                                          // target gone: first writer
        {REPLIKON_FOLDER_DRIVE, REPLIKON_FOLDER_DRIVE, 'E', REPLIKON_FOLDER_DRIVE},  // a folder source stays
        {0, 5, 0, 'E'},                                            // image target stays; 1..48 unknown
        {-1, -1, 'E', 'E'},
        {255, 61465, 'E', 61465},
        // A value whose low byte is a recorder's letter is no recorder.
        {0x100 | 'F', 'G', 'E', 'G'},
    };
    for (const Case& c : cases) {
        // 1234 is not an expected result in any row, so an output that InitDevices failed to write
        // shows up as a mismatch.
        int target = 1234, source = 1234;
        EXPECT_TRUE(fixture.app.InitDevices(c.target, c.source, &target, &source));
        EXPECT_EQ(c.wantTarget, target) << c.target;
        EXPECT_EQ(c.wantSource, source) << c.source;
    }
    // The lookup has to compare the whole number. 0x5241 ends in the byte of 'A' and 0x4545 in
    // that of 'E', yet both must give -1, while plain 'E' is index 0, the first drive added.
    EXPECT_EQ(-1, kvsGetDeviceIndex(21057)) << "0x5241 is not drive A";
    EXPECT_EQ(-1, kvsGetDeviceIndex(0x4500 | 'E'));
    EXPECT_EQ(0, kvsGetDeviceIndex('E'));
}

// With an empty world there is no writer to fall back to, so a remembered 'E' turns into -1 on
// both sides. The outputs start at 0, a value InitDevices accepts as a target, so -1 proves that
// they were written.
TEST(NoRecorders, BothDrivesBecomeNone)
{
    testkit::EngineWorld world;
    world.write();
    AppFixture fixture;
    int target = 0, source = 0;
    fixture.app.InitDevices('E', 'E', &target, &source);
    EXPECT_EQ(-1, target);
    EXPECT_EQ(-1, source);
    kvsReleaseDevice();
}

// The search returns the first match in device order, and E satisfies both masks ahead of F and G.
// Zero is the answer for no match, so callers must not take it for a drive letter.
TEST_F(ThreeRecorders, FirstDriveByCapabilities)
{
    EXPECT_EQ('E', FindFirstDriveByCaps(REPLIKON_TARGET_CAPS));
    EXPECT_EQ('E', FindFirstDriveByCaps(REPLIKON_SOURCE_CAPS));
    EXPECT_EQ(0, FindFirstDriveByCaps(REPLIKON_IMAGE_ENTRY)) << "the image-file bit alone names no recorder";
    EXPECT_EQ(0, FindFirstDriveByCaps(0x00000001));
}

class DriveLists : public testkit::HostWindowTest {
protected:
    void SetUp() override
    {
        testkit::HostWindowTest::SetUp();
        world.add(testkit::EngineWorld::dvdWriter('E')).add(testkit::EngineWorld::cdWriter('F')).write();
        kvsInitDevice();
        // The combo box needs the host window as its parent, so the base SetUp comes first.
        // CBS_SORT is left out on purpose of the row numbers: rows stay in the order they were
        // added, and the tests address them by index.
        ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE | WS_VSCROLL, CRect(10, 10, 300, 200),
                                 &host, 100));
    }
    void TearDown() override
    {
        kvsReleaseDevice();
        testkit::HostWindowTest::TearDown();
    }
    // Reads the number stored behind each row from top to bottom: a drive letter, or 0 for the
    // image file. An empty list gives an empty vector.
    std::vector<int> Items()
    {
        std::vector<int> items;
        for (int i = 0; i < combo.GetCount(); ++i)
            items.push_back((int)combo.GetItemData(i));
        return items;
    }
    testkit::EngineWorld world;
    AppFixture fixture;
    CComboBox combo;
};

TEST_F(DriveLists, FilledAndSelected)
{
    // The mask decides which rows appear, the wanted drive which one is selected. With E, F and
    // the image entry listed, wanted 0 is row 2 and 'F' is row 1, while 'Q' falls back to row 0.
    // When nothing matches the result is -1, which is also what GetCurSel reports for no
    // selection.
    struct Case {
        int wanted;
        DWORD mask;
        std::vector<int> items;
        int selected;
    } cases[] = {
        {0, 0x8FFF0000, {'E', 'F', 0}, 2},           // the image-file entry
        {'F', REPLIKON_TARGET_CAPS, {'E', 'F', 0}, 1},
        {'Q', REPLIKON_TARGET_CAPS, {'E', 'F', 0}, 0},  // unknown: the first
        {0, REPLIKON_IMAGE_ENTRY, {0}, 0},             // no recorders at all
        {'E', 0x00000001, {}, -1},                     // nothing matches
    };
    for (const Case& c : cases) {
        // The same combo box serves each case, so FillDriveCombo must clear the old rows;
        // otherwise the second case would find six rows instead of three.
        EXPECT_EQ(c.selected, FillDriveCombo(&combo, c.wanted, c.mask)) << std::hex << c.mask;
        EXPECT_EQ(c.items, Items()) << std::hex << c.mask;
        EXPECT_EQ(c.selected, combo.GetCurSel());
    }
    // The last case left the list empty, so it is filled again before the texts are read.
    FillDriveCombo(&combo, 0, REPLIKON_TARGET_CAPS);
    CString text, name;
    combo.GetLBText(2, text);
    EXPECT_EQ(CString("Image file (no recorder)"), text);
    char engineName[300] = {};
    ASSERT_TRUE(kvsGetDeviceName(0, engineName, sizeof(engineName)));
    combo.GetLBText(0, name);
    // The engine's name without its "<": the letter first, as users read it.
    ASSERT_EQ('<', engineName[0]);
    EXPECT_EQ(CString(engineName + 1), name);
}

TEST(Imports, ReplikonImportsTxDevMgrByOrdinalOnly)
{
    // This flag maps the program without running its entry point or loading its imports. Sections
    // lie at their virtual addresses, so the offsets in the headers can simply be added to the
    // base.
    HMODULE image = LoadLibraryExA(ReplikonExe().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    ASSERT_NE(nullptr, image);
    BYTE* base = (BYTE*)((ULONG_PTR)image & ~(ULONG_PTR)3);
    auto* nt = (IMAGE_NT_HEADERS32*)(base + ((IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    std::set<WORD> ordinals;
    bool found = false;
    for (auto* imp = (IMAGE_IMPORT_DESCRIPTOR*)(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (lstrcmpiA((const char*)(base + imp->Name), "TXDEVMGR.dll") != 0)
            continue;
        found = true;
        // The lookup table keeps the import as linked, while the loader may overwrite the address
        // table. Some linkers leave the first one out, and then the second is read.
        auto* thunk =
            (IMAGE_THUNK_DATA32*)(base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk));
        // A zero entry ends the table. The top bit marks an import by ordinal and the low 16 bits
        // hold the number: 0x80000019 is ordinal 25.
        for (; thunk->u1.Ordinal; ++thunk) {
            EXPECT_TRUE(IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal)) << "import by name";
            ordinals.insert((WORD)IMAGE_ORDINAL32(thunk->u1.Ordinal));
        }
    }
    // Freed ahead of the ASSERT, which leaves the test at once when it fails.
    FreeLibrary(image);
    ASSERT_TRUE(found);
    // 25 (waiting for a disc just loaded) serves the tray buttons' status lines.
    const std::set<WORD> contract = {1, 2, 3, 5, 6, 7, 8, 16, 17, 24, 25};
    // The two loops check different things: no ordinal outside the contract may appear, but only 1
    // to 8 without 4 must be there. 16, 17, 24 and 25 may be absent.
    for (WORD ordinal : ordinals)
        EXPECT_EQ(1u, contract.count(ordinal)) << "ordinal " << ordinal << " is not one Replikon uses";
    for (WORD ordinal : {1, 2, 3, 5, 6, 7, 8})
        EXPECT_EQ(1u, ordinals.count(ordinal)) << ordinal;
}

TEST_F(ThreeRecorders, TheTrayOpensBeforeTheQuestion)
{
    testkit::UiAnswers ui;
    // The answer is queued before the call because EjectAndAsk puts its question while it runs.
    ui.answerNext(IDCANCEL);
    EXPECT_EQ(IDCANCEL, EjectAndAsk('F', "Put the blank disc in the recorder.", MB_OKCANCEL | MB_ICONINFORMATION));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("Put the blank disc in the recorder.", ui.prompts()[0].text);
    EXPECT_EQ((UINT)(MB_OKCANCEL | MB_ICONINFORMATION), ui.prompts()[0].type);
    EXPECT_EQ("open", world.key('F', "Tray"));
    // Drive 0 gives -1, distinct from the button codes, and the prompt count stays at one.
    EXPECT_EQ(-1, EjectAndAsk(0, "no drive", MB_OK));
    EXPECT_EQ(1u, ui.prompts().size()) << "no question without a drive";
}
