/*
 * Tests the checks that decide whether a disc can be used, the erase they may start, and a few
 * small helpers for job results and temp folders. Hooks replace the recorder, the erase procedures
 * and the application state, and answer from a scripted recorder and from globals that the tests
 * change between calls. SetUp installs these hooks before a test and TearDown removes them; the
 * target disc tests add a second set on top. Message boxes are answered by a preset button, and
 * their texts are compared with the string table. The last test runs without hooks and goes
 * through the device list.
 */
#include <gtest/gtest.h>

#include <string>

#include "DeviceList.h"
#include "DiscReadyChecks.h"
#include "DiscReadyFakeRecorder.h"
#include "Requests.h"
#include "WorkerRunner.h"
#include "ProgressTestSupport.h"
#include "WorkerAppState.h"
#include "engine/EngineInterfaces.h"
#include "testkit/EngineWorld.h"

namespace {
using FakeRecorder = testfake::FakeDrive;

// The hooks are plain function pointers made from lambdas without captures, so they reach the
// test's recorder through this global. SetUp points it at the fixture's member.
FakeRecorder* g_recorder = nullptr;
int g_discKind = 0;

// A copy, because the request belongs to the caller and may be gone by the time the test looks at
// its fields.
ERASE_REQUEST g_lastBlank;
BOOL g_blankOnWorker = FALSE;

// The erase of the recorder: records the request, reports the fake's result
// unless told to report nothing.
HRESULT BlankNow(ERASE_REQUEST* request) {
    // The request is copied before its result is written, so g_lastBlank shows what the caller
    // passed in. A blankResult of -1 leaves hrResult as it came, FALSE gives E_FAIL and TRUE gives
    // S_OK.
    g_lastBlank = *request;
    ++g_recorder->blanks;
    if (g_recorder->blankResult != -1) request->hrResult = g_recorder->blankResult ? S_OK : E_FAIL;
    return request->hrResult;
}

// The thread's exit code carries no outcome. The result travels back in the request, which
// therefore has to outlive the thread.
UINT BlankOnWorker(LPVOID request) {
    g_blankOnWorker = TRUE;
    BlankNow(static_cast<ERASE_REQUEST*>(request));
    return 0;
}

class DiscReadyChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // String ids are looked up in the module set here, so this must come before a test or the
        // code under test loads a text.
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        g_recorder = &recorder;
        g_discKind = 0;
        DISC_READY_HOOKS hooks = {};
        // The recorder inherits IUnknown through several interfaces, so a direct conversion would
        // be ambiguous. Going through IEngineDevice picks one of them, the same one that
        // QueryInterface returns for IID_IUnknown.
        hooks.GetDeviceInterface = [](int, IUnknown** out) {
            *out = static_cast<IEngineDevice*>(g_recorder);
            return S_OK;
        };
        hooks.QueryDiscState = [](int, DWORD* flags) { return g_recorder->NextState(flags); };
        hooks.GetCachedDiscState = [](int) { return g_recorder->cached; };
        gfnSetDiscReadyHooks(&hooks);
        gfnSetBlankDiscProcs(&BlankOnWorker, &BlankNow);
        WORKER_APP_HOOKS app = {};
        app.GetDiscKind = [] { return g_discKind; };
        gfnSetWorkerAppHooks(&app);
    }
    // The hooks read g_recorder, whose object dies with the fixture, so they have to be removed
    // before that.
    void TearDown() override {
        gfnSetDiscReadyHooks(nullptr);
        gfnSetBlankDiscProcs(nullptr, nullptr);
        gfnSetWorkerAppHooks(nullptr);
    }
    // The test framework builds a new fixture for each test, so scripts and counters start from
    // their defaults.
    FakeRecorder recorder;
    MessageBoxAnswers boxes;
};

