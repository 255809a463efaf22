// The copy road as the engines see it: the three blocks byte for byte as
// they arrive, and which engine is called (or which refusal shown) for the
// source, the target, the analysis and the user's answers.  The engines are
// recording stand-ins here; the real ones copy in CopyEndToEndTest.
#include "CopyRoad.h"

#include "CopyChoices.h"
#include "DiscToDiscDlg.h"
#include "FakeEngines.h"
#include "PreferenceConfig.h"
#include "ReplikonTestSupport.h"
#include "copypage_ids.h"
#include "replcopy_ids.h"
#include "replikon_ids.h"
#include "testkit/AfxHostWindow.h"
#include "testkit/EngineWorld.h"
#include "testkit/UiAnswers.h"

#include <gtest/gtest.h>
#include <kvs/TxDevMgr.h>

#include <cstring>

using namespace replikon_test;
using testkit::EngineWorld;
using testkit::RecorderSetup;
using testkit::UiAnswers;

namespace {

// Chooses an entry by its item data and tells the window, which hears nothing of SetCurSel itself.
// The ASSERT reports an entry missing from the list, but leaves only this helper; the calling
// script goes on.
void SelectItem(CDialog* dlg, int list, int data)
{
    CComboBox* combo = (CComboBox*)dlg->GetDlgItem(list);
    for (int i = 0; i < combo->GetCount(); ++i)
        if ((int)combo->GetItemData(i) == data)
            combo->SetCurSel(i);
    ASSERT_EQ(data, (int)combo->GetItemData(combo->GetCurSel())) << "entry " << data << " in list " << list;
    dlg->SendMessage(WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), (LPARAM)combo->GetSafeHwnd());
}

void Click(CDialog* dlg, int id)
{
    UiAnswers::click(dlg, id);
}

// Checks the box and tells the window, as a click does.
void CheckBox(CDialog* dlg, int id)
{
    dlg->CheckDlgButton(id, BST_CHECKED);
    UiAnswers::click(dlg, id);
}

// The Put helpers overwrite bytes in place and do not lengthen the string, so the block must have
// its full size first.
void Put32(std::string& b, size_t at, uint32_t v)
{
    memcpy(&b[at], &v, 4);
}

void Put64(std::string& b, size_t at, uint64_t v)
{
    memcpy(&b[at], &v, 8);
}

void PutFloat(std::string& b, size_t at, float v)
{
    memcpy(&b[at], &v, 4);
}

void PutText(std::string& b, size_t at, const std::string& text)
{
    // The terminator is not copied; the zeros that fill the block end the text.
    memcpy(&b[at], text.c_str(), text.size());
}

// Where the differing bytes of two blocks are, for a readable failure.
std::string Differences(const std::string& expected, const std::string& actual)
{
    // Blocks of different size are not compared by byte, which also keeps the loop within both
    // strings.
    if (expected.size() != actual.size())
        return "sizes " + std::to_string(expected.size()) + " and " + std::to_string(actual.size());
    std::string out;
    // Stops adding lines once the text has reached 400 characters.
    for (size_t i = 0; i < expected.size() && out.size() < 400; ++i)
        if (expected[i] != actual[i]) {
            char line[64];
            // The casts to uint8_t keep a byte such as 0xFF from being sign-extended and printed
            // as FFFFFFFF.
            snprintf(line, sizeof line, "0x%03X: %02X expected, %02X received\n", (unsigned)i,
                     (uint8_t)expected[i], (uint8_t)actual[i]);
            out += line;
        }
    return out;
}

