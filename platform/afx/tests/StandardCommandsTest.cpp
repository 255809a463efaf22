// The standard commands a frame and the application answer without a line
// of the program's own: File > Exit, the bar toggles of the View menu and
// help by menu and F1.  An item that cannot work is greyed, never dead.

#include <afx/Afx.h>
#include <gtest/gtest.h>

namespace {

class CCommandsFrame : public CFrameWnd {
public:
    CStatusBar m_wndStatusBar;
    int m_nCloses = 0;
    int m_nHelps = 0;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        if (CFrameWnd::OnCreate(lpcs) == -1) return -1;
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1)) return -1;
        return 0;
    }
    afx_msg void OnClose() {
        m_nCloses++;
        CFrameWnd::OnClose();
    }
    // Stands for the application's help, which would start a viewer.
    afx_msg void OnHelpAsked() { m_nHelps++; }
    void PostNcDestroy() override {}  // the test owns the object
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CCommandsFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_COMMAND(ID_HELP, OnHelpAsked)
END_MESSAGE_MAP()

HMENU MakeMenu() {
    HMENU hMenu = ::CreateMenu();
    HMENU hFile = ::CreatePopupMenu(), hView = ::CreatePopupMenu(), hHelp = ::CreatePopupMenu();
    ::AppendMenuA(hFile, MF_STRING, ID_APP_EXIT, "E&xit");
    ::AppendMenuA(hView, MF_STRING, ID_VIEW_TOOLBAR, "&Toolbar");
    ::AppendMenuA(hView, MF_STRING, ID_VIEW_STATUS_BAR, "&Status Bar");
    ::AppendMenuA(hHelp, MF_STRING, ID_HELP_FINDER, "&Help Topics");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hFile, "&File");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hView, "&View");
    ::AppendMenuA(hMenu, MF_POPUP, (UINT_PTR)hHelp, "&Help");
    return hMenu;
}

UINT StateOf(CFrameWnd* pFrame, int nMenu, UINT nID) {
    HMENU hSub = ::GetSubMenu(::GetMenu(pFrame->m_hWnd), nMenu);
    pFrame->SendMessage(WM_INITMENUPOPUP, (WPARAM)hSub, nMenu);
    return ::GetMenuState(hSub, nID, MF_BYCOMMAND);
}

TEST(StandardCommands, ExitBarsAndHelpWork) {
    CWinApp* pApp = AfxGetApp();
    CWnd* pOldMain = pApp->m_pMainWnd;
    CCommandsFrame frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Commands", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500,
                               400, nullptr, MakeMenu()));
    pApp->m_pMainWnd = &frame;

    // View: the status bar the frame has is checked and toggles; the
    // toolbar it lacks is greyed rather than answering with nothing.
    EXPECT_TRUE(StateOf(&frame, 1, ID_VIEW_STATUS_BAR) & MF_CHECKED);
    EXPECT_FALSE(StateOf(&frame, 1, ID_VIEW_STATUS_BAR) & MF_GRAYED);
    frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_FALSE(frame.m_wndStatusBar.IsWindowVisible());
    EXPECT_FALSE(StateOf(&frame, 1, ID_VIEW_STATUS_BAR) & MF_CHECKED);
    frame.SendMessage(WM_COMMAND, ID_VIEW_STATUS_BAR);
    EXPECT_TRUE(frame.m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(StateOf(&frame, 1, ID_VIEW_TOOLBAR) & MF_GRAYED);

    // Help: the menu's help commands have a handler; F1 (the system sends
    // WM_HELP to the focused window, which passes it up to its frame) asks
    // the main window for help.
    EXPECT_FALSE(StateOf(&frame, 2, ID_HELP_FINDER) & MF_GRAYED);
    AFX_CMDHANDLERINFO info = {nullptr};
    for (UINT nID : {ID_HELP, ID_HELP_FINDER, ID_HELP_INDEX, ID_DEFAULT_HELP}) {
        EXPECT_TRUE(pApp->OnCmdMsg(nID, CN_COMMAND, nullptr, &info)) << nID;
    }
    HELPINFO help = {sizeof help, HELPINFO_WINDOW, 0, frame.m_wndStatusBar.m_hWnd, 0, {0, 0}};
    frame.m_wndStatusBar.SendMessage(WM_HELP, 0, (LPARAM)&help);
    EXPECT_EQ(frame.m_nHelps, 1);

    // File > Exit is enabled and closes the main window.
    EXPECT_FALSE(StateOf(&frame, 0, ID_APP_EXIT) & MF_GRAYED);
    frame.SendMessage(WM_COMMAND, ID_APP_EXIT);
    EXPECT_EQ(frame.m_nCloses, 1);
    EXPECT_FALSE(::IsWindow(frame.m_hWnd));

    pApp->m_pMainWnd = pOldMain;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

}  // namespace