TEST_F(DiscReadyChecksTest, EmptyRecorderAsksUntilCancelled) {
    // The script gives two empty answers and then a disc. The two boxes in between make the two
    // retries expected below; -1 as the starting value shows that the count is written.
    recorder.states = {{S_OK, 0}, {S_OK, 0}, {S_OK, 0x4001}};
    int retries = -1;
    EXPECT_TRUE(gfnCheckDiscReady('E', 0x1, TRUE, &retries, 0xFFFFFFFF));
    EXPECT_EQ(2, retries);
    EXPECT_EQ(LoadText(IDS_INSERT_DISC), boxes.texts[0]);

    // A script of one entry repeats for ever, so the wait for a disc can end just by the Cancel
    // answer.
    recorder.states = {{S_OK, 0}};
    boxes.answer = IDCANCEL;
    EXPECT_FALSE(gfnCheckDiscReady('E', DISC_ACCEPT_WRITABLE_OR_APPENDABLE, TRUE, &retries, 0xFFFFFFFF));
    EXPECT_EQ(0, retries);
    // The text follows the accepted mask: 0x1 asked for a disc, this mask asks for a writable one.
    EXPECT_EQ(LoadText(IDS_INSERT_WRITABLE), boxes.texts.back());
    EXPECT_TRUE(gfnCheckDiscReady(0, 0x1, TRUE, nullptr, 0)) << "no recorder: nothing to check";
}

TEST_F(DiscReadyChecksTest, DiscStatesAndFailures) {
    struct Case {
        HRESULT hr;
        DWORD flags;
        DWORD cached;
        DWORD accepted;
        DWORD allowed;
        BOOL ready;
        std::string message;
    } const cases[] = {
        {S_OK, 0x4011, 0, 0x80, 0xFFFFFFFF, TRUE, ""},                      // 0x80 also accepts 0x10
        {S_OK, 0x4001, 0, 0x1, 0x2000, FALSE, LoadText(IDS_WRONG_DISC)},    // not an allowed kind
        {S_OK, 0x44001, 0, 0x1, 0xFFFFFFFF, FALSE, LoadText(IDS_WRONG_DISC)},  // read-only: writable bits cleared
        {ENGINE_E_BUSY, 0, 0x4001, 0x1, 0xFFFFFFFF, TRUE, ""},             // busy: the cached state serves
        {ENGINE_E_BUSY, 0, 0, 0x1, 0xFFFFFFFF, FALSE, LoadText(IDS_RECORDER_BUSY)},
        {(HRESULT)0x8004145A, 0, 0, 0x1, 0xFFFFFFFF, FALSE, LoadText(5210)},
    };
    // Cancel ends a row after its first box. With OK the repeating state could keep the check
    // asking.
    boxes.answer = IDCANCEL;
    for (const Case& c : cases) {
        recorder.states = {{c.hr, c.flags}};
        // Read when the state query reports busy. The two busy rows differ in this value alone:
        // 0x4001 makes the disc ready, 0 ends in the busy message.
        recorder.cached = c.cached;
        boxes.texts.clear();
        EXPECT_EQ(c.ready, gfnCheckDiscReady('E', c.accepted, TRUE, nullptr, c.allowed)) << std::hex << c.flags;
        // A row without a box compares as an empty string, so the ready rows also prove that
        // nothing was shown.
        EXPECT_EQ(c.message, boxes.texts.empty() ? "" : boxes.texts[0]) << std::hex << c.flags;
    }
}

