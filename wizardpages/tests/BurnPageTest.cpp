// A page on the burn-page base in the wizard host, under the host's
// direct-page switch: the page's messages answered by the host, its
// volume name, copies, command bar, activation, run start, intermediate
// files, error texts and keys.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CWizardHostApp.h"
#include "HostMessages.h"
#include "WizardBurnPages/WizardBurnPages.h"
#include "WizardBurnPagesIds.h"
#include "q32Comm.h"
#include "resource.h"
#include "testkit/DialogLook.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {

// The class library expects one application object, and Pump uses its message loop, so keys take
// the same way through PreTranslateMessage as in the running host.
CWizardHostApp theApp;

// Peeks without removing, so that PumpMessage itself fetches and routes each message. Three rounds
// with 20 ms between them also catch messages posted while earlier ones were handled. A quit
// message ends it at once.
void Pump() {
    MSG msg;
    for (int i = 0; i < 3; ++i) {
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!theApp.PumpMessage()) return;
        Sleep(20);
    }
}

std::string Text(HWND w) {
    char text[512] = "";
    ::GetWindowTextA(w, text, sizeof text);
    return text;
}

// Reads a text from the same resources as the pages, so expectations follow a changed wording. An
// id without a text gives an empty string.
std::string Res(UINT id) {
    char text[1024] = "";
    ::LoadStringA(WizardBurnPages_GetResource(), id, text, sizeof text);
    return text;
}

// The recorder manager's erase state, which only an erase sets.
struct ErasingState : CBurningDeviceMgr {
    // The derived struct adds no data of its own; it serves only to reach the manager's
    // m_bErasing.
    static void Set(CBurningDeviceMgr& m, int on) { static_cast<ErasingState&>(m).m_bErasing = on; }
};

// Gives each test a new host frame with the page 7 of kind 1 from TestBurnPage.dll already loaded
// and shown. The host's settings are copied first, changed for the test and written back
// afterwards, and the working folder is a temporary one, so the tests neither share files nor
// leave settings behind.
class BurnPage : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new CWizardFrame;
        HostSettings* s = m_frame->GetSettings();
        // A copy of the whole settings, taken before the lines below change them; TearDown saves
        // it back.
        m_saved = *s;
        s->strWorkingFolder = m_work.path().c_str();
        s->nOutputMode = 0;
        s->nBuildStage = 0;
        s->strPreferredRecorder = "";
        ASSERT_TRUE(m_frame->CreateHost());
        theApp.m_pMainWnd = m_frame;
        m_frame->SetWindowPos(nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
        m_frame->ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_frame->LoadDirectPage("TestBurnPage.dll", 7, 1));
        // The page comes out of a library as a general page pointer. The cast gives null if it
        // does not stand on the burn-page base, and the next line then stops the test.
        m_page = dynamic_cast<CuBurningDBBase*>(m_frame->GetCurrentPage());
        ASSERT_NE(nullptr, m_page);
        ASSERT_NE(nullptr, m_page->GetSafeHwnd());
        Pump();
    }
    void TearDown() override {
        // SetUp may have stopped at a failed assertion, so the frame and its window are checked
        // before use.
        if (m_frame && ::IsWindow(m_frame->GetSafeHwnd())) {
            if (m_frame->GetProject()) m_frame->GetProject()->SetModified(FALSE);
            m_frame->DestroyWindow();
        }
        theApp.m_pMainWnd = nullptr;
        m_saved.Save();
        // The override is static and would otherwise carry over from the template width test into
        // the next test.
        CuOptionPage::fnOverrideScreenResolution(0, 0);
    }
    HWND Item(UINT id) { return ::GetDlgItem(m_page->GetSafeHwnd(), id); }
    HWND HostItem(UINT id) { return ::GetDlgItem(m_frame->GetSafeHwnd(), id); }
    // Sends the notification an edit gives on losing the focus, without moving the focus.
    // SendMessage returns only after the page's handler has finished, so results can be checked on
    // the next line.
    void LeaveEdit(UINT id) {
        ::SendMessage(m_page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), (LPARAM)Item(id));
    }
    std::string Label() {
        char label[260] = "";
        m_page->GetDiscLabelName(label);
        return label;
    }

    // The folder object outlives TearDown, so the window is destroyed before the folder goes.
    testkit::TempDir m_work;
    HostSettings m_saved;
    CWizardFrame* m_frame = nullptr;
    CuBurningDBBase* m_page = nullptr;
};

}  // namespace