// Sets up four drives and known preferences for the copy road. The engines are replaced by a
// FakeEngines object that a test creates before it opens the window; it supplies the analysis
// result and records the calls and blocks it receives.
class CopyRoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecorderSetup ramOnly = EngineWorld::dvdWriter('H');
        ramOnly.caps = 0x08046018;  // of the DVD kinds it writes DVD-RAM only
        world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::cdWriter('F')).add(EngineWorld::dvdReader('G'));
        world.add(ramOnly).write();
        // Comes after write(), as the device layer is started on the finished setup.
        ASSERT_EQ(S_OK, kvsInitDevice());
        thePreferenceConfig.m_strBrowseVideoFolder = files.makeDir("DVD\\VIDEO_TS").c_str();
        thePreferenceConfig.m_strTargetFolder = files.makeDir("Shrunk").c_str();
        lstrcpyA(thePreferenceConfig.m_szWorkFolder, files.makeDir("Work").c_str());
        // 10 stands for 10000000 bytes, the limit the sizes in the tests are measured against.
        thePreferenceConfig.m_nShrinkSize = 10;
        thePreferenceConfig.m_nAutoEject = 1;
        // Mostly different values, so that an option landing in the wrong place of the shrink
        // block shows up in the comparison.
        fixture.app.m_shrink = ShrinkOptions{0, 25, 0.5f, 7, 1, 0.25f, 3, 2, 0};
        // Starts as TRUE so that the block test can see it change.
        fixture.app.m_bFirstBrowse = TRUE;
        lstrcpyA(fixture.app.m_szMyDocuments, "C:\\My Documents");
    }
    void TearDown() override
    {
        kvsReleaseDevice();
        // The global preferences outlive the test, while the folders named here go with it.
        thePreferenceConfig.m_strBrowseVideoFolder.Empty();
        thePreferenceConfig.m_strTargetFolder.Empty();
    }

    // Runs the disc-to-disc window with the script, then closes it.
    void InWindow(std::function<void(CDiscToDiscDlg*)> script)
    {
        // The script works on the open window, and EndDialog then lets DoModal return. The drives
        // set below are the window's starting choice, so a script need not select them.
        ui.onDialog(IDD_DISC_TO_DISC, [&](CDialog* dlg) {
            script((CDiscToDiscDlg*)dlg);
            dlg->EndDialog(IDCANCEL);
        });
        CDiscToDiscDlg dlg;
        dlg.m_nTargetDrive = 'E';
        dlg.m_nSourceDrive = 'G';
        dlg.DoModal();
    }

    AppFixture fixture;
    testkit::TempDir files;
    EngineWorld world;
    UiAnswers ui;
};

// Builds the expected blocks by offset, not through the structures, so that a moved member or a
// changed padding is found. A block starts as zeros, which means that bytes not set here are
// checked to be zero as well.
TEST_F(CopyRoadTest, TheBlocksReachTheEnginesByteForByte)
{
    FakeEngines engines;
    engines.analyseResult = 0;
    // The limit is 10 * 1000000 bytes.
    engines.videoSize = 10000001;  // one byte over the target size
    std::string expectedJob, expectedAnalysis, expectedShrink;
    InWindow([&](CDiscToDiscDlg* dlg) {
        // A disc to a recorder: the plain copy's job.
        Click(dlg, IDC_COPY_ADVANCED);
        dlg->SetDlgItemText(IDC_COPY_COUNT, "2");
        // -1 reports that the source is no video DVD, which leads to the plain copy even though
        // the size is over the limit.
        engines.analyseResult = -1;
        Click(dlg, IDOK);
        expectedJob.assign(836, '\0');
        Put32(expectedJob, 0x000, 836);
        Put32(expectedJob, 0x004, 'G');
        Put32(expectedJob, 0x008, 'E');
        Put32(expectedJob, 0x114, 11080);  // the entries' speeds
        Put32(expectedJob, 0x118, 11080);
        PutFloat(expectedJob, 0x11C, 1385.0f);
        expectedJob[0x120] = 1;  // two drives
        expectedJob[0x121] = 0;  // test write: allowed, never asked for
        expectedJob[0x122] = 1;  // the recorder protects against underruns
        expectedJob[0x123] = 1;
        // The number typed into the count field above.
        Put32(expectedJob, 0x124, 2);
        // This and the next field hold addresses of window objects, not window handles; the shrink
        // block further down takes a handle.
        Put32(expectedJob, 0x128, (uint32_t)(uintptr_t)(CWnd*)dlg);
        Put32(expectedJob, 0x12C, (uint32_t)(uintptr_t)dlg->GetDlgItem(IDC_COPY_WRITE_SPEED));
        PutText(expectedJob, 0x130, thePreferenceConfig.m_szWorkFolder);
        expectedJob[0x234] = expectedJob[0x235] = expectedJob[0x236] = 1;
        PutText(expectedJob, 0x237, "C:\\My Documents");
        expectedJob[0x33B] = expectedJob[0x33C] = expectedJob[0x33D] = 1;
        // Checked before the second click, while the first job is the one recorded.
        EXPECT_EQ(expectedJob, engines.copyJob) << Differences(expectedJob, engines.copyJob);
        EXPECT_FALSE(engines.refreshDuringCopy) << "the status texts rest while the engine copies";
        EXPECT_FALSE(fixture.app.m_bFirstBrowse) << "the engine's first-browse byte comes back";

        // The DVD folder shrunk into the target folder: analysis and job.
        engines.analyseResult = 0;
        CheckBox(dlg, IDC_COPY_SHRINK);
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, REPLIKON_FOLDER_DRIVE);
        SelectItem(dlg, IDC_COPY_TARGET_LIST, REPLIKON_FOLDER_DRIVE);
        Click(dlg, IDOK);
        // Taken as a string here because it goes into two blocks, the analysis and the shrink job.
        const std::string source = (LPCSTR)thePreferenceConfig.m_strBrowseVideoFolder;
        expectedAnalysis.assign(288, '\0');
        Put32(expectedAnalysis, 0x000, 288);
        PutText(expectedAnalysis, 0x005, source);
        Put32(expectedAnalysis, 0x110, 1);  // Ctrl is up
        expectedShrink.assign(976, '\0');
        Put32(expectedShrink, 0x000, 976);
        PutText(expectedShrink, 0x005, source);
        Put32(expectedShrink, 0x10C, (uint32_t)(uintptr_t)dlg->GetSafeHwnd());
        Put64(expectedShrink, 0x110, 10000000);
        // 10000000 * 25 / 1000 = 250000.
        Put64(expectedShrink, 0x118, 250000);  // 25 thousandths
        PutText(expectedShrink, 0x120, (LPCSTR)thePreferenceConfig.m_strTargetFolder);
        PutFloat(expectedShrink, 0x3B0, 0.5f);
        expectedShrink[0x3B4] = 7;
        Put32(expectedShrink, 0x3B8, 1);
        PutFloat(expectedShrink, 0x3BC, 0.25f);
        Put32(expectedShrink, 0x3C0, 3);
        Put32(expectedShrink, 0x3C4, 2);
        Put32(expectedShrink, 0x3C8, 1);  // the folder is the copy
    });
    // The second copy ends with the shrink: a folder target needs no burn.
    EXPECT_EQ((std::vector<std::string>{"analyse", "run", "analyse", "shrink"}), engines.calls);
    EXPECT_EQ(expectedAnalysis, engines.analysis) << Differences(expectedAnalysis, engines.analysis);
    EXPECT_EQ(expectedShrink, engines.shrinkJob) << Differences(expectedShrink, engines.shrinkJob);
}