TEST_F(DiscReadyChecksTest, RewritableDiscIsErasedOnlyWithConsentAndSuccess) {
    // The script keeps answering 0x8012, even after an erase.
    recorder.states = {{S_OK, 0x8012}};
    boxes.answer = IDCANCEL;
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, FALSE));
    EXPECT_EQ(0, recorder.blanks);
    EXPECT_EQ(LoadText(IDS_ERASE_REWRITABLE), boxes.texts[0]);

    EXPECT_FALSE(gfnCheckWritableDisc('E', FALSE, FALSE)) << "never erased without asking";
    EXPECT_EQ(0, recorder.blanks);

    boxes.answer = IDOK;
    recorder.blankResult = FALSE;
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, TRUE)) << "a failed erase is no ready disc";
    // As the scripted state stays 0x8012, the TRUE below has to come from the result the erase
    // reported. The two consented calls make the two blanks counted at the end; the refused and
    // the unprompted call added none.
    recorder.blankResult = TRUE;
    EXPECT_TRUE(gfnCheckWritableDisc('E', TRUE, TRUE));
    EXPECT_EQ(2, recorder.blanks);
}

TEST_F(DiscReadyChecksTest, WritableDiscForTheProjectKind) {
    CString cd, dvd;
    // Format loads the pattern from the string table by its id and puts the disc names into it,
    // giving the exact text the check is expected to show.
    cd.Format(IDS_INSERT_KIND, "CD-R/RW");
    dvd.Format(IDS_INSERT_KIND, "DVD-R/-RW/+R/+RW");
    boxes.answer = IDCANCEL;
    recorder.states = {{S_OK, 0x2005}};  // a DVD-R in a CD project
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, FALSE));
    EXPECT_EQ(std::string(cd), boxes.texts.back());

    // The disc state stays 0x2005; just the project kind changes, and the same disc that was
    // refused is now accepted.
    g_discKind = 1;
    EXPECT_TRUE(gfnCheckWritableDisc('E', TRUE, FALSE));
    recorder.states = {{S_OK, 0x20014}};  // a closed DVD-ROM
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, FALSE));
    EXPECT_EQ(std::string(dvd), boxes.texts.back());

    // The disc is still the refused one, yet the last message is now about the busy recorder: a
    // lock that fails takes precedence over the kind of disc.
    recorder.lockResult = ENGINE_E_BUSY;
    EXPECT_FALSE(gfnCheckWritableDisc('E', TRUE, FALSE));
    EXPECT_EQ(LoadText(IDS_RECORDER_BUSY), boxes.texts.back());
}

TEST_F(DiscReadyChecksTest, TrayMovesOnlyOnAFreeRecorderAndReportsItsOutcome) {
    EXPECT_TRUE(gfnLoadEjectDisc('E', TRUE));
    EXPECT_EQ(1, recorder.trayCalls);
    // A failing tray still counts as a call, so the counter goes to 2 here. It stays at 2 for the
    // busy recorder, which shows that no tray command was sent to it.
    recorder.trayResult = E_FAIL;
    EXPECT_FALSE(gfnLoadEjectDisc('E', FALSE));
    recorder.busy = TRUE;
    EXPECT_FALSE(gfnLoadEjectDisc('E', TRUE));
    EXPECT_EQ(2, recorder.trayCalls);
}

