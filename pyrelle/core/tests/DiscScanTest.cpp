// The disc scan over virtual recorders: which discs qualify, the scan's
// result, and the message for a disc that does not qualify.

#include "DeviceListWorld.h"

#include <engine/EngineInterfaces.h>

#include "DiscScan.h"
#include "media_ids.h"
#include "progress_ids.h"

using testkit::EngineWorld;
using testkit::RecorderSetup;

namespace {

// Message boxes answered with OK; their string ids (0 for a text) and texts.
struct ShownMessages {
    std::vector<UINT> ids;
    std::vector<std::string> texts;
    // The hook is a plain function, so the object comes in as the context given on installation.
    // The two lists grow together, and an index means the same box in both.
    static int Hook(void* context, HWND, LPCTSTR text, LPCTSTR, UINT, UINT id) {
        ShownMessages* self = static_cast<ShownMessages*>(context);
        self->ids.push_back(id == (UINT)-1 ? 0 : id);
        self->texts.push_back(text ? text : "");
        return IDOK;
    }
    // The hook holds a pointer to this object, so the destructor removes it. Boxes are recorded
    // just while the object lives.
    ShownMessages() { AfxSetMessageBoxHook(&Hook, this); }
    ~ShownMessages() { AfxSetMessageBoxHook(nullptr, nullptr); }
};

std::string Text(UINT id) {
    CString text;
    text.LoadString(id);
    return std::string(text);
}

}  // namespace

struct ScanCase {
    const char* name;
    bool writer;  // else a drive that only reads
    const char* medium;
    const char* state;
    const char* fileSystem;
    bool busy;
    HRESULT result;
    bool qualifies;
    UINT message;  // 0: none; 1: the not-writable-here text
};

class DiscScanTest : public DeviceListWorld, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(DiscScanTest, ScansOrSaysWhyNot) {
    const ScanCase& c = GetParam();
    RecorderSetup r = c.writer ? EngineWorld::dvdWriter('E') : EngineWorld::dvdReader('E');
    // Replaces the capabilities of the preset reader, so that this row runs with a known value.
    if (!c.writer) r.caps = 0x00006000;
    ASSERT_EQ(S_OK, World({Drive(r, c.medium, c.state, c.fileSystem)}));
    // Set once the world exists, so the recorder is listed first and becomes busy afterwards.
    if (c.busy) CurrentWorld().setKey('E', "Busy", "1");

    DWORD flags = 0;
    int messageId = -1;
    // The double negation turns any nonzero BOOL into true before it is compared with a bool.
    EXPECT_EQ(c.qualifies, !!gfnCanScanDisc('E', &flags, &messageId));

    // Created after the call above, so the lists hold just the boxes of gfnScanDisc.
    ShownMessages shown;
    EXPECT_EQ(c.result, gfnScanDisc('E', nullptr));
    if (c.message == 0) {
        EXPECT_TRUE(shown.texts.empty());
    } else {
        ASSERT_EQ(1u, shown.texts.size());
        if (c.message == 1) {
            // This message joins two strings from the table and is not shown by an id, so its text
            // is compared.
            EXPECT_EQ(Text(IDS_SCAN_NOT_WRITABLE_HERE) + Text(IDS_SCAN_NOT_POSSIBLE), shown.texts[0]);
        } else {
            EXPECT_EQ(c.message, shown.ids[0]);
        }
    }
    // The call log tells whether the recorder was really asked to scan. A refused disc has to be
    // turned down before that.
    const bool scanned = CurrentWorld().logText().find(" Scan(") != std::string::npos;
    EXPECT_EQ(c.qualifies && !c.busy, scanned);
}

INSTANTIATE_TEST_SUITE_P(
    Discs, DiscScanTest,
    ::testing::Values(
        ScanCase{"CdRwWithUdf", true, "CD-RW", "appendable", "udf102", false, S_OK, true, 0},
        ScanCase{"SequentialDvdRw", true, "DVD-RW", "closed", "udf200", false, S_FALSE, false, IDS_WRONG_DISC},
        ScanCase{"BlankDisc", true, "CD-R", "blank", "", false, S_FALSE, false, IDS_WRONG_DISC},
        ScanCase{"CdRwIsoOnly", true, "CD-RW", "appendable", "iso9660", false, S_FALSE, false, IDS_WRONG_DISC},
        ScanCase{"ClosedCdRwInReader", false, "CD-RW", "closed", "iso9660", false, S_FALSE, false, 1},
        ScanCase{"NoDisc", true, "none", "blank", "", false, S_FALSE, false, IDS_NO_DISC_INFO},
        ScanCase{"Busy", true, "CD-RW", "appendable", "udf102", true, ENGINE_E_BUSY, false, IDS_RECORDER_BUSY}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

TEST_F(DeviceListWorld, DiscScanPassesTheEngineResultOn) {
    RecorderSetup r = Drive(EngineWorld::cdWriter('F'), "CD-RW", "appendable", "udf150");
    // The disc qualifies and the fault hits the scan itself. Its code is then returned unchanged
    // and without a message, unlike a refusal, which shows one and returns S_FALSE.
    ASSERT_EQ(S_OK, World({r}, {Fault("Scan", 'F', E_UNEXPECTED)}));
    ShownMessages shown;
    EXPECT_EQ(E_UNEXPECTED, gfnScanDisc('F', nullptr));
    EXPECT_TRUE(shown.texts.empty());
    // An unknown recorder is not available.
    EXPECT_EQ(ENGINE_E_BUSY, gfnScanDisc('X', nullptr));
    // Starts at 1 to show that the flags are cleared even for a recorder that is not known. The
    // message id may be left out with a null pointer.
    DWORD flags = 1;
    EXPECT_FALSE(gfnCanScanDisc('X', &flags, nullptr));
    EXPECT_EQ(0u, flags);
}

TEST_F(DeviceListWorld, DiscScanShowsTheGeneralFailureTextForAResultWithoutOne) {
    RecorderSetup r = Drive(EngineWorld::cdWriter('F'), "CD-RW", "appendable", "udf150");
    // Here reading the disc flags fails, before a scan starts. The caller gets S_FALSE and not the
    // fault's code, and the user sees the general text.
    ASSERT_EQ(S_OK, World({r}, {Fault("GetDiscFlags", 'F', E_UNEXPECTED, 0)}));
    ShownMessages shown;
    EXPECT_EQ(S_FALSE, gfnScanDisc('F', nullptr));
    ASSERT_EQ(1u, shown.texts.size());
    EXPECT_EQ(Text(IDS_ERR_FAIL), shown.texts[0]);
}
