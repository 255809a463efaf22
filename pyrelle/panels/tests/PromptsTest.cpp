// The task-done prompt and the question after a job: which choices it
// offers, what each button answers, and what the program does next.
#include "PanelTestSupport.h"

#include "TaskDoneDlg.h"
#include "frame_ids.h"
#include "testkit/UiAnswers.h"

using namespace panels_test;

namespace {

// What the dialog showed when it opened.
struct Seen {
    bool newEnabled = false, keepEnabled = false, exitEnabled = false, exitVisible = false;
    // Control id of the selected radio button, or 0 when none is checked.
    int checked = 0;
    std::string text;
    HICON icon = nullptr;
};

// Runs inside the dialog handler and before any click, so it records the state the prompt opened
// with and not the effect of an answer.
void look(CDialog* dlg, Seen* seen) {
    seen->newEnabled = dlg->GetDlgItem(IDC_TASK_NEW)->IsWindowEnabled();
    seen->keepEnabled = dlg->GetDlgItem(IDC_TASK_KEEP)->IsWindowEnabled();
    seen->exitEnabled = dlg->GetDlgItem(IDC_TASK_EXIT)->IsWindowEnabled();
    seen->exitVisible = dlg->GetDlgItem(IDC_TASK_EXIT)->IsWindowVisible();
    // Walks the ids from New to Exit, so the three radio ids must be consecutive; if several were
    // checked, the last would be kept.
    for (int id = IDC_TASK_NEW; id <= IDC_TASK_EXIT; ++id)
        if (dlg->IsDlgButtonChecked(id)) seen->checked = id;
    CString text;
    dlg->GetDlgItemText(IDC_TASK_TEXT, text);
    seen->text = (LPCTSTR)text;
    seen->icon = (HICON)dlg->SendDlgItemMessage(IDC_TASK_ICON, STM_GETICON);
}

// Answers the prompt: clicks the radio (0: none) and OK.
void answer(testkit::UiAnswers& ui, int radio, Seen* seen) {
    // The handler runs later, inside DoModal, when this function has already returned. That is why
    // radio is copied, and why seen must point to something that outlives the dialog.
    ui.onDialog(IDD_TASK_DONE, [radio, seen](CDialog* dlg) {
        look(dlg, seen);
        if (radio) ::SendMessage(dlg->GetDlgItem(radio)->m_hWnd, BM_CLICK, 0, 0);
        testkit::UiAnswers::click(dlg, IDOK);
    });
}

// A main window that keeps the messages posted to it.
struct MainWindow {
    explicit MainWindow(CKVSApp& app) {
        wnd.CreateEx(0, "STATIC", "main", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr);
        app.m_pMainWnd = &wnd;
    }
    ~MainWindow() { wnd.DestroyWindow(); }
    // The messages waiting for the window, as "message:wParam" items.
    std::string Posted() {
        // WM_COMMAND is 273 and WM_CLOSE is 16, so a posted command 57600 reads "273:57600 " and a
        // close reads "16:0 ". Each item ends with a space, which the expected strings need too.
        std::string list;
        MSG msg;
        // Reading removes the messages, so a second call lists only what was posted since; other
        // messages for the window are dropped.
        while (::PeekMessage(&msg, wnd.m_hWnd, 0, 0, PM_REMOVE))
            if (msg.message == WM_COMMAND || msg.message == WM_CLOSE)
                list += std::to_string(msg.message) + ":" + std::to_string(LOWORD(msg.wParam)) + " ";
        return list;
    }
    CWnd wnd;
};

}  // namespace

TEST(TaskDone, OffersTheChoicesItsCallerAllows) {
    ProgramResources res;
    struct Case {
        BOOL noKeep, noNew, hideExit, restricted;
        bool newOn, keepOn, exitShown;
        int preselected;
    } cases[] = {
        {FALSE, FALSE, FALSE, FALSE, true, true, true, IDC_TASK_NEW},
        {TRUE, FALSE, FALSE, FALSE, true, false, true, IDC_TASK_NEW},
        {FALSE, TRUE, FALSE, FALSE, false, true, true, IDC_TASK_KEEP},
        {TRUE, TRUE, FALSE, FALSE, false, false, true, IDC_TASK_EXIT},
        {FALSE, FALSE, TRUE, FALSE, true, true, false, IDC_TASK_NEW},
        {FALSE, FALSE, FALSE, TRUE, false, true, true, IDC_TASK_KEEP},   // restricted
    };
    for (const Case& c : cases) {
        // One application object serves all the cases, so the flag is set anew each time, also
        // back to FALSE.
        res.app.m_bRestricted = c.restricted;
        testkit::UiAnswers ui;
        Seen seen;
        // Radio 0 presses OK alone, so m_nChoice below must equal the preselected radio.
        answer(ui, 0, &seen);
        CTaskDoneDlg dlg(nullptr);
        dlg.m_bNoKeep = c.noKeep;
        dlg.m_bNoNewProject = c.noNew;
        dlg.m_bHideExit = c.hideExit;
        SCOPED_TRACE(std::to_string(&c - cases));
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_EQ(c.newOn, seen.newEnabled);
        EXPECT_EQ(c.keepOn, seen.keepEnabled);
        EXPECT_EQ(c.exitShown, seen.exitVisible);
        EXPECT_EQ(c.preselected, seen.checked);
        EXPECT_EQ(c.preselected, dlg.m_nChoice);
        EXPECT_EQ("The task has been completed successfully.", seen.text);
        EXPECT_EQ(::LoadIcon(nullptr, IDI_INFORMATION), seen.icon) << "success is news, not a warning";
    }
}

