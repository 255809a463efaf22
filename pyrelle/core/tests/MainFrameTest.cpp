// Pyrelle's main window made as the program makes it (document template,
// frame, view) over a world of virtual recorders: its parts and their
// places, the status bar's texts, device changes, menus that follow the
// commands' state, the saved bar layout and the task-done prompt.
#include "DeviceListWorld.h"
#include "EraseDiscDlg.h"
#include "PreferenceConfig.h"
#include "TestSupport.h"

#include "KVSDoc.h"
#include "KVSView.h"
#include "MainFrm.h"
#include "TaskDoneDlg.h"
#include "UIConfig.h"
#include "frame_ids.h"
#include "launcher_ids.h"
#include "resource.h"
#include "skinctl/SkinBitmap.h"
#include "testkit/DialogLook.h"
#include "testkit/UiAnswers.h"

#include <dbt.h>

using testkit::EngineWorld;

namespace {

// Drives the real frame with window messages and checks its bars, menus, prompts and answers to
// device changes. The fixture loads the resources, sets up two virtual recorders and lets MFC
// create document, frame and view. A test then sends a message, lets Pump empty the queue or Idle
// refresh the command state, and reads the windows back. No message loop runs between the steps,
// so posted messages and idle updates take effect only through these calls. Modal dialogs are
// answered by handlers that must be registered before the message that opens them.
void Pump() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

// GetWindowRect answers in screen coordinates; mapping them to the parent's client area lets the
// edges of sibling windows be compared directly.
CRect RectIn(CWnd* parent, HWND child) {
    CRect rc;
    ::GetWindowRect(child, &rc);
    parent->ScreenToClient(&rc);
    return rc;
}

class MainWindow : public DeviceListWorld {
protected:
    // The order matters: the resource library must be current before the template and frame load
    // from it, the recorders must exist before the frame shows their names, and the saved
    // placement must be set before RestoreWindowLayout reads it.
    void SetUp() override {
        m_res = ::LoadLibraryA((pyrelle_test::BinFolder() + "PyrelleRes.dll").c_str());
        ASSERT_NE(nullptr, m_res);
        AfxSetResourceHandle(m_res);
        gfnSetSkinFolder(pyrelle_test::BinFolder().c_str());
        ASSERT_EQ(S_OK, World({EngineWorld::dvdWriter('E'), EngineWorld::cdWriter('F')}));
        fx.app.m_nRecorder = 'E';
        fx.app.m_nProjectFamily = 1;
        // A new data disc, as a start that names its project makes it: no launcher.
        fx.app.m_bSkipChooser = TRUE;
        fx.app.m_bExistingDisc = FALSE;
        Place(800, 600);
        // With an older version number, RestoreWindowLayout would show all bars again and override
        // the visibility set on the next line.
        theUIConfig.m_nUIVersion = CUIConfig::kCurrentUIVersion;
        theUIConfig.m_bToolPanelVisible = theUIConfig.m_bStatusBarVisible = theUIConfig.m_bRulerBarVisible = TRUE;
        // The application owns the template from here on and deletes it itself.
        fx.app.AddDocTemplate(
            new CSingleDocTemplate(101, RUNTIME_CLASS(CKVSDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CKVSView)));
        // The cast selects MFC's own OnFileNew, which creates document, frame and view from the
        // template, whatever the application class does under the same name.
        static_cast<CWinApp&>(fx.app).OnFileNew();
        frame = CMainFrame::GetMainFrame();
        ASSERT_NE(nullptr, frame);
        frame->RestoreWindowLayout(SW_SHOWNORMAL);
        Idle();
    }
    // Windows go first and their remaining messages are delivered while the resource library is
    // still loaded. Only then is the resource handle moved back to the program and the library
    // freed; the base class comes last.
    void TearDown() override {
        fx.app.CloseAllDocuments(FALSE);
        Pump();
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        gfnSetSkinFolder(nullptr);
        ::FreeLibrary(m_res);
        DeviceListWorld::TearDown();
    }
    static void Place(int width, int height) {
        theUIConfig.m_nX = theUIConfig.m_nY = 0;
        theUIConfig.m_nShowCmd = SW_SHOWNORMAL;
        theUIConfig.m_nWidth = width;
        theUIConfig.m_nHeight = height;
    }
    // What the idle time does: bars and panes take their commands' state.
    void Idle() {
        Pump();
        // MFC sends this message from its idle loop, which does not run in a test. The TRUE in
        // wParam lets commands without a handler be disabled.
        frame->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        ::RedrawWindow(frame->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
    }
    std::string Pane(int index) {
        // SB_GETTEXTA is given no buffer size, so the buffer itself must be large enough for the
        // longest pane text.
        char text[300] = "";
        CStatusBar* bar = CMainFrame::GetStatusBar();
        ::SendMessageA(bar->m_hWnd, SB_GETTEXTA, (WPARAM)index, (LPARAM)text);
        return text;
    }
    // The state of a menu item after its pop-up was opened.
    UINT ItemState(UINT id) {
        HMENU menu = ::GetMenu(frame->m_hWnd);
        for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
            HMENU sub = ::GetSubMenu(menu, i);
            if (::GetMenuState(sub, id, MF_BYCOMMAND) == (UINT)-1) continue;
            // MFC runs the command-update handlers when a pop-up is about to open. Reading the
            // state before this message would give whatever an earlier opening left.
            frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)sub, i);
            return ::GetMenuState(sub, id, MF_BYCOMMAND);
        }
        // Returned if no pop-up holds the command. All bits are set in this value, so a test for
        // MF_GRAYED or MF_CHECKED would pass on it.
        return (UINT)-1;
    }
    std::string RecorderName(int letter) {
        char name[300] = "";
        theDeviceList.GetDisplayName(letter, name, sizeof name);
        return name;
    }

    // Members are built in this order and destroyed in reverse, so the registry and ini guards are
    // in place before the application fixture exists and outlast it.
    pyrelle_test::ScratchRegistry scratch;
    pyrelle_test::SharedIniGuard sharedIni;
    pyrelle_test::AppFixture fx;
    CMainFrame* frame = nullptr;
    HMODULE m_res = nullptr;
};

}  // namespace