// Runs a table of cases through the window and compares the engine calls and the prompts shown,
// both in order. The sizes sit right at the limit: 10000000 bytes are copied without a question,
// 10000001 bring it up.
TEST_F(CopyRoadTest, ChoosesACopyAShrinkOrARefusal)
{
    const ULONGLONG limit = 10000000;
    struct Case {
        const char* what;
        int source, target;
        bool shrinkBox;
        int dvdRam;
        // What the faked analysis returns: 0 for a video DVD, -1 for none. With -1 the flags tell
        // a source to be copied plainly from one to be refused.
        int analysis;
        DWORD flags;
        ULONGLONG size;
        // 0 where no question is expected; no answer is queued then.
        int answer;  // to the question whether to shrink
        std::vector<std::string> calls;
        std::vector<UINT> prompts;
    } cases[] = {
        {"to a CD writer: no analysis", 'G', 'F', false, 0, 0, 0, limit * 2, 0, {"run"}, {}},
        {"no video DVD", 'G', 'E', false, 0, -1, 0, 0, 0, {"analyse", "run"}, {}},
        {"a video DVD of exactly the size", 'G', 'E', false, 0, 0, 0, limit, 0, {"analyse", "run"}, {}},
        {"one byte more, shrunk", 'G', 'E', false, 0, 0, 0, limit + 1, IDYES, {"analyse", "shrink", "burn"},
         {IDS_ASK_SHRINK}},
        {"one byte more, copied as it is", 'G', 'E', false, 0, 0, 0, limit + 1, IDNO, {"analyse", "run"},
         {IDS_ASK_SHRINK}},
        {"one byte more, nothing", 'G', 'E', false, 0, 0, 0, limit + 1, IDCANCEL, {"analyse"}, {IDS_ASK_SHRINK}},
        {"a DVD that cannot be read", 'G', 'E', false, 0, -1, SHRINK_RESULT_REFUSE, 0, 0, {"analyse"},
         {IDS_NOT_A_VIDEO_DVD}},
        {"always shrink a small DVD", 'G', 'E', true, 0, 0, 0, limit / 2, 0, {"analyse", "shrink", "burn"}, {}},
        {"a folder target needs the shrink", 'G', REPLIKON_FOLDER_DRIVE, true, 0, -1, 0, 0, 0, {"analyse"},
         {IDS_FOLDER_NEEDS_SHRINK}},
        {"an image file target", 'G', 0, false, 0, 0, 0, limit * 2, 0, {"run"}, {}},
        {"a DVD-RAM writer without the option", 'G', 'H', false, 0, 0, 0, limit * 2, 0, {"run"}, {}},
        {"a DVD-RAM writer with the option", 'G', 'H', false, 1, 0, 0, limit * 2, IDNO, {"analyse", "run"},
         {IDS_ASK_SHRINK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so the recorded calls start empty.
        FakeEngines engines;
        engines.analyseResult = c.analysis;
        engines.analyseFlags = c.flags;
        engines.videoSize = c.size;
        engines.resultFolder = files.file("Work\\DVD");
        fixture.app.m_shrink.nDvdRam = c.dvdRam;
        // A set of answers of its own for each case, in place of the fixture's `ui`, so the
        // prompts of earlier cases are not counted.
        UiAnswers answers;
        if (c.answer)
            answers.answerNext(c.answer);
        answers.onDialog(IDD_DISC_TO_DISC, [&](CDialog* dlg) {
            if (c.shrinkBox)
                CheckBox(dlg, IDC_COPY_SHRINK);
            SelectItem(dlg, IDC_COPY_SOURCE_LIST, c.source);
            SelectItem(dlg, IDC_COPY_TARGET_LIST, c.target);
            // The whole road runs within this click; what follows only closes the window.
            Click(dlg, IDOK);
            dlg->EndDialog(IDCANCEL);
        });
        CDiscToDiscDlg dlg;
        dlg.m_nTargetDrive = 'E';
        dlg.m_nSourceDrive = 'G';
        dlg.DoModal();
        EXPECT_EQ(c.calls, engines.calls);
        std::vector<UINT> prompts;
        for (const UiAnswers::Prompt& p : answers.prompts())
            prompts.push_back(p.promptId);
        EXPECT_EQ(c.prompts, prompts);
        EXPECT_FALSE(testkit::dirExists(files.file("Work\\DVD"))) << "the shrunk DVD is gone after the burn";
        // Removes what a failed case may have left, so that the next one does not fail with it.
        testkit::removeTree(files.file("Work\\DVD"));
    }
}

// With E as source and target, the shrunk copy waits in the working folder while the user changes
// the disc. The loop goes through both answers to that request: OK burns, Cancel ends without a
// burn, and in both cases the intermediate folder has to be gone.
TEST_F(CopyRoadTest, ShrinkingInTheRecorderThatWritesAsksForTheBlankDisc)
{
    for (int answer : {IDOK, IDCANCEL}) {
        FakeEngines engines;
        engines.analyseResult = 0;
        // Twice the limit, so the question whether to shrink is asked first.
        engines.videoSize = 20000000;
        engines.resultFolder = files.file("Work\\DVD");
        UiAnswers answers;
        // Answers are used in the order they are queued: yes to shrinking, then the reply to the
        // disc request.
        answers.answerNext(IDYES);
        answers.answerNext(answer);
        answers.onDialog(IDD_DISC_TO_DISC, [&](CDialog* dlg) {
            SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'E');
            SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
            Click(dlg, IDOK);
            dlg->EndDialog(IDCANCEL);
        });
        CDiscToDiscDlg dlg;
        dlg.DoModal();
        const std::vector<UiAnswers::Prompt> prompts = answers.prompts();
        // ASSERT, because the second prompt is read by index below.
        ASSERT_EQ(2u, prompts.size());
        CString ask;
        ask.LoadString(IDS_SAME_DRIVE_SHRUNK);
        EXPECT_EQ(std::string(ask), prompts[1].text);
        EXPECT_EQ("open", world.key('E', "Tray")) << "the tray is opened for the disc change";
        const std::vector<std::string> written = {"analyse", "shrink", "burn"}, kept = {"analyse", "shrink"};
        EXPECT_EQ(answer == IDOK ? written : kept, engines.calls);
        if (answer == IDOK) {
            COPY_JOB job;
            // Copied into a real structure, since the recorded block is a plain string of bytes.
            memcpy(&job, engines.copyJob.data(), sizeof job);
            // The burn reads from the shrunk folder, so the job names no source drive and carries
            // the VIDEO_TS path instead.
            EXPECT_EQ(0, job.nSource);
            EXPECT_EQ(1, job.bFolderSource);
            EXPECT_EQ(files.file("Work\\DVD\\VIDEO_TS"), job.szSourcePath);
        }
        // Whether written or not, the intermediate copy does not stay.
        EXPECT_FALSE(testkit::dirExists(files.file("Work\\DVD")));
        // The cleaning up must stop below the working folder itself.
        EXPECT_TRUE(testkit::dirExists(files.file("Work")));
        // The first pass leaves the tray open; the second needs it closed again.
        world.setKey('E', "Tray", "closed");
    }
}

// The engine names the folder it made, and the road deletes it after the burn. Here that name is
// the working folder, once with a trailing backslash, or a folder outside it; deleting either
// would destroy the user's files.
TEST(CopyRoadCleanUp, OnlyTheShrinkEnginesOwnFolderIsDeleted)
{
    AppFixture fixture;
    testkit::TempDir files;
    EngineWorld world;
    world.add(EngineWorld::dvdWriter('E')).add(EngineWorld::dvdReader('G')).write();
    ASSERT_EQ(S_OK, kvsInitDevice());
    lstrcpyA(thePreferenceConfig.m_szWorkFolder, files.makeDir("Work").c_str());
    // The witness: if the working folder were deleted, this file would go with it.
    files.writeFile("Work\\keep.txt", "the user's");
    thePreferenceConfig.m_nShrinkSize = 10;
    // Result folders an engine might name: the output folder's own
    // VIDEO_TS, the output folder itself, a drive root, a folder elsewhere.
    for (const std::string& result :
         {files.file("Work"), files.file("Work\\"), files.makeDir("Elsewhere")}) {
        SCOPED_TRACE(result);
        FakeEngines engines;
        engines.analyseResult = 0;
        engines.videoSize = 20000000;
        // The fake engine reports this as the place of its result.
        engines.resultFolder = result;
        UiAnswers answers;
        answers.answerNext(IDYES);
        answers.onDialog(IDD_DISC_TO_DISC, [&](CDialog* dlg) {
            // The source is not selected, as the window starts with G.
            SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
            Click(dlg, IDOK);
            dlg->EndDialog(IDCANCEL);
        });
        CDiscToDiscDlg dlg;
        dlg.m_nTargetDrive = 'E';
        dlg.m_nSourceDrive = 'G';
        dlg.DoModal();
        // The road has to run through to the burn, because the clean-up under test comes after it.
        EXPECT_EQ((std::vector<std::string>{"analyse", "shrink", "burn"}), engines.calls);
        EXPECT_EQ("the user's", testkit::readFile(files.file("Work\\keep.txt")));
        EXPECT_TRUE(testkit::dirExists(files.file("Elsewhere")));
    }
    // A plain TEST has no TearDown, so the device layer is released here.
    kvsReleaseDevice();
}

}  // namespace

