// The source check of a layout before a burn: missing, locked and too large
// files are shown, removed from the layout and listed in the check's log.
#include "DataDiscWorld.h"

#include "DiscReadyChecks.h"
#include "LayoutItemNames.h"
#include "ProgressSink.h"
#include "SourceCheck.h"
#include "data_ids.h"
#include "KVSApp.h"
#include "TestSupport.h"
#include "frame_ids.h"
#include "testkit/UiAnswers.h"

using namespace datadisc;

namespace {

// One scripted reply: the button the prompt returns and the value it stores through askNoMore.
struct Answer {
    int button;
    BOOL askNoMore;
};
// Globals, because Prompt is handed over as a bare function pointer and takes no context argument.
// SetUp empties both, so no test sees the calls or leftover answers of the one before.
std::vector<std::pair<std::string, UINT>> g_shown;
std::vector<Answer> g_answers;

// Records every call, then plays the queued answers in order. Once the queue is empty it answers
// IDOK without ticking the box, so a test that queues nothing accepts each problem and goes on
// being asked.
int Prompt(const char* path, UINT textId, BOOL* askNoMore) {
    g_shown.emplace_back(path, textId);
    const Answer a = g_answers.empty() ? Answer{IDOK, FALSE} : g_answers.front();
    if (!g_answers.empty()) g_answers.erase(g_answers.begin());
    *askNoMore = a.askNoMore;
    return a.button;
}

class SourceCheckTest : public DataDiscWorld {
protected:
    void SetUp() override {
        DataDiscWorld::SetUp();
        g_shown.clear();
        g_answers.clear();
        gfnSetSourceProblemPrompt(&Prompt);
        ASSERT_EQ(S_OK, World({testkit::EngineWorld::dvdWriter('E')}));
        ASSERT_EQ(S_OK, session.Create(0, TRUE, FALSE, FALSE, FALSE));
        ASSERT_EQ(S_OK, session.GetRootFolder(&root));
    }
    // Runs even when an ASSERT in SetUp stopped early, so root can still be null here. The root
    // reference is given back before the session is reset, and the hook is taken out so that later
    // tests don't end up in Prompt.
    void TearDown() override {
        if (root) root->Release();
        session.Reset();
        gfnSetSourceProblemPrompt(nullptr);
        DataDiscWorld::TearDown();
    }
    // Puts a real file on disk and into the layout. The path is returned so that a test can
    // delete, lock or resize the file behind the layout's back.
    std::string Add(ILayoutFolder* folder, const std::string& name, const std::string& content) {
        const std::string path = dir.writeFile("src\\" + name, content);
        EXPECT_EQ(S_OK, folder->AddFile(path.c_str(), nullptr, nullptr, nullptr, nullptr));
        return path;
    }
    std::vector<std::string> Names(ILayoutFolder* folder) {
        std::vector<std::string> names;
        int count = 0;
        folder->GetCount(&count);
        for (int i = 0; i < count; ++i) {
            LAYOUT_ITEM_INFO info = {};
            folder->GetItemInfo(i, &info);
            CString name;
            gfnGetItemInfoString(&info, &name, FALSE, LAYOUT_TEXT_NAME);
            names.push_back(static_cast<LPCTSTR>(name));
        }
        return names;
    }
    std::string LogPath() {
        char folder[MAX_PATH];
        gfnGetWorkTempPath(MAX_PATH, folder);
        return std::string(folder) + SOURCE_CHECK_LOG_NAME;
    }
    CDiscLayoutSession session;
    ILayoutFolder* root = nullptr;
};

TEST_F(SourceCheckTest, GoodLayoutPassesWithoutPromptOrLog) {
    Add(root, "a.txt", "a");
    Add(root, "b.txt", "b");
    EXPECT_EQ(S_OK, session.CheckSources(FALSE, TRUE, TRUE));
    EXPECT_TRUE(g_shown.empty());
    EXPECT_TRUE(ui.prompts().empty());
    EXPECT_FALSE(testkit::fileExists(LogPath()));
    EXPECT_EQ(2u, Names(root).size());
}

TEST_F(SourceCheckTest, ProblemsAreShownRemovedAndLogged) {
    IUnknown* made = nullptr;
    ASSERT_EQ(S_OK, root->AddFolder(nullptr, L"Folder", nullptr, nullptr, &made));
    ILayoutFolder* sub = nullptr;
    // sub holds a reference of its own, so made can be released at once; sub is released after its
    // last use below.
    ASSERT_EQ(S_OK, made->QueryInterface(IID_ILayoutFolder, (void**)&sub));
    made->Release();
    const std::string missing = Add(sub, "gone.txt", "gone");
    const std::string locked = Add(sub, "locked.txt", "locked");
    Add(sub, "fine.txt", "fine");
    const std::string missingToo = Add(root, "gone too.txt", "x");
    ::DeleteFileA(missing.c_str());
    ::DeleteFileA(missingToo.c_str());
    // Another program holds the file open for writing and lets no one read.
    HANDLE holder = ::CreateFileA(locked.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    // The share mode of 0 makes other opens fail while this handle lives, so it has to stay open
    // until the check has returned.
    ASSERT_NE(INVALID_HANDLE_VALUE, holder);

    // The first problem's "do not ask again" box is ticked: the rest go
    // without prompts but still into the log.
    g_answers = {{IDOK, TRUE}};
    // Queued beforehand, because the question comes up inside CheckSources.
    ui.answerNext(IDNO);  // do not open the log
    EXPECT_EQ(S_OK, session.CheckSources(FALSE, TRUE, TRUE));
    ::CloseHandle(holder);

    // Three files have a problem, but the box ticked in the first answer leaves a single prompt.
    ASSERT_EQ(1u, g_shown.size());
    EXPECT_EQ(missingToo, g_shown[0].first);
    EXPECT_EQ((UINT)IDS_SOURCE_MISSING, g_shown[0].second);
    EXPECT_EQ(std::vector<std::string>{"Folder"}, Names(root));
    // Removal moves the later items up a place, so a walk that simply stepped to the next index
    // after removing one would pass over fine.txt.
    EXPECT_EQ(std::vector<std::string>{"fine.txt"}, Names(sub)) << "the file after a removed one is still checked";
    sub->Release();
    // The root's own file comes first although it was added after the subfolder. Each line is the
    // path, a tab between two spaces, the code and CR LF; a missing file gives ERR01, one that
    // can't be opened ERR03.
    EXPECT_EQ(missingToo + " \t PY_SRC_CHK_ERR01\r\n" + missing + " \t PY_SRC_CHK_ERR01\r\n" + locked +
                  " \t PY_SRC_CHK_ERR03\r\n",
              testkit::readFile(LogPath()));
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find(LogPath()));
}

TEST_F(SourceCheckTest, LargeFilesFromFourGiB) {
    // Sparse files: exactly 4 GiB, and one byte less.
    const std::string big = Add(root, "four.bin", "");
    const std::string below = Add(root, "below.bin", "");
    // The sizes are 4294967296 and 4294967295. The low 32 bits of the first are all zero, so a
    // check that looked at them alone would take the big file for an empty one.
    for (const auto& f : {std::make_pair(big, 0x100000000LL), std::make_pair(below, 0xFFFFFFFFLL)}) {
        HANDLE h = ::CreateFileA(f.first.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        LARGE_INTEGER size;
        size.QuadPart = f.second;
        // SetEndOfFile cuts or extends a file at the current file pointer, so the pointer has to
        // be moved first.
        ASSERT_TRUE(::SetFilePointerEx(h, size, nullptr, FILE_BEGIN) && ::SetEndOfFile(h));
        ::CloseHandle(h);
    }
    // TRUE as the first argument lets large files through. This run comes first because it leaves
    // the layout whole for the strict run below.
    EXPECT_EQ(S_OK, session.CheckSources(TRUE, FALSE, FALSE)) << "allowed";
    EXPECT_TRUE(g_shown.empty());

    // No answer is queued, so Prompt's default IDOK lets the big file be removed.
    EXPECT_EQ(S_OK, session.CheckSources(FALSE, FALSE, FALSE));
    ASSERT_EQ(1u, g_shown.size());
    EXPECT_EQ(big, g_shown[0].first);
    EXPECT_EQ((UINT)IDS_SOURCE_TOO_LARGE, g_shown[0].second);
    EXPECT_EQ(std::vector<std::string>{"below.bin"}, Names(root));
    ::DeleteFileA(big.c_str());
    ::DeleteFileA(below.c_str());
}

TEST_F(SourceCheckTest, StopAndCancelEndTheCheck) {
    const std::string a = Add(root, "a.txt", "a");
    Add(root, "b.txt", "b");
    ::DeleteFileA(a.c_str());
    // After IDCANCEL the check returns 1 and a.txt stays in the layout, though it is gone from
    // disk.
    g_answers = {{IDCANCEL, FALSE}};
    EXPECT_EQ(1, session.CheckSources(FALSE, TRUE, FALSE));
    EXPECT_EQ(2u, Names(root).size()) << "nothing is removed without the user's OK";

    // Cancel in the progress window: the check reports 1 and the window
    // the cancellation.
    CStringArray failures;
    SOURCE_CHECK_REQUEST request = {};
    request.cbSize = sizeof request;
    request.pRoot = root;
    request.bCheckOpen = TRUE;
    request.pFailures = &failures;
    {
        // The cancel flag is set before the worker starts, so the outcome doesn't depend on
        // timing. gfnRunWorkerThread still returns S_OK; the cancelled check shows only in
        // request.hrResult and in the window's events, which are read after the pending messages
        // are pumped.
        CProgressSink job(&window(), 1, TRUE);
        job.ShowProgressWindow(TRUE);
        window().m_bCancel = TRUE;
        EXPECT_EQ(S_OK, gfnRunWorkerThread(&gfnCheckSourcesThreadProc, &request));
    }
    PumpPending();
    EXPECT_EQ(1, request.hrResult);
    bool aborted = false;
    for (const ProgressEvent& e : window().events) aborted |= e.code == PROGRESS_RESULT && e.value == E_ABORT;
    EXPECT_TRUE(aborted);
    EXPECT_EQ(2u, Names(root).size());
}

// The program plugs its own dialog in at start-up: with its box ticked at
// the first problem, the others are removed without asking.
TEST_F(SourceCheckTest, TheProgramAsksWithItsDialogUntilToldNotTo) {
    // The using-declaration makes InitAppEnvironment callable from the test, so this one step of
    // the start runs without the rest.
    class StartingApp : public CKVSApp {
    public:
        using CKVSApp::InitAppEnvironment;
    };
    // Locals are destroyed in reverse order, so both guards outlive app.
    pyrelle_test::ScratchRegistry registry;
    pyrelle_test::SharedIniGuard shared;
    StartingApp app;
    app.m_hInstance = ::GetModuleHandleA(nullptr);
    ASSERT_TRUE(app.InitAppEnvironment());

    for (const char* name : {"a.txt", "b.txt", "c.txt"}) ::DeleteFileA(Add(root, name, name).c_str());
    int asked = 0;
    std::string text;
    // This handler takes the place of Prompt, which the program's own dialog has replaced. It
    // reads the text and ticks the box before it clicks OK, since the click ends the dialog.
    ui.onDialog(IDD_SOURCE_PROBLEM, [&](CDialog* dlg) {
        ++asked;
        CString shown;
        dlg->GetDlgItemText(IDC_MSG_PROBLEM, shown);
        text = shown;
        dlg->CheckDlgButton(IDC_MSG_NO_MORE, BST_CHECKED);
        testkit::UiAnswers::click(dlg, IDOK);
    });
    EXPECT_EQ(S_OK, session.CheckSources(FALSE, TRUE, FALSE));
    EXPECT_EQ(1, asked);
    EXPECT_NE(std::string::npos, text.find("a.txt")) << text;
    EXPECT_TRUE(Names(root).empty());
    EXPECT_TRUE(ui.prompts().empty()) << "no message box of its own";

    // Takes the program's dialog out again and points MFC's resource lookup back at the test
    // module for the tests that follow.
    gfnSetSourceProblemPrompt(nullptr);
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
}

}  // namespace