TEST_F(MainWindow, OpensWithItsPartsFromTopToBottom) {
    CRect client;
    frame->GetClientRect(&client);
    CWnd* view = frame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(nullptr, view);
    const CRect panel = RectIn(frame, CMainFrame::GetToolPanel()->m_hWnd);
    const CRect middle = RectIn(frame, view->m_hWnd);
    const CRect ruler = RectIn(frame, CMainFrame::GetRulerBar()->m_hWnd);
    const CRect status = RectIn(frame, CMainFrame::GetStatusBar()->m_hWnd);
    // Each part must start exactly where the one above ends, so neither a gap nor an overlap
    // passes, and the first and last must touch the edges of the client area.
    EXPECT_EQ(client.top, panel.top);
    EXPECT_EQ(panel.bottom, middle.top);
    EXPECT_EQ(middle.bottom, ruler.top);
    EXPECT_EQ(ruler.bottom, status.top);
    EXPECT_EQ(client.bottom, status.bottom);
    for (const CRect& bar : {panel, ruler, status}) EXPECT_EQ(client.Width(), bar.Width());
    EXPECT_TRUE(CMainFrame::GetToolPanel()->IsWindowVisible());
    EXPECT_TRUE(CMainFrame::GetRulerBar()->GetMeter().IsSkinLoaded());
    EXPECT_NE(nullptr, ::FindWindowA(KVS_MAIN_WND_CLASS, nullptr)) << "a second start finds the window";

    CString caption;
    frame->GetWindowText(caption);
    EXPECT_EQ(std::string(AfxGetAppName()) + " - Data Disc", (LPCTSTR)caption);
    EXPECT_EQ(RecorderName('E'), Pane(1));
    EXPECT_EQ("0 MB", Pane(2));
    EXPECT_EQ("Data Disc", Pane(3));
    testkit::SaveDialogScreenshot(frame->m_hWnd, "main_800x600");

    // One pixel down: a window over the whole screen makes Wine clip the pointer.
    frame->MoveWindow(0, 1, 1280, 1024);
    CMainFrame::GetRulerBar()->SetUsedSize(672);  // a project past the safe limit
    Idle();
    // The client area is read again because the frame was resized; the bars must have followed it
    // to the new bottom and width.
    frame->GetClientRect(&client);
    EXPECT_EQ(client.bottom, RectIn(frame, CMainFrame::GetStatusBar()->m_hWnd).bottom);
    EXPECT_EQ(client.Width(), RectIn(frame, CMainFrame::GetRulerBar()->m_hWnd).Width());
    testkit::SaveDialogScreenshot(frame->m_hWnd, "main_1280x1024");
}