namespace {

// Windows can report several drives in one message by setting several bits of its mask. Both
// status lines have to be renewed then, not just the one of the first drive found.
TEST_F(CopyRoadTest, OneMediaChangeOfSeveralDrivesRefreshesEachStatus)
{
    FakeEngines engines;
    InWindow([&](CDiscToDiscDlg* dlg) {
        SelectItem(dlg, IDC_COPY_SOURCE_LIST, 'G');
        SelectItem(dlg, IDC_COPY_TARGET_LIST, 'E');
        testkit::PumpMessages();
        // A marker no refresh would write: if it is still there at the end, the line was not
        // renewed.
        dlg->SetDlgItemText(IDC_COPY_SOURCE_STATUS, "stale");
        dlg->SetDlgItemText(IDC_COPY_TARGET_STATUS, "stale");
        // Discs went into E and G at once: one message names both drives.
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = sizeof volume;
        volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
        // Bit 0 is drive A, so E is bit 4 and G is bit 6, together 0x50.
        volume.dbcv_unitmask = (1u << ('E' - 'A')) | (1u << ('G' - 'A'));
        volume.dbcv_flags = DBTF_MEDIA;
        dlg->SendMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, (LPARAM)&volume);
        // Gives a refresh that was posted and not done at once the chance to run before the texts
        // are read.
        testkit::PumpMessages();
        CString source, target;
        dlg->GetDlgItemText(IDC_COPY_SOURCE_STATUS, source);
        dlg->GetDlgItemText(IDC_COPY_TARGET_STATUS, target);
        EXPECT_NE("stale", std::string(source)) << "the second drive of the message";
        EXPECT_NE("stale", std::string(target)) << "the first drive of the message";
        // An emptied line would pass the comparison with the marker, so the source must also show
        // some text.
        EXPECT_FALSE(source.IsEmpty());
    });
}

}  // namespace