TEST_F(DiscReadyChecksTest, JobResultAndTempFolder) {
    // Static, because lambdas without captures can reach nothing else inside the function. The
    // start value of -1 is neither TRUE nor FALSE.
    static BOOL done = -1;
    static BOOL launcherOpen = FALSE;
    WORKER_APP_HOOKS app = {};
    app.SetJobDone = [](BOOL d) { done = d; };
    app.IsLauncherOpen = [] { return launcherOpen; };
    app.GetWorkingFolder = [](char* buffer, int size) { lstrcpynA(buffer, "Z:\\no\\such\\folder", size); };
    gfnSetWorkerAppHooks(&app);
    gfnSetJobResult(S_OK);
    EXPECT_TRUE(done);
    // S_FALSE is a success code for the SUCCEEDED macro, but a job that ends with it does not
    // count as done.
    gfnSetJobResult(S_FALSE);
    EXPECT_FALSE(done);
    // While the launcher is open, even S_OK does not mark the job as done.
    launcherOpen = TRUE;
    gfnSetJobResult(S_OK);
    EXPECT_FALSE(done);

    char path[260];
    char temp[260];
    GetTempPathA(sizeof temp, temp);
    const int length = gfnGetWorkTempPath(sizeof path, path);
    EXPECT_STREQ(temp, path) << "an unusable working folder falls back to the system's";
    // The returned length does not count the terminating zero.
    EXPECT_EQ((int)strlen(temp), length);
    EXPECT_EQ(0, gfnGetWorkTempPath(260, nullptr));
    // A temp folder that does not fit is no folder.
    char small[6];
    EXPECT_EQ(0, gfnGetWorkTempPath(sizeof small, small));
    EXPECT_STREQ("", small);
    {
        // No temp folder either (one longer than a path can be): no folder,
        // rather than the root of the current drive.
        char tmp[MAX_PATH * 2] = {}, tempVar[MAX_PATH * 2] = {};
        // The variables belong to the whole process, so their values are kept to be put back. The
        // buffers are zeroed first, so a variable that is not set reads as an empty string.
        GetEnvironmentVariableA("TMP", tmp, sizeof tmp);
        GetEnvironmentVariableA("TEMP", tempVar, sizeof tempVar);
        // This makes 303 characters, more than the 260 of MAX_PATH.
        const std::string tooLong = "C:\\" + std::string(300, 'x');
        SetEnvironmentVariableA("TMP", tooLong.c_str());
        SetEnvironmentVariableA("TEMP", tooLong.c_str());
        EXPECT_EQ(0, gfnGetWorkTempPath(sizeof path, path));
        EXPECT_STREQ("", path);
        // A null value deletes the variable, which restores one that did not exist before the
        // test.
        SetEnvironmentVariableA("TMP", tmp[0] ? tmp : nullptr);
        SetEnvironmentVariableA("TEMP", tempVar[0] ? tempVar : nullptr);
    }
    // 512 times 2048 is 1,048,576, which is 1024 to the power of 2, hence exactly 1.0.
    EXPECT_DOUBLE_EQ(1.0, gfnBlocksToUnits(512, 2048, 1024, 2));
}

// Has the parameters of AfxBeginThread and returns null, as that function does when no thread
// could be created.
CWinThread* FailingStarter(AFX_THREADPROC, LPVOID, int, UINT, DWORD, LPSECURITY_ATTRIBUTES) { return nullptr; }

TEST_F(DiscReadyChecksTest, NestedBlankReportsOnlyAGoodErase) {
    EXPECT_TRUE(gfnBlankDisc('F', 1, TRUE));
    EXPECT_TRUE(g_blankOnWorker);
    EXPECT_EQ(28, g_lastBlank.cbSize);
    // Type 3 is the nested erase: the worker stores its result in the request and sends none to
    // the progress window, which stays with the caller.
    EXPECT_EQ(3, g_lastBlank.nType);
    EXPECT_EQ(1u, g_lastBlank.dwMode);
    EXPECT_EQ('F', g_lastBlank.nDrive);

    recorder.blankResult = FALSE;
    EXPECT_FALSE(gfnBlankDisc('F', 0, FALSE));
    // BlankNow leaves hrResult untouched here, so the FALSE shows that gfnBlankDisc does not start
    // the request out with a success value.
    recorder.blankResult = -1;  // an erase that reports nothing
    EXPECT_FALSE(gfnBlankDisc('F', 0, FALSE));

    // An erase that ran would now succeed, so the FALSE below can come just from the thread that
    // did not start. The unchanged count confirms it.
    recorder.blankResult = TRUE;
    gfnSetWorkerThreadStarter(&FailingStarter);
    const int blanks = recorder.blanks;
    EXPECT_FALSE(gfnBlankDisc('F', 0, TRUE)) << "an erase that never started";
    EXPECT_EQ(blanks, recorder.blanks);
    // TearDown does not reset the starter, so the test has to do it, or later tests would get no
    // worker threads.
    gfnSetWorkerThreadStarter(nullptr);
}