TEST_F(MainWindow, StatusBarShowsSizeOrAudioLength) {
    // Audio sizes are in KB and become hours, minutes, seconds and sectors, with 2352 bytes to a
    // sector and 75 sectors to a second. 2352 KB make 1024 sectors: 13 seconds and 49 sectors. A
    // part sector counts as a whole one, so 1 KB shows 01, and 10335 KB (4499.6 sectors) show
    // exactly one minute. 3000000 KB are 3072000000 bytes, more than a signed 32-bit number holds.
    // The other families show their number as MB.
    struct Case {
        int family, size;
        const char* text;
    } cases[] = {
        {3, 2352, "0:00:13:49"}, {3, 1, "0:00:00:01"}, {3, 10335, "0:01:00:00"},
        {3, 3000000, "4:50:14:73"},  // beyond 2 GB of audio
        {1, 700, "700 MB"},      {2, 0, "0 MB"},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.text, CMainFrame::FormatProjectSize(c.family, c.size)) << c.size;

    fx.app.m_nProjectFamily = 3;
    // The message carries the project family in wParam and the size in lParam.
    frame->SendMessage(WM_KVS_PROJECT_SIZE, 3, 2352);
    Idle();
    EXPECT_EQ("0:00:13:49", Pane(2));
    // Family 7 does not exist, so the message is ignored and the earlier size stays.
    frame->SendMessage(WM_KVS_PROJECT_SIZE, 7, 99);
    EXPECT_EQ(2352, frame->GetProjectSize()) << "only the three families report";
}

TEST_F(MainWindow, RecorderUnpluggedRebuildsTheDeviceListDiscChangesDoNot) {
    auto notice = [&](UINT event, DWORD type, WORD flags) {
        DEV_BROADCAST_VOLUME volume = {};
        volume.dbcv_size = sizeof volume;
        volume.dbcv_devicetype = type;
        // The mask has one bit for each drive letter starting at A, so E sets bit 4, which is
        // 0x10.
        volume.dbcv_unitmask = 1u << ('E' - 'A');
        volume.dbcv_flags = flags;
        return frame->SendMessage(WM_DEVICECHANGE, event, (LPARAM)&volume);
    };
    // The recorder is taken out of the world first, so any rebuild of the list would show at once
    // as a count of 1. The count of 2 below therefore proves that the first two notices caused
    // none.
    CurrentWorld().setKey('E', "Present", "0");
    EXPECT_EQ(TRUE, notice(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, DBTF_MEDIA));
    EXPECT_EQ(TRUE, notice(DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, 0));
    EXPECT_EQ(2, theDeviceList.GetCount()) << "a disc taken out leaves the list alone";
    EXPECT_EQ('E', fx.app.m_nRecorder);

    // Without DBTF_MEDIA the notice is about the drive itself. The list is rebuilt, and since the
    // current recorder E is gone, the application moves to F.
    EXPECT_EQ(TRUE, notice(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME, 0));
    EXPECT_EQ(1, theDeviceList.GetCount());
    EXPECT_EQ('F', fx.app.m_nRecorder);
    Idle();
    EXPECT_EQ(RecorderName('F'), Pane(1));
    fx.app.WriteBackDriveSearch();
}