// The rows run in order on one page, and a refused name must leave the one accepted before it. The
// 33 letters B, for example, leave the 32 letters A of the row above.
TEST_F(BurnPage, VolumeNamesAsOneTable) {
    testkit::UiAnswers ui;
    const std::string refused = Res(IDS_WBP_BAD_VOLUME_NAME);
    // An empty resource text would let the comparison with the shown message pass for no reason,
    // so its presence is checked first.
    ASSERT_FALSE(refused.empty());
    // The pair sits on both sides of the limit of 32 characters.
    const std::string thirtyTwo(32, 'A'), thirtyThree(33, 'B');
    struct Case {
        std::string typed;
        std::string kept;  // the name afterwards
        bool message;      // 25801 shown
    } cases[] = {
        {"Holiday_2024", "Holiday_2024", false},
        {thirtyTwo, thirtyTwo, false},
        {thirtyThree, thirtyTwo, true},
        {"My Disc", thirtyTwo, true},
        {"a-b", thirtyTwo, true},
        {"caf\xE9", thirtyTwo, true},
        {"", "", false},             // clearing is taken without a check
        {"x_Y_9", "x_Y_9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The prompts pile up over the rows, so each row counts only those added since this point,
        // and its own message is at index before.
        const size_t before = ui.prompts().size();
        ::SetWindowTextA(Item(IDC_WBP_VOLUME_NAME), c.typed.c_str());
        LeaveEdit(IDC_WBP_VOLUME_NAME);
        EXPECT_EQ(c.kept, Label());
        EXPECT_EQ(c.kept, Text(Item(IDC_WBP_VOLUME_NAME)));
        ASSERT_EQ(c.message ? 1u : 0u, ui.prompts().size() - before);
        if (c.message) {
            EXPECT_EQ(refused, ui.prompts()[before].text);
            EXPECT_EQ(Res(IDS_WBP_CAPTION), ui.prompts()[before].caption);
        }
        // The task hears the name (1094/14) every time.
        EXPECT_STREQ(c.kept.c_str(), m_frame->GetProject()->GetDisc(0)->GetVolumeName());
    }
    // The refused and the cleared names do not take the flag back once an accepted name has set
    // it.
    EXPECT_TRUE(m_page->m_bVolumeNameChanged);
    EXPECT_FALSE(CuBurningDBBase::bIsValidISO9660VolumeName(nullptr));
    EXPECT_TRUE(CuBurningDBBase::bIsValidISO9660VolumeName(""));
}

// The first half types numbers and leaves the field; the second sends the spin's notification by
// hand. In both, a refused value must leave the copies of the row before.
TEST_F(BurnPage, CopiesEditAndInvertedSpin) {
    testkit::UiAnswers ui;
    struct Case {
        const char* typed;
        int copies;
        // 0 and 150 fall outside 1 to 99 and bring back the 7 typed first, in the page as well as
        // in the field. 99 and 1 are the two ends that are still taken.
        bool message;
    } cases[] = {{"7", 7, false}, {"0", 7, true}, {"150", 7, true}, {"99", 99, false}, {"1", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t before = ui.prompts().size();
        ::SetWindowTextA(Item(IDC_WBP_COPIES), c.typed);
        LeaveEdit(IDC_WBP_COPIES);
        EXPECT_EQ(c.copies, m_page->GetCopies());
        EXPECT_EQ(std::to_string(c.copies), Text(Item(IDC_WBP_COPIES)));
        ASSERT_EQ(c.message ? 1u : 0u, ui.prompts().size() - before);
        if (c.message) {
            // The literal text also proves that the limits 1 and 99 were put into the format
            // string.
            EXPECT_EQ("Enter a number of copies from 1 to 99.", ui.prompts()[before].text);
        }
    }
    // The spin: the new value is the position less the step, and the step
    // goes back turned round; 0 and 100 are refused.
    struct Spin {
        int pos, delta, copies;
        // The row {1, 1} would give 0 and {99, -1} would give 100, so both answer 1 and keep the 6
        // of the second row. {98, -1} gives 99, the highest value taken.
        LRESULT result;
    } spins[] = {{5, 1, 4, 0}, {5, -1, 6, 0}, {1, 1, 6, 1}, {99, -1, 6, 1}, {98, -1, 99, 0}};
    for (const Spin& s : spins) {
        // One number names the row: position 5 with step -1 shows as 49.
        SCOPED_TRACE(s.pos * 10 + s.delta);
        NMUPDOWN ud = {};
        ud.hdr.hwndFrom = Item(IDC_WBP_COPIES_SPIN);
        ud.hdr.idFrom = IDC_WBP_COPIES_SPIN;
        ud.hdr.code = UDN_DELTAPOS;
        ud.iPos = s.pos;
        ud.iDelta = s.delta;
        EXPECT_EQ(s.result, ::SendMessage(m_page->GetSafeHwnd(), WM_NOTIFY, IDC_WBP_COPIES_SPIN, (LPARAM)&ud));
        // The step comes back negated for the refused rows too, as the handler turns it before the
        // range check.
        EXPECT_EQ(-s.delta, ud.iDelta);
        EXPECT_EQ(s.copies, m_page->GetCopies());
    }
}

// Types 2, 4, 5, 7 and 9 lock the host's bar and types 0, 1, 3 and 6 free it. The order of the
// rows mixes the two, so the test sees the controls switched off and on again several times.
TEST_F(BurnPage, CommandBarPerTypeInTheHostsButtonsAndPageBar) {
    struct Case {
        int type;
        bool locked;  // page bar locked, Back, Help and settings off
    } cases[] = {{2, true}, {0, false}, {5, true}, {4, true}, {9, true}, {1, false}, {7, true}, {3, false}, {6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_page->UpdateCommandBar(c.type);
        EXPECT_EQ(c.locked, (bool)m_frame->IsPageBarLocked());
        EXPECT_EQ(!c.locked, (bool)::IsWindowEnabled(HostItem(IDC_HELP_BUTTON)));
        EXPECT_EQ(!c.locked, (bool)::IsWindowEnabled(HostItem(IDC_PAGE_BAR)));
        EXPECT_EQ(!c.locked, (bool)m_frame->GetTask()->fnEnablePrjSettingBtn());
        EXPECT_EQ(!c.locked, (bool)m_frame->GetTask()->fnEnableCloseBtn());
    }
}

// Activates the page once for each output mode and checks what it took over from the host: mode,
// working folder and the project's save data. Later checks ask the host single questions through
// the page.
TEST_F(BurnPage, ActivationTakesTheTasksAnswers) {
    CEzProject* project = m_frame->GetProject();
    SAVEDATA saved = {};
    saved.cbSize = sizeof saved;
    saved.dwDiscFormat = 1;
    saved.dwTvSystem = 1;
    saved.dwVideoBitRate = 6000000;
    // The project gets known save data first, so the bit rate found in the page below can only
    // have come from there.
    project->fnSetSaveDataForMakeDisc(&saved, sizeof saved);
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        m_frame->GetSettings()->nOutputMode = mode;
        // The flag is cleared before each activation, so a value of 1 left by mode 1 cannot pass
        // for the answer of mode 2.
        m_page->SetOutputPlusRWVideoRecordingFormat(0);
        m_page->OnKillActive(nullptr);
        ASSERT_TRUE(m_page->OnSetActive(0, nullptr));
        EXPECT_EQ(mode, m_page->m_nOutputMode);
        // Only mode 1 of the four switches the +RW video recording format on.
        EXPECT_EQ(mode == 1, (bool)m_page->GetOutputPlusRWVideoRecordingFormat());
        EXPECT_EQ(m_work.path(), m_page->m_szWorkingFolder);
        ASSERT_NE(nullptr, m_page->m_pSaveData);
        EXPECT_EQ(444u, m_page->m_pSaveData->cbSize);
        EXPECT_EQ(6000000u, m_page->m_pSaveData->dwVideoBitRate);
        EXPECT_EQ(nullptr, m_page->m_pSaveData->pFileInfo);
        EXPECT_EQ(1, m_page->m_bActive);
    }
    // The host's preferred recorder, into a zeroed buffer.
    m_frame->GetSettings()->strPreferredRecorder = "VIRTUAL DVD";
    // The page hands the buffer over in wParam, and the host writes the recorder's name into it.
    char preferred[MAX_PATH] = "";
    EXPECT_EQ(1, m_page->fnSendMessageToTask(WBPMSG_PREFERRED_RECORDER, (WPARAM)preferred, 0, nullptr));
    EXPECT_STREQ("VIRTUAL DVD", preferred);
    // The host's answers through the page: anti-flicker and repeat.
    m_frame->GetSettings()->nAntiFlicker = 1;
    // The 3 stored in the project's item 5 is what fnRepeatTitleList must return below.
    project->SetItemValue(5, 3);
    EXPECT_EQ(1, m_page->fnApplyAntiFlickerFilter(nullptr));
    EXPECT_EQ(3, m_page->fnRepeatTitleList());
    m_page->OnKillActive(nullptr);
    EXPECT_EQ(0, m_page->m_bActive);
}

TEST_F(BurnPage, ATaskThatAnswersNothing) {
    // A page of a task that writes nothing: the page keeps its defaults.
    CuPageTask silent;
    typedef CuTaskOptionPage* (*PFN_CREATE)(CuPageTask*, UINT, int*);
    // The fixture has already loaded the library, so GetModuleHandle finds it without adding a
    // reference that would need freeing.
    PFN_CREATE create = (PFN_CREATE)(void*)::GetProcAddress(::GetModuleHandleA("TestBurnPage.dll"), "gfnCreateTaskPage");
    ASSERT_NE(nullptr, create);
    int kind = 1;
    CuBurningDBBase* page = dynamic_cast<CuBurningDBBase*>(create(&silent, 3, &kind));
    ASSERT_NE(nullptr, page);
    // An empty folder before activation shows that the task's silence leaves it empty; the
    // temporary folder comes in only with _priUpdateWorkingFolder.
    page->m_szWorkingFolder[0] = '\0';
    page->OnSetActive(0, nullptr);
    EXPECT_EQ(0, page->m_nOutputMode);
    EXPECT_STREQ("", page->m_szWorkingFolder);
    // The save data exists even without an answer, with a bit rate of 0, so code that reads it
    // meets no null pointer here.
    ASSERT_NE(nullptr, page->m_pSaveData);
    EXPECT_EQ(0u, page->m_pSaveData->dwVideoBitRate);
    EXPECT_EQ(0, page->fnRepeatTitleList());
    // Without a working folder or project the scratch folders go to the
    // system's temporary folder, never the current one.
    page->_priUpdateWorkingFolder();
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    EXPECT_EQ(std::string(temp) + "BurnOther\\", (LPCTSTR)page->m_strWorkFolder);
    EXPECT_EQ(std::string(temp) + "BurnTmp\\VIDEO_TS\\", (LPCTSTR)page->m_strTargetVideoTS);
    // This page was made by the test and not by the frame, so the test deletes it, while its task
    // object still lives.
    delete page;
}

// Starts a run in each output mode and checks the written project copy, the lists for later
// deletion, the mapped build stage and the controls. Host stage 0 must arrive in the page as 2 and
// stage 1 as 4.
TEST_F(BurnPage, RunStartWritesTheProjectCopy) {
    struct Case {
        int outputMode;
        int stage;      // the host's build stage
        int expected;   // the page's
        bool listed;    // the copy is a temporary file
    } cases[] = {{0, 0, 2, true}, {1, 1, 4, false}, {2, 0, 2, false}, {3, 1, 4, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputMode);
        m_frame->GetSettings()->nOutputMode = c.outputMode;
        m_frame->GetSettings()->nBuildStage = c.stage;
        // Activation is what brings the new output mode from the host's settings into the page.
        m_page->OnSetActive(0, nullptr);
        // Both lists must be empty before the row's run. DeleteIntermData clears the file list
        // only, so the folder list is emptied separately.
        m_page->DeleteIntermData(0);
        m_page->m_astrTempFolders.RemoveAll();
        m_page->SetIncludePrjFile(1);
        testkit::makeDirs(m_work.path() + "\\BurnTmp\\VIDEO_TS");
        ::EnableWindow(Item(IDC_WBP_RUN_B), TRUE);
        ::SendMessage(m_page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_WBP_RUN_B, BN_CLICKED), (LPARAM)Item(IDC_WBP_RUN_B));
        // The host answers with its working folder and the run adds DIDUZIRE once to it.
        const std::string folder = m_work.path() + "\\DIDUZIRE\\";
        EXPECT_TRUE(testkit::fileExists(folder + "KTR2.dwz"));
        EXPECT_EQ(c.listed ? 1u : 0u, m_page->m_adsTempFiles.size());
        // Modes 0 and 3 list the copy and its folder; modes 1 and 2 write the copy but list
        // neither.
        EXPECT_EQ(c.listed ? 1 : 0, (int)m_page->m_astrTempFolders.GetSize());
        if (c.listed) {
            EXPECT_EQ(folder + "KTR2.dwz", (LPCTSTR)m_page->m_adsTempFiles[0].strPath);
            EXPECT_EQ(folder, (LPCTSTR)m_page->m_astrTempFolders[0]);
        }
        EXPECT_EQ(c.expected, m_page->m_nBuildStage);
        EXPECT_EQ(2, m_page->m_nRunStage);
        EXPECT_FALSE(::IsWindowEnabled(Item(IDC_WBP_RUN_B)));
        EXPECT_FALSE(::IsWindowEnabled(Item(IDC_WBP_RUN_A)));
        EXPECT_EQ(Res(IDS_WBP_PREPARING), Text(Item(IDC_WBP_STATUS)));
        char source[MAX_PATH] = "";
        m_page->m_DirectBurnSource.GetFilename(source);
        EXPECT_EQ(m_work.path() + "\\BurnTmp\\VIDEO_TS", source);
        // In modes 1 and 2 nothing else removes this folder. Taking it away after each row makes
        // sure that the next row finds a newly written copy.
        testkit::removeTree(m_work.path() + "\\DIDUZIRE");
    }
    // The copy that was listed goes with the run's intermediate files.
    m_frame->GetSettings()->nOutputMode = 0;
    ::SendMessage(m_page->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDC_WBP_RUN_B, BN_CLICKED), (LPARAM)Item(IDC_WBP_RUN_B));
    // The listed file goes first and its folder after it, so nothing of DIDUZIRE may be left.
    m_page->DeleteIntermData(0);
    EXPECT_FALSE(testkit::dirExists(m_work.path() + "\\DIDUZIRE"));
}