TEST(TaskDone, EachChoiceIsAnsweredAndEscLeavesItOpen) {
    ProgramResources res;
    for (int radio : {IDC_TASK_NEW, IDC_TASK_KEEP, IDC_TASK_EXIT}) {
        testkit::UiAnswers ui;
        bool stillOpen = false;
        ui.onDialog(IDD_TASK_DONE, [&](CDialog* dlg) {
            ::SendMessage(dlg->GetDlgItem(radio)->m_hWnd, BM_CLICK, 0, 0);
            // IDCANCEL is what Esc sends to a dialog, and SC_CLOSE is what its close box sends.
            testkit::UiAnswers::click(dlg, IDCANCEL);
            dlg->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            // Lets anything the two attempts posted take effect before visibility is checked.
            Pump();
            stillOpen = ::IsWindowVisible(dlg->m_hWnd) != FALSE;
            // Only this click may end DoModal; the radio chosen before the refused attempts must
            // still be the answer.
            testkit::UiAnswers::click(dlg, IDOK);
        });
        CTaskDoneDlg dlg(nullptr);
        EXPECT_EQ(IDOK, dlg.DoModal());
        EXPECT_TRUE(stillOpen) << "Esc and the close box do not end the prompt";
        EXPECT_EQ(radio, dlg.m_nChoice);
    }
}

TEST(TaskDone, AskedOnceAfterEachSuccessfulJob) {
    ProgramResources res;
    MainWindow main(res.app);
    testkit::UiAnswers ui;
    Seen seen;
    answer(ui, IDC_TASK_NEW, &seen);

    gfnPromptNextTask();  // no job has ended
    res.app.m_bJobDone = TRUE;
    res.app.m_bLauncherOpen = TRUE;
    gfnPromptNextTask();  // the project chooser is open
    // The flag is used up even though no prompt came, so this job is not asked about once the
    // chooser closes.
    EXPECT_FALSE(res.app.m_bJobDone);
    EXPECT_TRUE(ui.dialogsShown().empty());

    res.app.m_bLauncherOpen = FALSE;
    res.app.m_bJobDone = TRUE;
    gfnPromptNextTask();
    // The first call has consumed the flag, so this one must show nothing.
    gfnPromptNextTask();
    EXPECT_EQ(1u, ui.dialogsShown().size());
    EXPECT_EQ("273:57600 ", main.Posted()) << "a new project follows";
}

TEST(TaskDone, AnswersTurnIntoTheNextStep) {
    struct Case {
        int radio;
        BOOL existing;
        int preset;
        const char* posted;
        BOOL skipChooser;
    } cases[] = {
        {IDC_TASK_NEW, TRUE, 0, "273:32771 ", FALSE},   // the chooser for another existing-disc project
        {IDC_TASK_NEW, FALSE, 1, "16:0 ", FALSE},       // a command-line project ends the program
        {IDC_TASK_KEEP, FALSE, 0, "", FALSE},           // the user goes on
        {IDC_TASK_KEEP, TRUE, 0, "273:57600 ", TRUE},   // the disc has changed: the same settings anew
        {IDC_TASK_EXIT, FALSE, 0, "16:0 ", FALSE},
    };
    for (const Case& c : cases) {
        // A fresh application object for each case keeps flags such as m_bSkipChooser from
        // carrying over. It is declared before the main window, so the window is destroyed first.
        ProgramResources res;
        MainWindow main(res.app);
        res.app.m_bExistingDisc = c.existing;
        res.app.m_nPresetStart = c.preset;
        res.app.m_bJobDone = TRUE;
        testkit::UiAnswers ui;
        Seen seen;
        answer(ui, c.radio, &seen);
        gfnPromptNextTask();
        SCOPED_TRACE(std::to_string(&c - cases));
        EXPECT_EQ(c.posted, main.Posted());
        EXPECT_EQ(c.skipChooser, res.app.m_bSkipChooser);
        // Any preset start hides the Exit choice.
        EXPECT_EQ(c.preset == 0, seen.exitVisible);
    }
}