TEST_F(MainWindow, MenusFollowTheCommandsState) {
    EXPECT_EQ((UINT)MF_CHECKED, ItemState(ID_VIEW_RULER_BAR) & MF_CHECKED);
    EXPECT_EQ((UINT)MF_CHECKED, ItemState(ID_VIEW_STATUS_BAR) & MF_CHECKED);
    EXPECT_EQ((UINT)MF_CHECKED, ItemState(ID_VIEW_TOOLBAR) & MF_CHECKED);
    frame->SendMessage(WM_COMMAND, ID_VIEW_RULER_BAR);
    EXPECT_FALSE(CMainFrame::GetRulerBar()->IsWindowVisible());
    EXPECT_EQ(0u, ItemState(ID_VIEW_RULER_BAR) & MF_CHECKED);

    // A data project without its page: nothing to edit or burn yet.
    EXPECT_TRUE(ItemState(ID_EDIT_CUT) & MF_GRAYED);
    EXPECT_TRUE(ItemState(ID_PROJECT_BURN) & MF_GRAYED);
    EXPECT_FALSE(ItemState(ID_PROJECT_ADD_FILES) & MF_GRAYED);
    EXPECT_FALSE(ItemState(ID_SORT_TYPE) & MF_GRAYED) << "sorting by type is for data projects";
    EXPECT_TRUE(ItemState(ID_SORT_PLAY_TIME) & MF_GRAYED) << "by playing time for MP3 projects";
    EXPECT_FALSE(ItemState(ID_TOOLS_PREFERENCES) & MF_GRAYED);
    EXPECT_FALSE(ItemState(ID_DISC_SCAN) & MF_GRAYED);
    // Scanning needs a recorder and a project that is not an existing disc. Each condition is
    // broken by itself, with the first one restored in between.
    fx.app.m_bExistingDisc = TRUE;
    EXPECT_TRUE(ItemState(ID_DISC_SCAN) & MF_GRAYED);
    fx.app.m_bExistingDisc = FALSE;
    fx.app.m_nRecorder = 0;
    EXPECT_TRUE(ItemState(ID_DISC_SCAN) & MF_GRAYED);

    // A command-line project: no new-project items in the File menu.
    fx.app.m_nPresetStart = 1;
    // The items are removed when the menu is initialised, not just grayed, so GetMenuState finds
    // no such command and returns -1.
    frame->SendMessage(WM_INITMENU, (WPARAM)::GetMenu(frame->m_hWnd));
    HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    EXPECT_EQ((UINT)-1, ::GetMenuState(file, ID_FILE_NEW, MF_BYCOMMAND));
    EXPECT_EQ((UINT)-1, ::GetMenuState(file, ID_FILE_TASKS, MF_BYCOMMAND));
    char about[128] = "";
    ::GetMenuStringA(::GetMenu(frame->m_hWnd), ID_APP_ABOUT, about, sizeof about, MF_BYCOMMAND);
    EXPECT_STREQ("&About Talix Ignita...", about) << "the product's name replaces itself once";
}