// Builds a working folder by hand and cleans it twice, first without and then with the work kept.
// The second call uses what the first one left, so the order of the two matters.
TEST_F(BurnPage, DeleteIntermDataOnAFixture) {
    const std::string work = m_work.path();
    lstrcpynA(m_page->m_szWorkingFolder, work.c_str(), MAX_PATH);
    m_page->m_strProjectFolder = m_work.makeDir("project").c_str();
    m_page->m_adsTempFiles.push_back({m_work.writeFile("menu1.bmp", "bmp").c_str(), BURNTHREAD_TEMP_MENU});
    // This file is listed but never written; the deletion must pass over it and go on.
    m_page->m_adsTempFiles.push_back({m_work.file("gone.bmp").c_str(), BURNTHREAD_TEMP_MENU});
    m_work.writeFile("BurnOther\\a\\b.txt", "b");
    m_work.writeFile("BurnOther\\c.txt", "c");
    m_page->m_astrTempFolders.Add(m_work.file("BurnOther").c_str());
    // The inner folder is added after its parent, the order that the backward loop in
    // DeleteIntermData is made for.
    m_page->m_astrTempFolders.Add(m_work.file("BurnOther\\a").c_str());
    m_work.makeDir("VIDEO_TS");
    // One file inside is enough to keep AUDIO_TS, while the empty VIDEO_TS beside it is removed.
    m_work.writeFile("AUDIO_TS\\kept.txt", "kept");
    m_work.writeFile("notes.txt", "the user's");
    m_page->DeleteIntermData(0);
    EXPECT_FALSE(testkit::fileExists(m_work.file("menu1.bmp")));
    EXPECT_FALSE(testkit::dirExists(m_work.file("BurnOther")));
    EXPECT_FALSE(testkit::dirExists(m_work.file("VIDEO_TS")));   // empty: removed
    EXPECT_TRUE(testkit::fileExists(m_work.file("AUDIO_TS\\kept.txt")));  // not empty: kept
    EXPECT_TRUE(m_page->m_adsTempFiles.empty());
    // The folder entries stay in the list after the call. The second call below meets them again
    // and skips them, as the folders are gone.
    EXPECT_EQ(2, (int)m_page->m_astrTempFolders.GetSize());

    // Keeping the work: the run's DVD folder goes to the project; what else
    // the working folder holds stays.
    m_work.writeFile("VIDEO_TS\\VIDEO_TS.IFO", "ifo");
    m_page->DeleteIntermData(1);
    EXPECT_TRUE(testkit::fileExists(m_work.file("project\\VIDEO_TS\\VIDEO_TS.IFO")));
    // AUDIO_TS goes along with VIDEO_TS, including the file that the first call had spared.
    EXPECT_TRUE(testkit::fileExists(m_work.file("project\\AUDIO_TS\\kept.txt")));
    EXPECT_FALSE(testkit::dirExists(m_work.file("VIDEO_TS")));
    EXPECT_TRUE(testkit::fileExists(m_work.file("notes.txt")));
}

