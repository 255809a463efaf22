// Menus: loading from the resource module, item states, wrappers of
// handles, and pop-ups answered through the test seam.

#include <gtest/gtest.h>

#include "afx/Afx.h"
#include "testkit/PopupMenuAnswer.h"

namespace {

TEST(CtrlMenuTest, LoadsMenuFromResourceModuleWithSubMenus) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7100));
    EXPECT_EQ(2u, menu.GetMenuItemCount());
    CMenu* sort = menu.GetSubMenu(1);
    ASSERT_NE(nullptr, sort);
    EXPECT_EQ(3u, sort->GetMenuItemCount());
    // Sub-menus and items are counted from 0, so position 1 is the second entry of the sort menu.
    EXPECT_EQ(7112u, sort->GetMenuItemID(1));
    CString text;
    // The result is the length without the closing zero. The ampersand counts, which makes "By
    // &size" 8 characters.
    EXPECT_EQ(8, sort->GetMenuString(7112, text, MF_BYCOMMAND));
    EXPECT_STREQ("By &size", text);
    // The same handle gives the same wrapper; a menu's own object is found.
    EXPECT_EQ(sort, menu.GetSubMenu(1));
    EXPECT_EQ(&menu, CMenu::FromHandle(menu.m_hMenu));
    // A position past the two entries gives null rather than a wrapper around a null handle.
    EXPECT_EQ(nullptr, menu.GetSubMenu(7));
    EXPECT_FALSE(CMenu().LoadMenu(4711));
}

TEST(CtrlMenuTest, EnableAndCheckReturnThePreviousState) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 10, "One"));
    ASSERT_TRUE(menu.AppendMenu(MF_SEPARATOR));
    ASSERT_TRUE(menu.AppendMenu(MF_STRING | MF_GRAYED, 11, "Two"));
    // The result is the state before the call, so greying an enabled item returns MF_ENABLED, and
    // the next call returns the grey state set here.
    EXPECT_EQ((UINT)MF_ENABLED, menu.EnableMenuItem(10, MF_BYCOMMAND | MF_GRAYED));
    EXPECT_EQ((UINT)MF_GRAYED, menu.EnableMenuItem(10, MF_BYCOMMAND | MF_ENABLED));
    // An unknown id gives -1, because 0 is already the value of MF_ENABLED.
    EXPECT_EQ((UINT)-1, menu.EnableMenuItem(99, MF_BYCOMMAND | MF_ENABLED));
    EXPECT_EQ((UINT)MF_UNCHECKED, menu.CheckMenuItem(11, MF_BYCOMMAND | MF_CHECKED));
    EXPECT_TRUE(menu.GetMenuState(11, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ((UINT)MF_CHECKED, menu.CheckMenuItem(11, MF_BYCOMMAND | MF_UNCHECKED));
    EXPECT_EQ((UINT)-1, menu.CheckMenuItem(99, MF_BYCOMMAND | MF_CHECKED));
    // The radio call marks item 11 and clears the rest of the range 10 to 11. The mark was taken
    // off two calls earlier, so the one seen next comes from this call.
    EXPECT_TRUE(menu.CheckMenuRadioItem(10, 11, 11, MF_BYCOMMAND));
    EXPECT_TRUE(menu.GetMenuState(11, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu.GetMenuState(10, MF_BYCOMMAND) & MF_CHECKED);
}

TEST(CtrlMenuTest, DetachHandsTheMenuBackAndDestroyEndsIt) {
    HMENU h = NULL;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        EXPECT_FALSE(menu.CreatePopupMenu());  // already holds one
        // Detach gives up ownership, so the end of the scope leaves the menu alive.
        h = menu.Detach();
        EXPECT_EQ(NULL, menu.m_hMenu);
    }
    EXPECT_TRUE(IsMenu(h));
    {
        CMenu owner;
        // Attach takes ownership, so this time the end of the scope destroys the menu.
        ASSERT_TRUE(owner.Attach(h));
    }
    EXPECT_FALSE(IsMenu(h));
}

TEST(CtrlMenuTest, PopupChoiceComesFromTheSeam) {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(7100));
    CMenu* sort = menu.GetSubMenu(1);
    // Grey the item before the pop-up is shown, as the answer object reports the states it saw at
    // that moment.
    sort->EnableMenuItem(7112, MF_BYCOMMAND | MF_GRAYED);
    testkit::PopupMenuAnswer answer(7113);
    EXPECT_EQ(7113, sort->TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 10, 10, nullptr));
    EXPECT_EQ((std::vector<UINT>{7111, 7112, 7113}), answer.lastItems());
    EXPECT_TRUE(answer.lastState(7112) & MF_GRAYED);
    // Command 0 means that the menu was closed without a choice.
    answer.setCommand(0);
    EXPECT_EQ(0, sort->TrackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr));

    // Without TPM_RETURNCMD the choice reaches the owner as WM_COMMAND.
    HWND owner = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    answer.setCommand(7111);
    // Without TPM_RETURNCMD the result says only whether the call succeeded, so the choice has to
    // be read from the message queue.
    EXPECT_TRUE(sort->TrackPopupMenu(TPM_LEFTALIGN, 10, 10, CWnd::FromHandle(owner)));
    MSG msg;
    // The message is posted rather than sent, so it can be taken from the queue without a message
    // loop. The filter leaves other messages where they are.
    ASSERT_TRUE(PeekMessage(&msg, owner, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(7111u, LOWORD(msg.wParam));
    // Three pop-ups were shown, answered with 7113, 0 and 7111.
    EXPECT_EQ(3, answer.shown());
    DestroyWindow(owner);
}

}  // namespace