TEST_F(MainWindow, EveryShortcutTheMenusNameIsAKeyOfTheFrame) {
    ASSERT_NE(nullptr, frame->m_hAccelTable);
    // The first call has no buffer and only returns the number of entries, which sizes the vector
    // for the second.
    std::vector<ACCEL> keys((size_t)::CopyAcceleratorTable(frame->m_hAccelTable, nullptr, 0));
    ::CopyAcceleratorTable(frame->m_hAccelTable, keys.data(), (int)keys.size());
    // The text after the tab of each item: "Ctrl+X" or "Del".
    HMENU menu = ::GetMenu(frame->m_hWnd);
    int named = 0;
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        HMENU sub = ::GetSubMenu(menu, i);
        for (int j = 0; j < ::GetMenuItemCount(sub); ++j) {
            char text[128] = "";
            ::GetMenuStringA(sub, (UINT)j, text, sizeof text, MF_BYPOSITION);
            const char* tab = strchr(text, '\t');
            if (!tab) continue;
            ++named;
            const std::string shortcut = tab + 1;
            const bool ctrl = shortcut.compare(0, 5, "Ctrl+") == 0;
            // For letters the virtual-key code equals the upper-case character, so the last
            // character of "Ctrl+X" serves as the key. "Del" has no such character and is mapped
            // by name.
            const WORD key = shortcut == "Del" ? VK_DELETE : (WORD)shortcut.back();
            const UINT id = ::GetMenuItemID(sub, j);
            // Command, key and Ctrl state must all agree in one entry; an entry with the right key
            // but another command does not count.
            bool found = false;
            for (const ACCEL& a : keys)
                found |= a.cmd == id && a.key == key && (a.fVirt & FVIRTKEY) && ((a.fVirt & FCONTROL) != 0) == ctrl;
            EXPECT_TRUE(found) << text;
        }
    }
    // Guards against an empty pass: if no menu item named a shortcut, the loops above would check
    // nothing and still succeed.
    EXPECT_GE(named, 6);

    // Ctrl+A over the window reaches the frame; typed into a text box it
    // stays the box's.
    BYTE state[256];
    ::GetKeyboardState(state);
    BYTE pressed[256];
    memcpy(pressed, state, sizeof pressed);
    // The high bit marks a key as held down. Accelerators are matched against the thread's key
    // state, so Ctrl has to be set there; the message itself carries only the A.
    pressed[VK_CONTROL] = 0x80;
    ::SetKeyboardState(pressed);
    MSG key = {frame->m_hWnd, WM_KEYDOWN, 'A', 0x001E0001};
    frame->SetFocus();
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    CEdit box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 20), frame, 4711));
    box.SetFocus();
    // The same key message is now aimed at the text box, so only the target window differs from
    // the case above.
    key.hwnd = box.m_hWnd;
    EXPECT_FALSE(frame->PreTranslateMessage(&key));
    box.DestroyWindow();
    ::SetKeyboardState(state);
}

TEST(MainFrameMenus, FileMenuLosesAGrayedFirstItemOnly) {
    // The three project items go in both cases. What follows depends on the item that then comes
    // first: a grayed Burn is dropped too and leaves Exit alone, while an enabled Burn stays in
    // front of it.
    for (bool grayed : {true, false}) {
        HMENU bar = ::CreateMenu();
        HMENU file = ::CreatePopupMenu();
        ::AppendMenuA(file, MF_STRING, ID_FILE_NEW, "New");
        ::AppendMenuA(file, MF_STRING, 32771, "Continue");
        ::AppendMenuA(file, MF_STRING, 32772, "Tasks");
        ::AppendMenuA(file, MF_STRING | (grayed ? MF_GRAYED : 0), 32775, "Burn");
        ::AppendMenuA(file, MF_STRING, ID_APP_EXIT, "Exit");
        ::AppendMenuA(bar, MF_POPUP, (UINT_PTR)file, "File");
        CMainFrame::PruneFileMenu(bar);
        EXPECT_EQ(grayed ? 1 : 2, ::GetMenuItemCount(file));
        EXPECT_EQ(grayed ? (UINT)ID_APP_EXIT : 32775u, ::GetMenuItemID(file, 0));
        ::DestroyMenu(bar);
    }
}