// The text of a failure is found from its low 16 bits. 0x1455 is 5205, and 5205 + 30001 gives the
// text 35206, to which the caller's detail is added after "Error: ".
TEST_F(BurnPage, ErrorTextsOfTheEngineAndOfNothing) {
    testkit::UiAnswers ui;
    // An engine failure: its message id (5205) + 30001.
    m_page->DisplayErrorCode((long)0x80041455, "E: drive");
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_EQ("There is no disc in the recorder.\r\nError: E: drive", ui.prompts()[0].text);
    EXPECT_EQ("DVD Wizard", ui.prompts()[0].caption);
    // A failure of the pages' own range.
    m_page->DisplayErrorCode((long)0x80041B6C, "");
    ASSERT_EQ(2u, ui.prompts().size());
    // 0x1B6C is 7020, and 7020 + 30001 gives 37021. An empty detail still leaves the "Error: "
    // line in the message.
    EXPECT_EQ(Res(37021) + "\r\nError: ", ui.prompts()[1].text);
    // No text: nothing shown.
    m_page->DisplayErrorCode((long)0x80040001, "x");
    m_page->DisplayErrorCode(25000, "x");
    // The count is still 2: neither the failure code without a text nor the positive 25000 has
    // opened a box.
    EXPECT_EQ(2u, ui.prompts().size());
    CString text;
    // Here the id goes in without the 30001 added, and the answer 0 means that a text was found.
    EXPECT_EQ(0, m_page->GetRCString(5205, &text));
    EXPECT_STREQ("There is no disc in the recorder.", text);
    // A null target is allowed, so a caller can ask only whether a text exists.
    EXPECT_EQ(0, m_page->GetRCString(IDS_WBP_BAD_VOLUME_NAME, nullptr));
    EXPECT_EQ(E_FAIL, m_page->GetRCString(1, &text));
}

