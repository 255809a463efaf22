/*
 * Checks how a window library's message maps route window messages, commands and notifications to
 * handlers, using real windows. Most handlers append a tag to the shared g_log, so comparing it
 * with an expected list verifies both which handler ran and in what order. The fixture builds a
 * parent window with a button and an edit, then empties the log so that a test sees only what it
 * sends itself. The last test stands apart: it attaches an object to an existing window and needs
 * neither fixture nor log.
 */
#include <afx/Afx.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
const UINT WM_TEST_PRIVATE = WM_APP + 7;
const UINT ID_CMD_A = 40001;
const UINT ID_CMD_B = 40002;
const UINT ID_RANGE_FIRST = 40100;
const UINT ID_RANGE_LAST = 40110;
const UINT IDC_BUTTON = 300;
const UINT IDC_EDIT = 301;
// The system assigns this id at run time, so it cannot be a constant like the others.
UINT g_nRegistered = ::RegisterWindowMessage("AfxTestRegistered");

std::vector<std::string> g_log;

// A control whose own message map takes its change notification first.
class CReflectEdit : public CWnd {
public:
    afx_msg void OnChangeReflect() { g_log.push_back("edit:reflect"); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CReflectEdit, CWnd)
    ON_CONTROL_REFLECT(EN_CHANGE, OnChangeReflect)
END_MESSAGE_MAP()

class CBaseWnd : public CWnd {
public:
    afx_msg void OnCmdA() { g_log.push_back("base:A"); }
    afx_msg void OnCmdB() { g_log.push_back("base:B"); }
    // Returning wParam lets the sender check that a handler's result travels back: 5 in gives 5
    // out.
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM) {
        g_log.push_back("base:private");
        return (LRESULT)wParam;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBaseWnd, CWnd)
    ON_COMMAND(ID_CMD_A, OnCmdA)
    ON_COMMAND(ID_CMD_B, OnCmdB)
    ON_MESSAGE(WM_TEST_PRIVATE, OnPrivate)
END_MESSAGE_MAP()

class CTestWnd : public CBaseWnd {
public:
    BOOL m_bDisableB = FALSE;
    CReflectEdit m_edit;
    afx_msg int OnCreate(LPCREATESTRUCT lpcs) {
        g_log.push_back("create");
        return CBaseWnd::OnCreate(lpcs);
    }
    afx_msg void OnCmdA() { g_log.push_back("derived:A"); }
    // This class has no handler of its own for ID_CMD_B, so this update handler gates a command
    // that the base class carries out.
    afx_msg void OnUpdateB(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_bDisableB); }
    // Logs the offset into the range: 40103 - 40100 gives "range:3".
    afx_msg void OnRange(UINT nID) { g_log.push_back("range:" + std::to_string(nID - ID_RANGE_FIRST)); }
    afx_msg void OnButton() { g_log.push_back("button"); }
    // No expected log contains this tag; its appearance would mean the edit's reflected handler
    // had not taken EN_CHANGE first.
    afx_msg void OnEditChange() { g_log.push_back("edit:parent"); }
    afx_msg LRESULT OnRegistered(WPARAM, LPARAM lParam) { return lParam * 2; }
    // NM_CLICK is negative while code is unsigned; the cast restores the sign so that the tag
    // matches the expected text.
    afx_msg void OnNotifyTest(NMHDR* pNMHDR, LRESULT* pResult) {
        g_log.push_back("notify:" + std::to_string((int)pNMHDR->code));
        *pResult = 77;
    }
    afx_msg void OnSize(UINT nType, int cx, int cy) {
        CBaseWnd::OnSize(nType, cx, cy);  // the original procedure still sees it
        g_log.push_back("size");
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTestWnd, CBaseWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_COMMAND(ID_CMD_A, OnCmdA)
    ON_UPDATE_COMMAND_UI(ID_CMD_B, OnUpdateB)
    ON_COMMAND_RANGE(ID_RANGE_FIRST, ID_RANGE_LAST, OnRange)
    ON_BN_CLICKED(IDC_BUTTON, OnButton)
    ON_EN_CHANGE(IDC_EDIT, OnEditChange)
    ON_REGISTERED_MESSAGE(g_nRegistered, OnRegistered)
    ON_NOTIFY(NM_CLICK, IDC_BUTTON, OnNotifyTest)
END_MESSAGE_MAP()

class MessageRouting : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        ASSERT_TRUE(wnd.CreateEx(0, nullptr, "routing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
        HWND hButton = ::CreateWindow("BUTTON", "b", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, wnd.m_hWnd,
                                      (HMENU)(UINT_PTR)IDC_BUTTON, nullptr, nullptr);
        ASSERT_NE(hButton, nullptr);
        ASSERT_TRUE(wnd.m_edit.Create("EDIT", "", WS_VISIBLE, CRect(0, 30, 100, 50), &wnd, IDC_EDIT));
        // Must be read before the clear below, which discards whatever creation logged.
        bCreateSeen = !g_log.empty() && g_log.front() == "create";
        g_log.clear();
    }
    void TearDown() override {
        // A test may have destroyed the window already, which leaves m_hWnd null.
        if (wnd.m_hWnd != nullptr) wnd.DestroyWindow();
    }
    CTestWnd wnd;
    bool bCreateSeen = false;
};
}  // namespace

TEST_F(MessageRouting, WindowMessagesReachTheMostDerivedHandler) {
    EXPECT_TRUE(bCreateSeen);
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.SendMessage(WM_TEST_PRIVATE, 5), 5);
    EXPECT_EQ(wnd.SendMessage(g_nRegistered, 0, 21), 42);
    // The size differs from the 300 by 200 of SetUp, so WM_SIZE is sent and logged before the call
    // returns.
    wnd.MoveWindow(0, 0, 320, 220);
    EXPECT_EQ(g_log, (std::vector<std::string>{"base:private", "size"}));
}

