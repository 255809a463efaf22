// The project page base: what a page that overrides nothing answers, Enter
// and Esc inside a page, its background brush for every child, and the
// ruler forwarders without a main window.
#include <gtest/gtest.h>

#include "KVSApp.h"
#include "KVSView.h"
#include "XMyClientDialog.h"
#include "frame_ids.h"

namespace {

std::string BinFolder() {
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// A page that overrides nothing, made from a child template of the
// resource library, inside a top-level window.
class PageBase : public ::testing::Test {
protected:
    void SetUp() override {
        m_res = ::LoadLibraryA((BinFolder() + "PyrelleRes.dll").c_str());
        ASSERT_NE(nullptr, m_res);
        AfxSetResourceHandle(m_res);
        host.CreateEx(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 200, nullptr, nullptr);
        ASSERT_TRUE(page.Create(IDD_TOOL_PANEL, &host));
    }
    void TearDown() override {
        if (page.m_hWnd) page.DestroyWindow();
        host.DestroyWindow();
        AfxSetResourceHandle(::GetModuleHandle(nullptr));
        ::FreeLibrary(m_res);
    }
    CKVSApp app;
    CWnd host;
    CXMyClientDialog page{IDD_TOOL_PANEL, nullptr};
    HMODULE m_res = nullptr;
};

}  // namespace

TEST_F(PageBase, OperationsAPageLacksAreDisabled) {
    EXPECT_TRUE(page.InitProject(0));
    EXPECT_TRUE(page.CanBurn());
    EXPECT_EQ(-1, page.GetSortColumn());
    for (BOOL can : {page.CanCut(), page.CanCopy(), page.CanPaste(), page.CanDelete(), page.CanSelectAll(),
                     page.CanSelectNone(), page.CanInvertSelection(), page.CanMoveUp(), page.CanMoveDown(),
                     page.CanPlay(), page.CanPause(), page.CanStop(), page.CanRename(), page.CanShowMediaInfo()})
        EXPECT_FALSE(can);
    // Commands the page lacks do nothing; without a main window the ruler
    // forwarders do nothing either.
    page.Delete();
    page.MoveUp();
    page.UpdateRulerSize(700);
    page.UpdateRulerTime(12.5f);
    page.UpdateRulerScale(0x82);
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
}

TEST_F(PageBase, EnterAndEscKeepThePageOpen) {
    page.SendMessage(WM_COMMAND, IDOK);
    page.SendMessage(WM_COMMAND, IDCANCEL);
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessage(&msg);
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
}

TEST_F(PageBase, EveryChildIsPaintedOverThePageColour) {
    page.SetBkColor(TRUE, RGB(0xE1, 0xE0, 0xE8));
    HDC dc = ::GetDC(page.m_hWnd);
    for (HWND child = ::GetWindow(page.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        HBRUSH brush = (HBRUSH)page.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)child);
        LOGBRUSH lb = {};
        ASSERT_TRUE(::GetObjectA(brush, sizeof lb, &lb)) << ::GetDlgCtrlID(child);
        EXPECT_EQ(RGB(0xE1, 0xE0, 0xE8), lb.lbColor);
    }
    ::ReleaseDC(page.m_hWnd, dc);
}

TEST(PageScale, MeterScaleOfEachProject) {
    struct Case {
        int family, kind, dvdSize;
        DWORD flags;
    } cases[] = {{3, 0, 1, 0x11}, {1, 0, 2, 0x12}, {2, 0, 0, 0x12}, {1, 1, 0, 0x22},
                 {2, 1, 1, 0x42}, {3, 2, 2, 0x82}, {1, 1, 7, 0x02}};
    for (const Case& c : cases) EXPECT_EQ(c.flags, CKVSView::ScaleFlagsFor(c.family, c.kind, c.dvdSize));
}