// Tries the four combinations of burning and erasing, each through the Escape key and through a
// direct call. The abort flag may be set only when both are off.
TEST_F(BurnPage, EscapeThroughTheHostsLoopAbortsOnlyABuild) {
    struct Case {
        int burning, erasing;
        int aborted;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.burning * 2 + c.erasing);
        m_page->m_BurnCallback.Reset();
        m_page->m_BurningDeviceMgr.SetIsBurning(c.burning);
        ErasingState::Set(m_page->m_BurningDeviceMgr, c.erasing);
        ::PostMessage(Item(IDC_WBP_COPIES), WM_KEYDOWN, VK_ESCAPE, 0);
        // The key was posted and not sent, so it takes effect only once the loop has run.
        Pump();
        EXPECT_EQ(c.aborted, m_page->m_BurnCallback.IsAbort());
        // Cleared between the two ways, so that the direct call has to set the flag by itself.
        m_page->m_BurnCallback.Reset();
        m_page->OnAbortBurnDisc();
        EXPECT_EQ(c.aborted, m_page->m_BurnCallback.IsAbort());
    }
    m_page->m_BurningDeviceMgr.SetIsBurning(0);
    ErasingState::Set(m_page->m_BurningDeviceMgr, 0);
    // "QueryCancelAutoPlay" is answered whichever window it is for.
    MSG msg = {Item(IDC_WBP_COPIES), CuBurningDBBase::GetQueryCancelAutoPlayMessage(), 0, 0};
    // The message is addressed to the copies field and not to the page, and the page must still
    // claim it.
    EXPECT_TRUE(m_page->PreTranslateMessage(&msg));
}