// Answers for the target disc hooks, with counters of what was called. SetUp assigns a new object,
// which resets answers and counters together.
struct TargetScript {
    HRESULT probe = S_OK;
    DWORD imageFlags = 0;
    BOOL flagsRead = TRUE;
    HRESULT analysed = S_OK;
    DWORD analysis = 0;
    HRESULT erase = S_OK;
    int probes = 0;
    int erases = 0;
    REWRITE_ERASE_REQUEST lastErase = {};
} g_target;

// Stands in for the worker that erases a rewritable disc: it keeps a copy of the request as it
// arrived, then stores the scripted result in the caller's request.
UINT RewriteErase(LPVOID param) {
    REWRITE_ERASE_REQUEST* request = static_cast<REWRITE_ERASE_REQUEST*>(param);
    g_target.lastErase = *request;
    ++g_target.erases;
    request->hrResult = g_target.erase;
    return 0;
}

// The target check also uses the disc state and the tray, so this fixture keeps the hooks of its
// base and adds its own.
class TargetDiscTest : public DiscReadyChecksTest {
protected:
    void SetUp() override {
        DiscReadyChecksTest::SetUp();
        g_target = TargetScript();
        // A disc that passes the readiness check, so that the target check gets as far as the
        // probe.
        recorder.states = {{S_OK, 0x4001}};
        TARGET_DISC_HOOKS hooks = {};
        hooks.ProbeLayout = [](int, BOOL, DWORD* flags, BOOL* read) {
            ++g_target.probes;
            *flags = g_target.imageFlags;
            *read = g_target.flagsRead;
            return g_target.probe;
        };
        hooks.AnalyseDisc = [](int, DWORD* discFlags, DWORD* result) {
            *discFlags = ENGINE_DISC_CDRW;
            *result = g_target.analysis;
            return g_target.analysed;
        };
        hooks.RewriteEraseThreadProc = &RewriteErase;
        gfnSetTargetDiscHooks(&hooks);
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp.
        gfnSetTargetDiscHooks(nullptr);
        DiscReadyChecksTest::TearDown();
    }
};

TEST_F(TargetDiscTest, ContinuableDiscsAndRefusals) {
    EXPECT_TRUE(gfnCheckTargetDisc('E', FALSE, 1, nullptr));
    EXPECT_EQ(0, g_target.probes) << "a new project does not touch the recorder";
    EXPECT_EQ(0, recorder.trayCalls);

    // Image flag 0x4 is refused for family 2 but not for family 1. The two probe errors lead to
    // different messages, so the code of the failure matters and not just that it failed.
    struct Case {
        int family;
        HRESULT probe;
        DWORD imageFlags;
        BOOL ok;
        std::string message;
    } const cases[] = {
        {1, S_OK, 0x4, TRUE, ""},
        {2, S_OK, 0x4, FALSE, LoadText(IDS_MP3_CANNOT_CONTINUE)},
        {2, S_OK, 0, TRUE, ""},
        {1, (HRESULT)0x800415E1, 0, FALSE, LoadText(IDS_CANNOT_CONTINUE)},
        {1, E_FAIL, 0, FALSE, LoadText(IDS_DISC_NOT_USABLE)},
    };
    for (const Case& c : cases) {
        g_target.probe = c.probe;
        g_target.imageFlags = c.imageFlags;
        boxes.texts.clear();
        EXPECT_EQ(c.ok, gfnCheckTargetDisc('E', TRUE, c.family, nullptr)) << std::hex << c.probe;
        EXPECT_EQ(c.message, boxes.texts.empty() ? "" : boxes.texts[0]) << std::hex << c.probe;
    }
    EXPECT_GT(recorder.trayCalls, 0) << "the tray is closed first";
}

