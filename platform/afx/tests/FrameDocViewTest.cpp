/*
 * Takes one document, its view and its frame window through a whole life in an application with a
 * single-document template: creation, layout, command routing, idle updates, saving, reopening and
 * closing. The test classes supply handlers for the same commands at different levels, and global
 * counters tell which level received a command. The steps of the test share these objects and
 * counters, so their order matters: later expected counts include earlier commands, and the
 * closing step ends the document and the frame for good.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>
#include <string>

#include "AfxTestRes.h"
#include "testkit/TempDir.h"
#include "testkit/UiAnswers.h"

namespace {
// The framework creates and deletes the documents itself, so a global count is the way to see that
// one is gone without touching a dead pointer.
int g_nDocsAlive = 0;
int g_nRunsByDoc = 0;
int g_nRunsByFrame = 0;

class CTestDoc : public CDocument {
    // The template knows the classes only through RUNTIME_CLASS, and this macro pair lets it
    // create objects from that.
    DECLARE_DYNCREATE(CTestDoc)
public:
    CTestDoc() { g_nDocsAlive++; }
    ~CTestDoc() override { g_nDocsAlive--; }
    CString m_strData;
    int m_nNew = 0;
    BOOL OnNewDocument() override {
        if (!CDocument::OnNewDocument()) return FALSE;
        m_nNew++;
        // A single-document template reuses the same object, so the data of the previous document
        // has to be cleared here and not in the constructor.
        m_strData.Empty();
        return TRUE;
    }
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) ar << m_strData;
        else ar >> m_strData;
    }
    // The document handles the command while the view holds only the update handler for the same
    // id. The view can thereby block a command that it does not carry out.
    afx_msg void OnRun() { g_nRunsByDoc++; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)
BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_RUN, OnRun)
END_MESSAGE_MAP()

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    BOOL m_bRunEnabled = TRUE;
    int m_nInitialUpdates = 0;
    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override {
        m_nInitialUpdates++;
        CView::OnInitialUpdate();
    }
    afx_msg void OnUpdateRun(CCmdUI* pCmdUI) { pCmdUI->Enable(m_bRunEnabled); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestView, CView)
BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_UPDATE_COMMAND_UI(ID_TEST_RUN, OnUpdateRun)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CStatusBar m_wndStatusBar;
    CDialogBar m_wndBar;
    CString m_strState = "busy";
    BOOL m_bRunChecked = TRUE;

    // The base class comes first and the bars follow, as they need the frame's window. Returning
    // -1 at any step makes the creation of the window fail.
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        // The order gives the pane numbers used by the test: pane 0 takes the message text and
        // pane 1 the state.
        static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_STATE};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 2)) return -1;
        if (!m_wndBar.Create(this, IDD_TEST_BAR, WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR)) return -1;
        // The bar and the frame both have to allow docking before the bar can be docked.
        m_wndBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndBar);
        return 0;
    }
    afx_msg void OnBarRun() { g_nRunsByFrame++; }
    // Ends the message loop once idle processing has shown the new state.
    afx_msg void OnTimer(UINT) {
        // If the pane still shows the old text, nothing happens and the next tick looks again.
        if (m_wndStatusBar.GetPaneText(1) == m_strState) {
            KillTimer(1);
            ::PostQuitMessage(0);
        }
    }
    afx_msg void OnUpdateBarRun(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bRunChecked); }
    // This button has a handler that disables it, unlike IDC_BAR_PLAIN, which is disabled for
    // having none.
    afx_msg void OnUpdateBarStop(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    afx_msg void OnUpdateState(CCmdUI* pCmdUI) { pCmdUI->SetText(m_strState); }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_COMMAND(IDC_BAR_RUN, OnBarRun)
    ON_UPDATE_COMMAND_UI(IDC_BAR_RUN, OnUpdateBarRun)
    ON_UPDATE_COMMAND_UI(IDC_BAR_STOP, OnUpdateBarStop)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_STATE, OnUpdateState)
END_MESSAGE_MAP()

CRect WindowRectIn(CWnd* pWnd, CWnd* pParent) {
    CRect r;
    // Window rectangles are in screen coordinates. Converted to the parent's client area, those of
    // the bars and the view can be compared edge by edge.
    pWnd->GetWindowRect(&r);
    pParent->ScreenToClient(&r);
    return r;
}

// The main window's end posts WM_QUIT to this thread; take it off again.
void DrainQuit() {
    MSG msg;
    // Only WM_QUIT is removed, until none is left. One that stayed in the queue would end the
    // message loop of a later test at once.
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}
}  // namespace

TEST(FrameDocView, SingleDocumentTemplateRoutesCommandsAndUpdatesAtIdle) {
    testkit::UiAnswers ui;
    testkit::TempDir dir;
    CWinApp* pApp = AfxGetApp();
    ASSERT_NE(pApp, nullptr);
    // The application takes over the template and deletes it, so the pointer is not kept here.
    pApp->AddDocTemplate(new CSingleDocTemplate(IDR_TEST_FRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                RUNTIME_CLASS(CTestView)));
    pApp->m_nCmdShow = SW_SHOWNORMAL;
    // With a single template registered there is nothing to choose, and this call creates the
    // document, the frame and the view together.
    pApp->OnFileNew();
    CTestFrame* pFrame = DYNAMIC_DOWNCAST(CTestFrame, pApp->m_pMainWnd);
    ASSERT_NE(pFrame, nullptr);
    CTestView* pView = DYNAMIC_DOWNCAST(CTestView, pFrame->GetActiveView());
    ASSERT_NE(pView, nullptr);
    CTestDoc* pDoc = DYNAMIC_DOWNCAST(CTestDoc, pView->GetDocument());
    ASSERT_NE(pDoc, nullptr);
    EXPECT_EQ(pDoc->m_nNew, 1);
    EXPECT_EQ(pView->m_nInitialUpdates, 1);
    EXPECT_EQ(AfxGetMainWnd(), pFrame);
    CString strTitle;
    pFrame->GetWindowText(strTitle);
    EXPECT_STREQ(strTitle, "Test App - Untitled");
    EXPECT_NE(::GetMenu(pFrame->m_hWnd), nullptr);

    // Layout: the dialog bar on top, the status bar at the bottom, the view between.
    CRect client;
    pFrame->GetClientRect(&client);
    CRect bar = WindowRectIn(&pFrame->m_wndBar, pFrame);
    CRect status = WindowRectIn(&pFrame->m_wndStatusBar, pFrame);
    CRect view = WindowRectIn(pView, pFrame);
    EXPECT_EQ(bar.top, 0);
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(view.top, bar.bottom);
    EXPECT_EQ(view.bottom, status.top);

    // Commands: view (update only), then the document, then the application.
    pFrame->SendMessage(WM_COMMAND, ID_TEST_RUN);
    EXPECT_EQ(g_nRunsByDoc, 1);
    pFrame->SendMessage(WM_COMMAND, ID_TEST_STOP);
    // No document, view or frame handler exists for this command. Asking the application directly
    // shows that the end of the route does handle it.
    EXPECT_EQ(static_cast<CWinApp*>(pApp)->OnCmdMsg(ID_TEST_STOP, CN_COMMAND, nullptr, nullptr), TRUE);
    pView->m_bRunEnabled = FALSE;
    pFrame->SendMessage(WM_COMMAND, ID_TEST_RUN);
    // The frame asks the update handler before it delivers a command, so the document is not
    // reached and the count stays at 1.
    EXPECT_EQ(g_nRunsByDoc, 1);  // refused while disabled

    // Opening a menu asks the update handlers; commands without any
    // handler are greyed.
    HMENU hFile = ::GetSubMenu(::GetMenu(pFrame->m_hWnd), 0);
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, 0);
    EXPECT_TRUE(::GetMenuState(hFile, ID_TEST_RUN, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(hFile, ID_TEST_STOP, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(::GetMenuState(hFile, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
    pView->m_bRunEnabled = TRUE;
    // The states are worked out anew whenever the menu opens, so the changed flag takes effect
    // without any further call.
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hFile, 0);
    EXPECT_FALSE(::GetMenuState(hFile, ID_TEST_RUN, MF_BYCOMMAND) & MF_GRAYED);

    // A key of the frame's accelerator table, pressed in the view, reaches
    // the frame through the PreTranslateMessage chain.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    BYTE keysCtrl[256];
    memcpy(keysCtrl, keys, sizeof keys);
    // Accelerators read the Ctrl key from the thread's keyboard state, not from the message. The
    // high bit marks the key as down, and the saved state is put back afterwards so that later
    // input is not affected.
    keysCtrl[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keysCtrl);
    // The last value is the usual key data: repeat count 1 in the low word and the scan code of R
    // above it.
    MSG msg = {pView->m_hWnd, WM_KEYDOWN, 'R', 0x00130001};
    EXPECT_TRUE(pApp->PreTranslateMessage(&msg));
    ::SetKeyboardState(keys);
    // One run from the first command and one from the key. The refused command in between added
    // nothing.
    EXPECT_EQ(g_nRunsByDoc, 2);
    pView->m_bRunEnabled = FALSE;

    // Idle time updates the bar's buttons and the status pane.
    EXPECT_TRUE(pApp->OnIdle(0));
    HWND hRun = ::GetDlgItem(pFrame->m_wndBar.m_hWnd, IDC_BAR_RUN);
    EXPECT_TRUE(::IsWindowEnabled(hRun));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pFrame->m_wndBar.m_hWnd, IDC_BAR_STOP)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(pFrame->m_wndBar.m_hWnd, IDC_BAR_PLAIN)));  // no handler
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(1), "busy");
    char szPane[32] = "";
    // The text is read from the control as well, to show that the new state reached the window and
    // not only the C++ object.
    pFrame->m_wndStatusBar.SendMessage(SB_GETTEXT, 1, (LPARAM)szPane);
    EXPECT_STREQ(szPane, "busy");
    pFrame->m_strState = "done";
    pApp->OnIdle(0);
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(1), "done");
    // The application's message loop does the same when it runs out of
    // messages.
    pFrame->m_strState = "looped";
    // The timer gives the loop a message to wake up for. Its handler posts the quit message once
    // the pane shows "looped", and the 0 passed there is what Run returns.
    pFrame->SetTimer(1, 20);
    EXPECT_EQ(pApp->Run(), 0);
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(1), "looped");
    pFrame->SetMessageText("Ready");
    EXPECT_STREQ(pFrame->m_wndStatusBar.GetPaneText(0), "Ready");

    // A bar button's command goes on to the frame.
    ::SendMessage(hRun, BM_CLICK, 0, 0);
    // The button reports to the dialog bar, which is its parent, so the count proves that the bar
    // passed the command on.
    EXPECT_EQ(g_nRunsByFrame, 1);

    // Save and reopen through the document's Serialize.
    std::string path = dir.file("doc.tst");
    pDoc->m_strData = "payload";
    ASSERT_TRUE(pDoc->OnSaveDocument(path.c_str()));
    pDoc->m_strData = "changed";
    // Only a modified document makes the application ask before it opens another one. The answer
    // must be queued before that call.
    pDoc->SetModifiedFlag();
    ui.answerNext(IDNO);  // discard the change
    EXPECT_EQ(pApp->OpenDocumentFile(path.c_str()), pDoc);  // the one document, reused
    // The text comes from the file, since the change made after saving was discarded.
    EXPECT_STREQ(pDoc->m_strData, "payload");
    EXPECT_STREQ(pDoc->GetTitle(), "doc.tst");
    EXPECT_FALSE(pDoc->IsModified());

    // Closing asks about a modified document; Cancel keeps everything.
    pDoc->SetModifiedFlag();
    ui.answerNext(IDCANCEL);
    // Cancel stops the close before anything is destroyed, so the frame and the document can be
    // used for the second attempt.
    pFrame->SendMessage(WM_CLOSE);
    ASSERT_EQ(pApp->m_pMainWnd, pFrame);
    EXPECT_EQ(g_nDocsAlive, 1);
    ui.answerNext(IDNO);
    pFrame->SendMessage(WM_CLOSE);
    EXPECT_EQ(pApp->m_pMainWnd, nullptr);
    // Without a view left the document is deleted too, so pDoc, pView and pFrame must not be used
    // from here on.
    EXPECT_EQ(g_nDocsAlive, 0);
    auto prompts = ui.prompts();
    // The three prompts come from reopening, the cancelled close and the final close, which makes
    // number 1 the cancelled one.
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[1].text, "Save changes to doc.tst?");
    EXPECT_EQ(prompts[1].type, (UINT)MB_YESNOCANCEL);
    DrainQuit();
}