// First the busy state that keeps the user on the page, then the title set figures a job reports
// by messages.
TEST_F(BurnPage, BusyWhileAJobRunsAndTitleSets) {
    CString why = "unchanged";
    EXPECT_FALSE(m_page->fnIsPageBusy(why));
    m_page->SetThreadState(1);
    EXPECT_TRUE(m_page->fnIsPageBusy(why));
    // The page reports that it is busy but gives no reason, so the caller's string stays
    // untouched.
    EXPECT_STREQ("unchanged", why);
    // Starts at 1, so the 0 below proves that the page wrote its refusal through the pointer.
    int mayLeave = 1;
    m_page->fnSendMessage(TASKPAGE_MSG_CAN_LEAVE, 0, 0, &mayLeave);
    EXPECT_EQ(0, mayLeave);
    m_page->SetThreadState(0);
    const HWND w = m_page->GetSafeHwnd();
    EXPECT_EQ(1, ::SendMessage(w, BURNTHREAD_WM_VTS_COUNT, 3, 0));
    // 5,000,000,000 does not fit into 32 bits, so this message carries a pointer to the size,
    // while the LOW and HIGH messages carry one half each.
    ULONGLONG size = 5000000000ull;
    ::SendMessage(w, BURNTHREAD_WM_VTS_SIZE, 2, (LPARAM)&size);
    ::SendMessage(w, BURNTHREAD_WM_VTS_SIZE_LOW, 3, 7);
    ::SendMessage(w, BURNTHREAD_WM_VTS_SIZE_HIGH, 3, 1);
    ::SendMessage(w, BURNTHREAD_WM_VTS_SIZE, 100, (LPARAM)&size);  // beyond the table: ignored
    EXPECT_EQ(3, m_page->m_nTitleSetCount);
    // Title sets are numbered from 1 and the table from 0, so number 2 lands at index 1.
    EXPECT_EQ(5000000000ull, m_page->m_aullTitleSetSize[1]);
    // The halves 7 and 1 join to 1 * 2^32 + 7, which is 0x100000007.
    EXPECT_EQ(0x100000007ull, m_page->m_aullTitleSetSize[2]);
}

