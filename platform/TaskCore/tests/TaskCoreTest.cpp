// The task framework with a test task and the two test page libraries:
// pages come from the host's folder only, moves and jumps leave and
// activate pages in order, and a page answers the host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SharedWndData/SharedWndData.h"
#include "TaskCore/TaskCore.h"
#include "TestPageIds.h"
#include "afx/Afx.h"
#include "testkit/TempDir.h"

#ifndef WM_HELPHITTEST
#define WM_HELPHITTEST 0x0366
#endif

namespace {

// Pump runs messages through this object's PumpMessage, so posted keys take the path of an
// application's message loop rather than going straight to the window.
CWinApp theApp("TaskCore Test");

// What the task and its host saw, in order.
std::vector<std::string> g_events;

// Event("activate", 21) gives "activate 21"; the expected lists below compare these texts
// literally, spaces included.
std::string Event(const char* what, long value) { return std::string(what) + " " + std::to_string(value); }

class TestManager : public CuTaskManager {
public:
    long SendTaskMessage(UINT, UINT nMsg, WPARAM, LPARAM, void*) override {
        g_events.push_back(Event("host", nMsg));
        return 1;
    }
    void fnRefreshPageBar() override { g_events.push_back("page bar"); }
    // The fixed 0 and 7 are handed by fnJumpToPageByIndex to fnShowCurrentPage, which ignores
    // them, so they do not affect the page shown.
    int fnGetCurrentValue(int nWhich) override { return nWhich == 0 ? 0 : 7; }
};

class TestTask : public CuPageTask {
public:
    // Turns what the test pages report into lines of g_events. Activation and leaving get their
    // own wording; other messages are written with number and wParam, as in "page 21 message 9006
    // 210".
    long fnSendMessageFromItem(UINT nItemID, UINT nMsg, WPARAM wParam, LPARAM, void*) override {
        if (nMsg == TEST_MSG_SET_ACTIVE)
            g_events.push_back(Event("set active", nItemID) + " command " + std::to_string(wParam));
        else if (nMsg == TEST_MSG_KILL_ACTIVE)
            g_events.push_back(Event("kill active", nItemID));
        else
            g_events.push_back(Event("page", nItemID) + " message " + std::to_string(nMsg) + " " + std::to_string(wParam));
        return 1;
    }
    void fnTaskPageActivate(CuTaskOptionPage* pPage) override {
        g_events.push_back(Event("activate", pPage->fnGetPageID()));
        // Ten times the ID tells the pages' data apart: page 21 gets 210 and page 22 gets 220. The
        // value lives on this stack frame, which suffices because the test page reads it during
        // the call and reports it at once.
        int value = (int)pPage->fnGetPageID() * 10;
        pPage->fnSetMainData(&value);
    }
    void fnTaskPageDeactive(CuTaskOptionPage* pPage) override { g_events.push_back(Event("deactivate", pPage->fnGetPageID())); }
};

// The host's frame and its page area, registered as the shared record.
class TaskCoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The list is global and outlives each test, so it starts empty here.
        g_events.clear();
        ASSERT_TRUE(m_frame.CreateEx(0, AfxRegisterWndClass(0), "Task host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                     nullptr, nullptr));
        ASSERT_TRUE(m_area.CreateEx(WS_EX_CONTROLPARENT, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, 10, 10, 700, 500,
                                    m_frame.m_hWnd, (HMENU)100));
        // The page area in the record is what fnTaskPageInit takes as the parent of the pages, so
        // both windows have to exist before a page is added.
        m_record = {sizeof(CWndDataType), &m_frame, &m_area, ::GetModuleHandle(nullptr)};
        SetCWndDataType(&m_record);
        ASSERT_TRUE(m_task.fnTaskInit(&m_manager, 3, nullptr));
    }
    void TearDown() override {
        // The reverse of SetUp: the pages are children of the page area, so they are destroyed
        // first, and the record is withdrawn before the windows it points to go.
        m_task.fnTaskDeInit();
        SetCWndDataType(nullptr);
        m_area.DestroyWindow();
        m_frame.DestroyWindow();
    }
    // Adds a page as the wizard task adds its pages.
    CuTaskOptionPage* Add(const char* library, UINT id, int kind = 1) {
        // The kind goes by address to the library's factory, where 0 means that no page is made;
        // the default of 1 gives one.
        CuTaskOptionPage* page = m_task.fnNewTaskPage(library, id, &kind);
        if (page != nullptr) page->fnTaskPageInit((std::string("Page ") + std::to_string(id)).c_str(), GetCWndDataType(), 0);
        return page;
    }
    void Pump() {
        MSG msg;
        // PM_NOREMOVE leaves the message in the queue for PumpMessage to fetch and translate. The
        // loop ends when the queue is empty or PumpMessage reports the end of the application.
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
            if (!theApp.PumpMessage()) break;
    }

    CWnd m_frame;
    CWnd m_area;
    CWndDataType m_record;
    TestManager m_manager;
    // Members are destroyed in reverse order, so the task goes before the manager, the record and
    // the windows declared above it.
    TestTask m_task;
};

TEST_F(TaskCoreTest, PagesComeFromTheHostsFolderOnly) {
    // A library the host's folder has, one it lacks, one only in the
    // current folder, names with a path, and a library that has no page of
    // the kind asked.
    testkit::TempDir here;
    char bin[MAX_PATH];
    GetModuleFileNameA(nullptr, bin, MAX_PATH);
    *strrchr(bin, '\\') = 0;
    // The copy has a name that the host's folder lacks and lies in what becomes the current
    // folder. Windows' usual library search would look there, so a page from OnlyHere.dll would
    // show that the folder rule is broken.
    ASSERT_TRUE(CopyFileA((std::string(bin) + "\\TaskTestPagesA.dll").c_str(), here.file("OnlyHere.dll").c_str(), FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    SetCurrentDirectoryA(here.path().c_str());
    struct Case {
        const char* library;
        int kind;
        bool found;
    } cases[] = {
        {"TaskTestPagesA.dll", 1, true},
        {"TaskTestPagesB.dll", 1, true},
        {"TaskTestPagesMissing.dll", 1, false},
        {"OnlyHere.dll", 1, false},
        {".\\OnlyHere.dll", 1, false},
        {"", 1, false},
        {"TaskTestPagesA.dll", 0, false},
    };
    UINT id = 21;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // The ID counts on after a refused library too: the two good ones get 21 and 22, the
        // missing one 23. That is why 23 must not be found below.
        EXPECT_EQ(c.found, Add(c.library, id++, c.kind) != nullptr);
    }
    // Restored before the first ASSERT, which would leave the test at once and keep the temporary
    // folder current for the tests that follow.
    SetCurrentDirectoryA(previous);
    ASSERT_EQ(2, m_task.fnGetPageCount());
    EXPECT_EQ(21u, m_task.fnGetPageIDByIndex(0));
    EXPECT_EQ(22u, m_task.fnGetPageIDByIndex(1));
    EXPECT_EQ(m_task.fnFindPageByIndex(1), m_task.fnFindPageByID(22));
    EXPECT_EQ(nullptr, m_task.fnFindPageByID(23));
    EXPECT_STREQ("Page 22", m_task.fnGetPageCaption(m_task.fnFindPageByID(22)));
}

TEST_F(TaskCoreTest, MovesAndJumpsLeaveOnePageAndActivateTheNext) {
    ASSERT_NE(nullptr, Add("TaskTestPagesA.dll", 21));
    ASSERT_NE(nullptr, Add("TaskTestPagesB.dll", 22));
    ASSERT_NE(nullptr, Add("TaskTestPagesA.dll", 23));
    EXPECT_FALSE(m_task.fnCanGotoPrev());

    // No page is current yet, so 21 is taken as a page ID and the page is shown with command 0.
    // There is nothing to leave, hence no "kill active" in the list.
    ASSERT_EQ(1, m_task.OnSetActive(21, nullptr, nullptr));
    EXPECT_EQ((std::vector<std::string>{"activate 21", "page 21 message 9006 210", "page bar", "set active 21 command 0"}),
              g_events);
    EXPECT_TRUE(m_task.fnCanGotoNext());

    g_events.clear();
    ASSERT_EQ(1, m_task.fnGotoNextPage(0, 0, 0, nullptr));
    // The old page is left completely before the new one is activated, and the new page has its
    // data before its window is shown. Moves use command 5.
    EXPECT_EQ((std::vector<std::string>{"kill active 21", "deactivate 21", "activate 22", "page 22 message 9006 220",
                                        "page bar", "set active 22 command 5"}),
              g_events);
    g_events.clear();
    ASSERT_EQ(1, m_task.fnJumpToPageByID(23, 5, 0, nullptr));
    EXPECT_EQ(2, m_task.fnGetCurrentIndex());
    EXPECT_FALSE(m_task.fnCanGotoNext());
    // Page 23 is the last of three (index 2) and no page has ID 99, so both calls return 0 and
    // leave the index alone; the move back after them must therefore reach page 22.
    EXPECT_EQ(0, m_task.fnGotoNextPage(0, 0, 0, nullptr));
    EXPECT_EQ(0, m_task.fnJumpToPageByID(99, 5, 0, nullptr));
    ASSERT_EQ(1, m_task.fnGotoPrevPage(0, 0, 0, nullptr));
    EXPECT_EQ(22u, m_task.fnGetCurrentPage()->fnGetPageID());

    // Only the current page shows, a child of the host's page area.
    for (int i = 0; i < 3; ++i) {
        CuTaskOptionPage* page = m_task.fnFindPageByIndex(i);
        SCOPED_TRACE(i);
        // Index 1 is page 22, the current one. Pages 21 and 23 were shown earlier, so if they
        // still have windows these must be hidden.
        if (i == 1) {
            ASSERT_NE(nullptr, page->GetSafeHwnd());
            EXPECT_TRUE(::IsWindowVisible(page->GetSafeHwnd()));
            EXPECT_EQ(m_area.m_hWnd, ::GetParent(page->GetSafeHwnd()));
        } else if (page->GetSafeHwnd() != nullptr) {
            EXPECT_FALSE(::IsWindowVisible(page->GetSafeHwnd()));
        }
    }
}

TEST_F(TaskCoreTest, APageAnswersTheHost) {
    CuTaskOptionPage* page = Add("TaskTestPagesB.dll", 24);
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, m_task.OnSetActive(24, nullptr, nullptr));
    // May it be left?  Not while busy.
    int mayLeave = -1;
    // The starting value of -1 is neither answer, so the 1 below shows that the page wrote through
    // pData.
    page->fnSendMessage(TASKPAGE_MSG_CAN_LEAVE, 0, 0, &mayLeave);
    EXPECT_EQ(1, mayLeave);
    page->fnSendMessage(TEST_PAGE_SET_BUSY, 1, 0, nullptr);
    page->fnSendMessage(TASKPAGE_MSG_CAN_LEAVE, 0, 0, &mayLeave);
    EXPECT_EQ(0, mayLeave);
    CString why;
    EXPECT_TRUE(page->fnIsPageBusy(why));
    EXPECT_STREQ("The test page is busy.", why);
    // Its help context, as Help and F1 ask for it.
    EXPECT_EQ(5024, ::SendMessage(page->GetSafeHwnd(), WM_HELPHITTEST, 0, 0));
    // Keys reach it through the host's loop: ESC stays with the page,
    // Ctrl+T is its accelerator.
    g_events.clear();
    HWND edit = ::GetDlgItem(page->GetSafeHwnd(), IDC_TEST_EDIT);
    ASSERT_NE(nullptr, edit);
    ::SetFocus(edit);
    // The first ESC is given to the page's PreTranslateMessage directly, the second is posted and
    // has to arrive there through Pump. Each makes the page report message 9003, hence two equal
    // entries in the list.
    MSG esc = {edit, WM_KEYDOWN, VK_ESCAPE, 0};
    EXPECT_TRUE(page->PreTranslateMessage(&esc));
    ::PostMessage(edit, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ((std::vector<std::string>{"page 24 message 9003 0", "page 24 message 9003 0"}), g_events);
    EXPECT_TRUE(::IsWindow(page->GetSafeHwnd()));
}

TEST_F(TaskCoreTest, ThePageTakesTheNarrowLayoutOnSmallScreens) {
    // The screen here is at least 1024 wide: the wide template's places.
    CuTaskOptionPage* page = Add("TaskTestPagesA.dll", 21);
    ASSERT_NE(nullptr, page);
    ASSERT_EQ(1, m_task.OnSetActive(21, nullptr, nullptr));
    RECT wide;
    ::GetWindowRect(::GetDlgItem(page->GetSafeHwnd(), IDC_TEST_BUTTON), &wide);
    // The same page is laid out again from the other template. Only directions are compared, left
    // and down, because the pixels of a dialog template depend on its font.
    ASSERT_TRUE(page->fnRelayoutByRc(page->fnGetResource(), IDD_TEST_PAGE_NARROW, 2.0, 2.0));
    RECT narrow;
    ::GetWindowRect(::GetDlgItem(page->GetSafeHwnd(), IDC_TEST_BUTTON), &narrow);
    EXPECT_LT(narrow.left, wide.left);
    EXPECT_GT(narrow.top, wide.top);
    // No template has the ID 4242, so the call has to refuse.
    EXPECT_FALSE(page->fnRelayoutByRc(page->fnGetResource(), 4242, 2.0, 2.0));
}

}  // namespace