TEST_F(TargetDiscTest, DiscThatCannotBeContinuedIsErasedOnRequest) {
    // Unlike 0x800415E1, which is refused at once, this result sends the check on to AnalyseDisc,
    // whose answer then decides.
    g_target.probe = (HRESULT)0x800415EC;
    g_target.analysis = 0x4;  // analysable: the engine continues it as it is
    EXPECT_TRUE(gfnCheckTargetDisc('E', TRUE, 1, nullptr));
    g_target.analysis = 0x2;
    EXPECT_FALSE(gfnCheckTargetDisc('E', TRUE, 2, nullptr));
    EXPECT_EQ(LoadText(IDS_MP3_CANNOT_CONTINUE), boxes.texts.back());

    // This analysis leads to the offer to erase. Cancel refuses the disc and starts no erase; OK
    // runs one and makes the disc usable.
    g_target.analysis = 0x10001;
    boxes.answer = IDCANCEL;
    EXPECT_FALSE(gfnCheckTargetDisc('E', TRUE, 1, nullptr));
    EXPECT_EQ(LoadText(IDS_ERASE_TO_CONTINUE), boxes.texts.back());
    EXPECT_EQ(0, g_target.erases);

    boxes.answer = IDOK;
    EXPECT_TRUE(gfnCheckTargetDisc('E', TRUE, 1, nullptr));
    EXPECT_EQ(1, g_target.erases);
    EXPECT_EQ(24, g_target.lastErase.cbSize);
    EXPECT_EQ(2, g_target.lastErase.nType);
    EXPECT_EQ('E', g_target.lastErase.nDrive);

    g_target.erase = E_FAIL;
    EXPECT_FALSE(gfnCheckTargetDisc('E', TRUE, 1, nullptr)) << "a failed erase";

    g_target.erase = S_OK;
    // The first state serves the check before the erase, the second the one after it. The erase
    // itself succeeds, yet the target is refused because no disc is found afterwards.
    recorder.states = {{S_OK, 0x4001}, {S_OK, 0}};  // no disc after the erase
    boxes.texts.clear();
    EXPECT_FALSE(gfnCheckTargetDisc('E', TRUE, 1, nullptr));
    EXPECT_EQ(LoadText(IDS_ERASE_FAILED_DISC), boxes.texts.back());
}
}  // namespace

// Without fakes the check reads the recorders through the device list: a
// blank disc is ready, and a busy recorder answers from the list's cache.
TEST(DiscReadyDeviceList, ChecksGoThroughTheDeviceListAndItsCache) {
    // No hooks are installed here, so the checks use the real device list over this virtual
    // recorder. The world has to be written before Rebuild can find the drive.
    testkit::EngineWorld world;
    world.add(testkit::EngineWorld::dvdWriter('E')).write();
    ASSERT_EQ(S_OK, theDeviceList.Rebuild());
    EXPECT_TRUE(gfnCheckDiscReady('E', DISC_ACCEPT_WRITABLE_OR_APPENDABLE, FALSE, nullptr, 0xFFFFFFFF));

    world.setKey('E', "Busy", "1");
    EXPECT_FALSE(gfnCheckDiscReady('E', DISC_ACCEPT_WRITABLE_OR_APPENDABLE, FALSE, nullptr, 0xFFFFFFFF))
        << "busy, and nothing cached yet";
    // The recorder is freed for a moment so that RefreshDiscInfo can read the disc and fill the
    // cache. Busy again, the same check that failed above now succeeds.
    world.setKey('E', "Busy", "0");
    ASSERT_EQ(S_OK, theDeviceList.RefreshDiscInfo('E'));
    world.setKey('E', "Busy", "1");
    EXPECT_TRUE(gfnCheckDiscReady('E', DISC_ACCEPT_WRITABLE_OR_APPENDABLE, FALSE, nullptr, 0xFFFFFFFF));
    // The list is global and the world ends with this test, so the list lets go of its recorders
    // first.
    theDeviceList.Release();
}