// COM is set up per thread, so a new thread that does not initialize it shows the page without the
// log factory.
TEST_F(BurnPage, WithAndWithoutTraceLog) {
    // The test's thread has COM: TraceLog's factory is kept, no log opened.
    EXPECT_NE(nullptr, m_page->m_pLogFactory);
    EXPECT_EQ(nullptr, m_page->m_pLog);
    // A thread without COM gets no factory; the working folder is made all
    // the same.
    struct Run {
        std::string folder;
        // Both values start as the opposite of what is expected. If the thread returns early
        // because no page was made, the checks at the end fail.
        bool factory = true;
        bool made = false;
    } run;
    // Neither "made" nor "here" exists yet, so fnInitVar has to create the parent as well.
    run.folder = m_work.file("made\\here");
    std::thread([&run] {
        CuPageTask task;
        typedef CuTaskOptionPage* (*PFN_CREATE)(CuPageTask*, UINT, int*);
        PFN_CREATE create = (PFN_CREATE)(void*)::GetProcAddress(::GetModuleHandleA("TestBurnPage.dll"), "gfnCreateTaskPage");
        int kind = 1;
        CuBurningDBBase* page = create ? dynamic_cast<CuBurningDBBase*>(create(&task, 4, &kind)) : nullptr;
        if (page == nullptr) return;
        run.factory = page->m_pLogFactory != nullptr;
        lstrcpynA(page->m_szWorkingFolder, run.folder.c_str(), MAX_PATH);
        page->fnInitVar();
        run.made = testkit::dirExists(run.folder);
        delete page;
    }).join();
    // Reading run is in order here, as join has waited for the thread to end.
    EXPECT_FALSE(run.factory);
    EXPECT_TRUE(run.made);
}

