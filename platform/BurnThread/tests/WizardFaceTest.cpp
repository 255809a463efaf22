// The wizard pages' face: a page derived from the wizard base builds a DVD
// folder from its play lists, records with the burn manager, and erases,
// posting the burn manager's codes to its window.
#include <burnthread/BurnThreadWizard.h>

#include <gtest/gtest.h>

#include "BurnThreadFixtures.h"
#include "testkit/EngineWorld.h"
#include "testkit/TempDir.h"

namespace bttest {
namespace {

// The smallest page that can run a job: the constructor sets what a build reads, and the overrides
// count how often the base calls them.
class WizardPage : public burnthread_wizard::CuBurnThreadBase {
public:
    explicit WizardPage(const std::string& working) {
        lstrcpynA(m_szWorkingFolder, working.c_str(), sizeof m_szWorkingFolder);
        fnSetWorkingDirectory(working.c_str());
        fnSetProfile(2, 1, AVC_PROFILE_KEEP_COMPLIANT | AVC_PROFILE_REMULTIPLEX, 2);
        m_nTVSystem = 1;
        // All three roots exist from the start, but these tests fill only the title list, so the
        // builds run with an empty first-play list and no menu.
        m_pFirstPlayPlayList = new CPlayListComposite();
        m_pTitlePlayList = new CPlayListComposite();
        m_pMenuPlayList = new CPlayListComposite();
    }
    long GetRomData(ILdvdFileFolder*, ULONG, ULONG) override {
        ++romDataCalls;
        return S_OK;
    }
    void UpdateBuildType() override {
        ++updates;
        // Recording decides first: 2 for a disc alone, 3 for a disc and an image, and 1 whenever
        // nothing is recorded, even if an image is asked for.
        m_nBuildKind = GetRecordToDisc() ? (GetCreateDiscImageFile() ? 3 : 2) : 1;
    }
    int fnRepeatTitleList() override { return 1; }
    int romDataCalls = 0, updates = 0;
};

struct WizardJob {
    testkit::EngineWorld world;
    testkit::TempDir work;
    WizardPage* page;
    JobWindow window{false};
    // The world is written before the page is created and picks its drive. The drive letter is
    // fixed to E here, so a recorder passed in must have that letter too.
    explicit WizardJob(testkit::RecorderSetup recorder = testkit::EngineWorld::dvdWriter('E')) {
        world.add(recorder).write();
        page = new WizardPage(work.path());
        page->m_BurnCallback.Init(window.hwnd());
        page->m_BurningDeviceMgr.SetActiveDevice(0, (DWORD)'E');
        // One title with two chapters, at 0 and 40. Once added, it belongs to the page's title
        // list.
        CVideoPlayList* title = new CVideoPlayList(0, 0);
        title->fnAddElement(Source("dvd-pal.mpg").c_str(), 0, 0, 0, 0, "");
        title->fnAddToPlayList(page->m_pTitlePlayList);
        (new CChapterItem(0, 0, 1))->fnAddToPlayList(title);
        (new CChapterItem(40, 40, 2))->fnAddToPlayList(title);
    }
    // The page goes first: members are destroyed after this body, so its window and working folder
    // still exist while it shuts down.
    ~WizardJob() { delete page; }
    // Percent and status codes are left out so that the remaining sequence can be compared
    // exactly. The messages must have been pumped before this is called.
    std::vector<std::pair<int, long>> Codes(UINT message = BURN_WM_PROGRESS) const {
        std::vector<std::pair<int, long>> codes;
        for (const Posted& p : window.posted)
            if (p.message == message && p.kind != BURN_CODE_PERCENT && p.kind != BURN_CODE_STATUS)
                codes.push_back({p.kind, p.value});
        return codes;
    }
};

TEST(WizardFace, DvdFolderFromThePagesPlayLists) {
    WizardJob job;
    const std::string out = OutputFolder("wizard-dvd");
    job.page->SetCreateVOBFolder(1);
    // The root is given with a trailing backslash, and the name reported back must join VIDEO_TS
    // to it without doubling that backslash.
    job.page->m_strVideoTSRoot = (out + "\\folder\\").c_str();
    job.page->SetRecordToDisc(0);
    job.page->SetCreateDiscImageFile(0);
    const HRESULT hr = job.page->CreateDVD(nullptr, 0, 0);
    job.window.Pump();
    ASSERT_EQ(S_OK, hr);
    EXPECT_EQ((out + "\\folder\\VIDEO_TS"), std::string((LPCSTR)job.page->GetVideoFolderName()));
    EXPECT_TRUE(testkit::fileExists(out + "\\folder\\VIDEO_TS\\VTS_01_1.VOB"));
    const std::vector<std::pair<int, long>> expected = {{BURN_CODE_THREAD, 1}, {BURN_CODE_SCREEN, BURN_SCREEN_BURNING},
                                                        {BURN_CODE_THREAD, 0}};
    EXPECT_EQ(expected, job.Codes());
    EXPECT_GE(job.page->updates, 1);
    EXPECT_TRUE(testkit::fileExists(job.work.file("BurnThread.log")));
    // One title set, reported with its size.
    int sets = -1;
    // The last count wins, and a final -1 would show that no count message came at all.
    for (const Posted& p : job.window.posted)
        if (p.message == BURNTHREAD_WM_VTS_COUNT) sets = (int)p.wParam;
    EXPECT_EQ(1, sets);
    EXPECT_GT(job.window.vtsSizeSeen, 0u);
}

// Recorded by the burn manager: its codes reach the page, but the result
// is the page's to post.
TEST(WizardFace, RecordingGoesThroughTheBurnManager) {
    WizardJob job;
    job.page->SetCreateVOBFolder(0);
    job.page->SetRecordToDisc(1);
    job.page->SetCreateDiscImageFile(0);
    const HRESULT hr = job.page->CreateDVD(nullptr, 0, 0);
    job.window.Pump();
    ASSERT_EQ(S_OK, hr);
    const auto codes = job.Codes();
    // Checked with ASSERT because front and back below are undefined on an empty list.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::make_pair((int)BURN_CODE_THREAD, 1L), codes.front());
    EXPECT_EQ(std::make_pair((int)BURN_CODE_THREAD, 0L), codes.back());
    // The page's start and end codes must frame the list, and no result code may slip through from
    // the burn manager.
    for (const auto& c : codes) EXPECT_NE(BURN_CODE_RESULT, c.first);
    EXPECT_EQ("video", job.world.key('E', "Content"));
    EXPECT_EQ(1, job.page->romDataCalls);
}

TEST(WizardFace, EraseOnAWorkerPostsItsStartAndEnd) {
    // The disc starts with data on it and open for more, so a final state of blank can only come
    // from the erase.
    testkit::RecorderSetup rw = testkit::EngineWorld::dvdWriter('E');
    rw.medium = "DVD-RW";
    rw.state = "appendable";
    rw.fileSystem = "iso9660";
    rw.content = "data";
    WizardJob job(rw);
    ASSERT_EQ(S_OK, job.page->StartEraseTrd(1));
    // StartEraseTrd returns while the worker may still be running, so the test pumps until the
    // state message with value 0. The start message carries 1 and does not end the wait.
    ASSERT_TRUE(job.window.PumpUntil([&] {
        for (const Posted& p : job.window.posted)
            if (p.message == BURNTHREAD_WM_JOB_STATE && p.value == 0) return true;
        return false;
    }));
    // The message number is kept beside each code, because the order across both messages matters:
    // the two state messages must enclose all the progress codes.
    std::vector<std::pair<UINT, std::pair<int, long>>> seen;
    for (const Posted& p : job.window.posted)
        if (p.kind != BURN_CODE_PERCENT && p.kind != BURN_CODE_STATUS) seen.push_back({p.message, {p.kind, p.value}});
    const std::vector<std::pair<UINT, std::pair<int, long>>> expected = {
        {BURNTHREAD_WM_JOB_STATE, {2, 1}},
        {BURN_WM_PROGRESS, {BURN_CODE_THREAD, 1}},
        {BURN_WM_PROGRESS, {BURN_CODE_SCREEN, BURN_SCREEN_ERASING}},
        {BURN_WM_PROGRESS, {BURN_CODE_RESULT, BURN_RESULT_SUCCESS}},
        {BURN_WM_PROGRESS, {BURN_CODE_THREAD, 0}},
        {BURNTHREAD_WM_JOB_STATE, {2, 0}},
    };
    EXPECT_EQ(expected, seen);
    EXPECT_EQ("blank", job.world.key('E', "State"));
}

}  // namespace
}  // namespace bttest
