// GuiCore's page base over a template of a resource library (the burn
// page's extra-text dialog, 104 of BurnPanelRes) and its number box.

#include <gtest/gtest.h>

#include "GuiCore/GuiCore.h"

#include <commctrl.h>
#include "testkit/AfxHostWindow.h"
#include "testkit/ProgramRun.h"

namespace {

const UINT kTemplate = 104, kEdit = 10051, kCheck = 10050, kTip = 6000;

class Page : public CuDialog {
public:
    explicit Page(int style) : CuDialog(kTemplate, style) {}
    std::vector<std::pair<UINT, UINT>> commands;  // change notices

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (HIWORD(wParam) == EN_CHANGE) commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CuDialog::OnCommand(wParam, lParam);
    }
};

class GuiCore : public testkit::HostWindowTest {
protected:
    void SetUp() override {
        testkit::HostWindowTest::SetUp();
        m_res = ::LoadLibraryExA((testkit::BinFolder() + "\\BurnPanelRes.dll").c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_res, nullptr);
    }
    void TearDown() override {
        testkit::HostWindowTest::TearDown();
        ::FreeLibrary(m_res);
    }
    HINSTANCE m_res = nullptr;
};

TEST_F(GuiCore, AChildPageFromALibrarysTemplate) {
    Page page(GDLG_STYLE_CHILD);
    EXPECT_FALSE(page.fnCreate(nullptr, m_res));  // a child needs its parent
    EXPECT_FALSE(page.fnCreate(&host, ::GetModuleHandleA(nullptr)));  // no such template here
    ASSERT_TRUE(page.fnCreate(&host, m_res));
    const LONG style = page.GetStyle();
    EXPECT_TRUE(style & WS_CHILD);
    EXPECT_FALSE(style & (WS_CAPTION | WS_POPUP));
    EXPECT_EQ(page.GetParent()->GetSafeHwnd(), host.GetSafeHwnd());
    EXPECT_NE(page.GetDlgItem(kEdit), nullptr);
    EXPECT_EQ(page.fnGetResourceInstance(), m_res);

    // Tool tips by string id of that library; no string, no tip.
    EXPECT_TRUE(page.fnAddTool(page.GetDlgItem(kCheck), kTip));
    EXPECT_FALSE(page.fnAddTool(page.GetDlgItem(kEdit), 59999));
    EXPECT_FALSE(page.fnAddTool(nullptr, kTip));
    // A background that is not there leaves the plain face.
    EXPECT_FALSE(page.fnSetBGBitmap("BurnPage\\Missing.png"));
    EXPECT_TRUE(page.fnSetBGBitmap("BurnPage\\BurnPageBG.png"));
    page.DestroyWindow();

    Page popup(GDLG_STYLE_POPUP);
    ASSERT_TRUE(popup.fnCreate(&host, m_res));
    EXPECT_TRUE(popup.GetStyle() & WS_CAPTION);
    EXPECT_FALSE(popup.GetStyle() & WS_CHILD);
    popup.DestroyWindow();
}

TEST_F(GuiCore, NumberBoxKeepsItsRangeAndTellsItsParent) {
    Page page(GDLG_STYLE_CHILD);
    ASSERT_TRUE(page.fnCreate(&host, m_res));
    CRect before;
    page.GetDlgItem(kEdit)->GetWindowRect(&before);
    Cu3In1Ctrl copies;
    EXPECT_FALSE(copies.fnInit(&page, 4242));
    ASSERT_TRUE(copies.fnInit(&page, kEdit));
    // The arrows take the right end of the edit's place.
    CRect edit, arrows;
    ::GetWindowRect(copies.fnGetEdit(), &edit);
    ::GetWindowRect(copies.fnGetArrows(), &arrows);
    EXPECT_EQ(edit.left, before.left);
    EXPECT_NEAR(arrows.right, before.right, 2);
    EXPECT_LE(edit.right, arrows.left);

    copies.fnSetRange(1, 100);
    page.commands.clear();
    copies.fnSetValue(7);
    EXPECT_EQ(copies.fnGetValue(), 7);
    EXPECT_EQ(page.commands, (std::vector<std::pair<UINT, UINT>>{{kEdit, EN_CHANGE}}));
    page.commands.clear();
    copies.fnSetValue(7);  // no change, no notice
    EXPECT_TRUE(page.commands.empty());
    copies.fnSetValue(150);
    EXPECT_EQ(copies.fnGetValue(), 100);
    copies.fnSetValue(-3);
    EXPECT_EQ(copies.fnGetValue(), 1);
    ::SetWindowTextA(copies.fnGetEdit(), "");
    EXPECT_EQ(copies.fnGetValue(), 1);
    ::SetWindowTextA(copies.fnGetEdit(), "250");
    EXPECT_EQ(copies.fnGetValue(), 100);
    // The arrows know the range and the value.
    copies.fnSetValue(5);
    EXPECT_EQ(::SendMessage(copies.fnGetArrows(), UDM_GETPOS32, 0, 0), 5);
    int low = 0, high = 0;
    ::SendMessage(copies.fnGetArrows(), UDM_GETRANGE32, (WPARAM)&low, (LPARAM)&high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 100);
    copies.fnEnable(FALSE);
    EXPECT_FALSE(::IsWindowEnabled(copies.fnGetEdit()));
    EXPECT_FALSE(::IsWindowEnabled(copies.fnGetArrows()));
    page.DestroyWindow();
}

}  // namespace
