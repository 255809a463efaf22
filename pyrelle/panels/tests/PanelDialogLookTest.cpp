// The prompts and item questions as a user sees them, filled with long
// names, and the prompt for a disc behind an open tray: nothing overlaps,
// nothing is cut.  With PYRELLE_SCREENSHOT_DIR set each is saved as a
// picture.
#include "PanelTestSupport.h"
#include "PanelTestWorld.h"

#include "DiscReadyChecks.h"
#include "MessageDialogs.h"
#include "TaskDoneDlg.h"
#include "frame_ids.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"
#include "progress_ids.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace panels_test;

namespace {

const char kLongName[] = "Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).wav";

void lookAt(CDialog& dlg, const char* picture) {
    testkit::UiAnswers ui;
    bool seen = false;
    ui.onDialog(0, [&](CDialog* d) {
        seen = true;
        for (const std::string& fault : testkit::DialogLayoutFaults(d->m_hWnd)) ADD_FAILURE() << picture << ": " << fault;
        testkit::SaveDialogScreenshot(d->m_hWnd, picture);
        testkit::UiAnswers::click(d, IDOK);
    });
    dlg.DoModal();
    EXPECT_TRUE(seen) << picture;
}

// A visible message box of this process, waiting up to ms for it.
HWND WaitForMessageBox(DWORD ms) {
    struct Search {
        HWND found = nullptr;
    } search;
    for (DWORD waited = 0; !search.found && waited < ms; waited += 50) {
        ::EnumWindows(
            [](HWND wnd, LPARAM param) WINAPI -> BOOL {
                DWORD pid = 0;
                char name[16] = "";
                ::GetWindowThreadProcessId(wnd, &pid);
                ::GetClassNameA(wnd, name, sizeof name);
                if (pid != ::GetCurrentProcessId() || !::IsWindowVisible(wnd) || lstrcmpA(name, "#32770")) return TRUE;
                ((Search*)param)->found = wnd;
                return FALSE;
            },
            (LPARAM)&search);
        if (!search.found) ::Sleep(50);
    }
    return search.found;
}

class TrayPromptLook : public PanelTestWorld {};

}  // namespace

TEST(PanelDialogLook, PromptsAndQuestionsFitTheirTexts) {
    ProgramResources res;
    LAYOUT_ITEM_INFO_EX older = {}, newer = {};
    older.info.qwSize = 734003200;
    older.info.wYear = 2004;
    older.info.wMonth = older.info.wDay = 12;
    newer = older;
    newer.info.wYear = 2025;

    CTaskDoneDlg done(nullptr);
    lookAt(done, "task_done");
    CFolderExistsDlg exists;
    exists.SetItemName(kLongName);
    lookAt(exists, "folder_exists");
    CMessageDlg message;
    message.SetFormatMessage(kLongName, IDS_REPLACE_FILE);
    lookAt(message, "message");
    CReplaceFolderDlg folder;
    folder.SetItemName(kLongName);
    folder.SetTimes(&older, &newer);
    lookAt(folder, "replace_folder");
    CReplaceFileDlg file;
    file.SetItemName(kLongName);
    file.SetItemInfo(&older, &newer);
    lookAt(file, "replace_file");
    CSourceProblemDlg problem;
    problem.SetMessage(kLongName, IDS_REPLACE_FILE);
    lookAt(problem, "source_problem");
}

// The prompt a job shows for a disc while the recorder's tray is open, as
// the system's message box shows it: both lines whole, nothing cut.
TEST_F(TrayPromptLook, PromptForADiscBehindAnOpenTrayShowsBothLines) {
    testkit::RecorderSetup open = Drive(testkit::EngineWorld::dvdWriter('E'), "none");
    open.trayOpen = true;
    World({open}, 'E');
    AfxSetMessageBoxHook(nullptr, nullptr);  // the system's own box, not a scripted answer
    // A quit an earlier window of this thread left would end the box at once.
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    std::vector<std::string> faults;
    std::string shown;
    std::atomic<bool> answered{false};
    std::thread user([&] {
        HWND box = WaitForMessageBox(20000);
        if (!box) return;
        faults = testkit::DialogLayoutFaults(box);
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char text[1024] = "";
            char name[16] = "";
            ::GetClassNameA(child, name, sizeof name);
            if (!lstrcmpA(name, "Static") && ::GetWindowTextA(child, text, sizeof text) > 0) shown += text;
        }
        testkit::SaveDialogScreenshot(box, "tray_prompt");
        ::PostMessageA(box, WM_COMMAND, IDCANCEL, 0);
        answered = true;
    });
    EXPECT_FALSE(gfnAskForDisc('E', TRUE, IDS_INSERT_DISC)) << "the user gave up";
    user.join();
    ASSERT_TRUE(answered) << "no message box came";
    // The system's box keeps an empty icon control (1088) under its text
    // when it shows no icon; only the text itself is the prompt's.
    for (const std::string& fault : faults)
        if (fault.find(" 1088 ") == std::string::npos) ADD_FAILURE() << "tray_prompt: " << fault;
    CString insert, tray;
    insert.LoadString(IDS_INSERT_DISC);
    tray.LoadString(IDS_TRAY_OPEN);
    EXPECT_EQ(std::string(insert) + "\n" + (LPCTSTR)tray, shown);
}