// Loads the page once for each screen width and checks the template chosen, 100 for 1024 and 101
// for 800, and the layout of its controls.
TEST_F(BurnPage, BothTemplateWidthsOnTheScreen) {
    for (int width : {1024, 800}) {
        SCOPED_TRACE(width);
        // The override comes before the page is loaded again, so that the new page is built for
        // this width.
        CuOptionPage::fnOverrideScreenResolution(width, width == 1024 ? 768 : 600);
        ASSERT_TRUE(m_frame->LoadDirectPage("TestBurnPage.dll", 7, 1));
        // The fixture's pointer still means the page loaded before, so it is fetched again from
        // the frame.
        m_page = dynamic_cast<CuBurningDBBase*>(m_frame->GetCurrentPage());
        ASSERT_NE(nullptr, m_page);
        m_frame->SetWindowPos(nullptr, 0, 0, width, width == 1024 ? 740 : 600, SWP_NOZORDER);
        Pump();
        EXPECT_EQ(width >= 1024 ? 100u : 101u, m_page->fnGetTemplateID());
        for (const std::string& fault : testkit::DialogLayoutFaults(m_page->GetSafeHwnd())) ADD_FAILURE() << fault;
        testkit::SaveDialogScreenshot(m_frame->GetSafeHwnd(), ("wizardpages-base-" + std::to_string(width)).c_str());
    }
}

// The library is there and page 7 exists as kind 1, but kind 0 does not, so loading fails and the
// reason is read back from the error store.
TEST_F(BurnPage, APageLibraryWithoutThePageIsToldThroughTheErrorStore) {
    EXPECT_FALSE(m_frame->LoadDirectPage("TestBurnPage.dll", 7, 0));
    char text[768] = "";
    // The store answers with the text's id less 10000.
    EXPECT_EQ(IDS_HOST_NO_PAGE - 10000, c32GetDLLErrorInfo(text, sizeof text));
    EXPECT_STREQ("The wizard's page is not available: its library has no page of that kind.", text);
    int detail = 0, major = 0, minor = 0;
    c32GetDLLErrDetails(&detail, &major, &minor);
    // The detail carries the number of the page that was asked for.
    EXPECT_EQ(7, detail);
    EXPECT_NE(std::string::npos, Text(HostItem(IDC_STATUS)).find("TestBurnPage.dll, page 7, kind 0"));
    // A name with a folder part is refused, although the library itself can be loaded by its bare
    // name.
    EXPECT_FALSE(m_frame->LoadDirectPage("..\\TestBurnPage.dll", 7, 1));
}

// Checks the parsing alone, without a frame: the switch may follow other arguments, a quoted name
// loses its quotes, and missing numbers become 0.
TEST(WizardHostSwitch, TheDirectPageFromTheCommandLine) {
    struct Case {
        const char* line;
        bool direct;
        const char* library;
        UINT id;
        int kind;
    } cases[] = {
        {"/page TestBurnPage.dll 7 1", true, "TestBurnPage.dll", 7, 1},
        {"-x /page \"WizardBurnPages.dll\" 24 3", true, "WizardBurnPages.dll", 24, 3},
        {"/page Pages.dll", true, "Pages.dll", 0, 0},
        {"/task WizardTask.dll", false, "", 0, 0},
        {"", false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        CString library;
        // 99 is no expected result, so for "/page Pages.dll" the zeros must have been written by
        // the parser and not left over.
        UINT id = 99;
        int kind = 99;
        EXPECT_EQ(c.direct, (bool)CWizardHostApp::DirectPageFromCommandLine(c.line, library, id, kind));
        // Without the switch only the answer FALSE counts; the three outputs are not looked at.
        if (!c.direct) continue;
        EXPECT_STREQ(c.library, library);
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.kind, kind);
    }
}