TEST_F(MainWindow, SavedBarLayoutAndFirstStartOfThisLayout) {
    theUIConfig.m_bRulerBarVisible = FALSE;
    frame->RestoreWindowLayout(SW_SHOWNORMAL);
    EXPECT_FALSE(CMainFrame::GetRulerBar()->IsWindowVisible());
    EXPECT_TRUE(CMainFrame::GetToolPanel()->IsWindowVisible());

    // An older layout version overrides the saved visibility: all three bars are hidden in the
    // settings at this point, yet all must appear. The version is then raised, so the next start
    // respects the user's choice again.
    theUIConfig.m_nUIVersion = 1;
    theUIConfig.m_bToolPanelVisible = theUIConfig.m_bStatusBarVisible = FALSE;
    frame->RestoreWindowLayout(SW_SHOWNORMAL);
    EXPECT_TRUE(CMainFrame::GetRulerBar()->IsWindowVisible());
    EXPECT_TRUE(CMainFrame::GetToolPanel()->IsWindowVisible());
    EXPECT_TRUE(CMainFrame::GetStatusBar()->IsWindowVisible());
    EXPECT_EQ(CUIConfig::kCurrentUIVersion, theUIConfig.m_nUIVersion);
}

TEST_F(MainWindow, TaskDonePromptLocksWhatTheProjectForbids) {
    // An open launcher locks the choice of a new project, and an existing-disc project locks the
    // choice of keeping it. Neither case locks both, so a choice is left each time.
    struct Case {
        BOOL launcherOpen, existing;
        bool newOn, keepOn;
    } cases[] = {{FALSE, FALSE, true, true}, {TRUE, FALSE, false, true}, {FALSE, TRUE, true, false}};
    for (const Case& c : cases) {
        fx.app.m_bLauncherOpen = c.launcherOpen;
        fx.app.m_bExistingDisc = c.existing;
        testkit::UiAnswers ui;
        bool newOn = false, keepOn = false;
        // The dialog is modal and closes before SendMessage returns, so the button states have to
        // be copied while the handler runs.
        ui.onDialog(IDD_TASK_DONE, [&](CDialog* dlg) {
            newOn = dlg->GetDlgItem(IDC_TASK_NEW)->IsWindowEnabled();
            keepOn = dlg->GetDlgItem(IDC_TASK_KEEP)->IsWindowEnabled();
            // The new-project button is clicked only when it is enabled; otherwise OK confirms the
            // choice the dialog came up with.
            if (newOn) ::SendMessage(dlg->GetDlgItem(IDC_TASK_NEW)->m_hWnd, BM_CLICK, 0, 0);
            testkit::UiAnswers::click(dlg, IDOK);
        });
        // A new project starts in the launcher: a new data project.
        ui.onDialog(IDD_LAUNCHER, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
        frame->SendMessage(WM_KVS_TASK_DONE);
        EXPECT_EQ(c.newOn, newOn);
        EXPECT_EQ(c.keepOn, keepOn);
    }
    // The last answer was a new project: the chooser ran again and its
    // choice (a new data project) replaced the existing-disc project.
    EXPECT_FALSE(fx.app.m_bExistingDisc);
}

TEST_F(MainWindow, AWrittenProjectIsLeftWithoutAQuestionUntilItChanges) {
    CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, frame->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    // The size is reported first because the written project is later told from a changed one by
    // it.
    frame->SendMessage(WM_KVS_PROJECT_SIZE, 1, 5000);
    testkit::UiAnswers ui;
    for (int choice : {IDC_TASK_KEEP, IDC_TASK_NEW}) {
        // A burn ended well; the user answers the task-done prompt.
        ui.onDialog(IDD_TASK_DONE, [choice](CDialog* dlg) {
            ::SendMessage(dlg->GetDlgItem(choice)->m_hWnd, BM_CLICK, 0, 0);
            testkit::UiAnswers::click(dlg, IDOK);
        });
        // The steps follow a real burn: a modified project, the job marked as done, then the
        // prompt. The modified flag is raised again afterwards, so SaveModified has to stay silent
        // because the project was written and not because the flag is clear.
        doc->SetModifiedFlag(TRUE);
        fx.app.m_bJobDone = TRUE;
        gfnPromptNextTask();
        doc->SetModifiedFlag(TRUE);  // the page can still burn
        const size_t before = ui.prompts().size();
        EXPECT_TRUE(doc->SaveModified()) << choice;
        EXPECT_EQ(before, ui.prompts().size()) << choice << ": nothing to ask about a written project";
    }
    // Once it changes, leaving it asks again.
    frame->SendMessage(WM_KVS_PROJECT_SIZE, 1, 6000);
    doc->SetModifiedFlag(TRUE);
    // Cancel means staying, and SaveModified reports that with FALSE so that the caller does not
    // close the document.
    ui.answerNext(IDCANCEL);
    EXPECT_FALSE(doc->SaveModified());
    ASSERT_FALSE(ui.prompts().empty());
    CString leave;
    leave.LoadString(IDS_LEAVE_PROJECT);
    EXPECT_EQ(std::string((LPCTSTR)leave), ui.prompts().back().text);
}

TEST_F(MainWindow, EraseSaysWhenTheDiscNeedsNoneAndErasesAWrittenOne) {
    thePreferenceConfig.m_bAutoEject = FALSE;
    // This world replaces the two recorders of the fixture, so the frame now works with a blank
    // CD-RW in E.
    ASSERT_EQ(S_OK, World({Drive(EngineWorld::dvdWriter('E'), "CD-RW", "blank")}));
    testkit::UiAnswers ui;
    // The handler stays registered and confirms the erase dialog for both discs.
    ui.onDialog(CEraseDiscDlg::IDD, [](CDialog* dlg) { testkit::UiAnswers::click(dlg, IDOK); });
    frame->GetActiveView()->SendMessage(WM_COMMAND, ID_DISC_ERASE);
    ASSERT_EQ(1u, ui.prompts().size());
    EXPECT_NE(std::string::npos, ui.prompts()[0].text.find("need not be erased")) << "a quick erase of a blank disc";

    testkit::RecorderSetup written = Drive(EngineWorld::dvdWriter('E'), "CD-RW", "closed", "iso9660");
    // Used blocks, one session and one track make this a written disc, so the erase has real work
    // to do.
    written.used = 50000;
    written.sessions = written.tracks = 1;
    ASSERT_EQ(S_OK, World({written}));
    frame->GetActiveView()->SendMessage(WM_COMMAND, ID_DISC_ERASE);
    ASSERT_EQ(2u, ui.prompts().size());
    EXPECT_EQ("The task has been completed successfully.", ui.prompts()[1].text);
    // The state is read from the virtual recorder, so the disc itself must have changed; the
    // success message alone would not prove that.
    EXPECT_EQ("blank", CurrentWorld().key('E', "State"));
}

// A close that comes while a modal window of the program (a job's prompt)
// has disabled the frame waits until that window is gone: the page that
// opened it goes on in a window that still exists.
TEST_F(MainWindow, ACloseUnderAModalWindowComesOnceItIsGone) {
    CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, frame->GetActiveDocument());
    ASSERT_NE(nullptr, doc);
    // Only a modified project asks before it is left, and that question is the visible sign that a
    // close was carried out.
    doc->SetModifiedFlag(TRUE);
    testkit::UiAnswers ui;
    ui.setDefaultAnswer(IDCANCEL);  // the user stays in the project: the window stays
    // Disabling the owner is what a modal window does to it, so no real dialog is needed here.
    frame->EnableWindow(FALSE);
    frame->SendMessage(WM_CLOSE);
    // The queue is emptied while the frame is still disabled, so a close that was merely posted
    // again would show up here too early.
    Pump();
    EXPECT_TRUE(ui.prompts().empty()) << "nothing is closed under the modal window";
    // Enabling the frame lets the waiting close go ahead, and the Pump after it delivers the
    // message. Exactly one prompt means that the close came once.
    frame->EnableWindow(TRUE);
    Pump();
    ASSERT_EQ(1u, ui.prompts().size()) << "the close came again";
    CString leave;
    leave.LoadString(IDS_LEAVE_PROJECT);
    EXPECT_EQ(std::string((LPCTSTR)leave), ui.prompts()[0].text);
    doc->SetModifiedFlag(FALSE);
}