TEST_F(MessageRouting, CommandsNotificationsAndRanges) {
    // Both classes map ID_CMD_A and only the derived handler may run; ID_CMD_B is mapped to a
    // command handler only in the base, so it falls through to there.
    wnd.SendMessage(WM_COMMAND, ID_CMD_A);
    wnd.SendMessage(WM_COMMAND, ID_CMD_B);
    wnd.SendMessage(WM_COMMAND, ID_RANGE_FIRST + 3);
    wnd.SendMessage(WM_COMMAND, ID_RANGE_LAST + 1);  // outside the range: nobody
    ::SendMessage(::GetDlgItem(wnd.m_hWnd, IDC_BUTTON), BM_CLICK, 0, 0);
    // The edit's own reflected handler takes EN_CHANGE before the parent.
    ::SetWindowText(wnd.m_edit.m_hWnd, "typed");
    NMHDR nm = {::GetDlgItem(wnd.m_hWnd, IDC_BUTTON), IDC_BUTTON, (UINT)NM_CLICK};
    EXPECT_EQ(wnd.SendMessage(WM_NOTIFY, IDC_BUTTON, (LPARAM)&nm), 77);
    EXPECT_EQ(g_log, (std::vector<std::string>{"derived:A", "base:B", "range:3", "button", "edit:reflect",
                                               "notify:" + std::to_string((int)NM_CLICK)}));
}

TEST_F(MessageRouting, MenuCommandDisabledByItsUpdateHandlerIsRefused) {
    wnd.m_bDisableB = TRUE;
    wnd.SendMessage(WM_COMMAND, ID_CMD_B);
    EXPECT_TRUE(g_log.empty());
    wnd.m_bDisableB = FALSE;
    wnd.SendMessage(WM_COMMAND, ID_CMD_B);
    EXPECT_EQ(g_log.back(), "base:B");
}

TEST_F(MessageRouting, DescendantsAndTemporaryObjects) {
    // A window the library does not own gets a temporary object.
    HWND hButton = ::GetDlgItem(wnd.m_hWnd, IDC_BUTTON);
    CWnd* pTemp = CWnd::FromHandle(hButton);
    ASSERT_NE(pTemp, nullptr);
    EXPECT_EQ(pTemp->m_hWnd, hButton);
    EXPECT_EQ(CWnd::FromHandlePermanent(hButton), nullptr);
    EXPECT_EQ(wnd.GetDlgItem(IDC_BUTTON), pTemp);
    // Temporary objects are deleted here, so pTemp must not be used past this point; hButton stays
    // valid.
    AfxDeleteTempObjects();

    // Messages to the descendants reach the library's own windows.
    wnd.SendMessageToDescendants(WM_SETTEXT, 0, (LPARAM) "all", TRUE, TRUE);
    CString s;
    wnd.m_edit.GetWindowText(s);
    EXPECT_STREQ(s, "all");
    char buf[16];
    ::GetWindowText(hButton, buf, sizeof buf);
    EXPECT_STREQ(buf, "b");  // not a library window

    // Destroying the window detaches the object.
    HWND hWnd = wnd.m_hWnd;
    wnd.DestroyWindow();
    // The handle was saved first because m_hWnd is null by now and the lookup below needs the old
    // value.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

TEST(SubclassWindow, TemplateStyleControlRoutesThroughItsObject) {
    HWND hEdit = ::CreateWindow("EDIT", "x", WS_OVERLAPPED, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hEdit, nullptr);
    CWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hEdit));
    EXPECT_FALSE(CWnd().SubclassWindow(hEdit));  // one object per window
    wnd.SetWindowText("changed");
    CString s;
    wnd.GetWindowText(s);
    EXPECT_STREQ(s, "changed");  // the edit's own procedure still works
    // Detaching hands the handle back with the window still alive, so the test destroys it itself.
    EXPECT_EQ(wnd.UnsubclassWindow(), hEdit);
    EXPECT_EQ(CWnd::FromHandlePermanent(hEdit), nullptr);
    ::DestroyWindow(hEdit);
}
