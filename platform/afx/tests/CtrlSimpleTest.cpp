// Buttons, edits, statics, spin, progress, slider and tool-tip controls in
// a real window.

#include "testkit/AfxHostWindow.h"

namespace {

using CtrlSimpleTest = testkit::HostWindowTest;

TEST_F(CtrlSimpleTest, ButtonCheckStateAndClickNotifiesParent) {
    CButton check;
    ASSERT_TRUE(check.Create("Verify", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(10, 10, 120, 30), &host, 601));
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());
    // The low four bits of the style hold the button type, and the mask drops the other button
    // styles.
    EXPECT_EQ((UINT)BS_AUTOCHECKBOX, check.GetButtonStyle() & 0x0F);
    // An automatic check box toggles itself on a click, so the checked box ends up unchecked.
    // Messages are pumped before the result is read, so that queued mouse input is handled by
    // then.
    check.Click();
    testkit::PumpMessages();
    EXPECT_EQ(BST_UNCHECKED, check.GetCheck());
    EXPECT_TRUE(host.Notified(601, BN_CLICKED));
    check.SetButtonStyle(BS_AUTORADIOBUTTON);
    EXPECT_EQ((UINT)BS_AUTORADIOBUTTON, check.GetButtonStyle() & 0x0F);
}

TEST_F(CtrlSimpleTest, EditLimitsSelectionAndLines) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL,
                            CRect(10, 10, 200, 80), &host, 602));
    edit.SetWindowText("first\r\nsecond line");
    EXPECT_EQ(2, edit.GetLineCount());
    char line[32] = "";
    // Lines count from 0, and the text comes back without a closing zero. Asking for 31 characters
    // leaves one byte of the buffer for the zero written from the returned length.
    int n = edit.GetLine(1, line, 31);
    line[n] = 0;
    EXPECT_STREQ("second line", line);
    n = edit.GetLine(1, line, 3);  // a short buffer takes what fits
    EXPECT_EQ(3, n);
    // Only three characters are compared, because no zero is written after them and the rest of
    // the earlier text may still follow.
    EXPECT_EQ(0, strncmp(line, "sec", 3));
    // The end is exclusive: 2 to 4 selects "rs" in "first", and replacing it with "XX" gives
    // "fiXXt".
    edit.SetSel(2, 4);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(2, start);
    EXPECT_EQ(4, end);
    edit.ReplaceSel("XX");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("fiXXt\r\nsecond line", text);

    CEdit single;
    ASSERT_TRUE(single.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 90, 200, 110), &host, 603));
    single.LimitText(5);
    EXPECT_EQ(5u, single.GetLimitText());
    // Typing a character marks the edit as modified, which gives SetModify(FALSE) something to
    // clear.
    single.SendMessage(WM_CHAR, 'a');
    single.SetModify(FALSE);
    EXPECT_FALSE(single.GetModify());
    single.SetReadOnly(TRUE);
    EXPECT_TRUE(single.GetStyle() & ES_READONLY);
}

TEST_F(CtrlSimpleTest, SpinFollowsRangeAndBuddy) {
    CEdit copies;
    ASSERT_TRUE(copies.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER, CRect(10, 10, 60, 30), &host, 604));
    CSpinButtonCtrl spin;
    // The empty rectangle is enough, because UDS_ALIGNRIGHT places the spin control at the edge of
    // its buddy. UDS_SETBUDDYINT makes it write its position into the buddy as text.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                            CRect(0, 0, 0, 0), &host, 605));
    spin.SetBuddy(&copies);
    EXPECT_EQ(&copies, spin.GetBuddy());
    // Set the range before the position, since a position is clamped to the range in force at that
    // time.
    spin.SetRange(1, 99);
    int lower = 0, upper = 0;
    spin.GetRange(lower, upper);
    EXPECT_EQ(1, lower);
    EXPECT_EQ(99, upper);
    spin.SetPos(7);
    EXPECT_EQ(7, spin.GetPos());
    CString text;
    copies.GetWindowText(text);
    EXPECT_STREQ("7", text);
    spin.SetPos(500);  // clamped to the range
    EXPECT_EQ(99, spin.GetPos());
    spin.SetRange32(-5, 100000);
    // 70000 does not fit the 16-bit values of SetRange and SetPos, whose limit is 32767, so the
    // 32-bit calls are needed here.
    spin.SetPos32(70000);
    EXPECT_EQ(70000, spin.GetPos32());
}

TEST_F(CtrlSimpleTest, ProgressAndSliderPositions) {
    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 30), &host, 606));
    progress.SetRange(0, 200);
    int lo = -1, hi = -1;
    progress.GetRange(lo, hi);
    EXPECT_EQ(0, lo);
    EXPECT_EQ(200, hi);
    EXPECT_EQ(0, progress.SetPos(50));  // previous position
    // OffsetPos also returns the position before the move: it gives 50 and leaves the bar at 75.
    // One step of 5 then makes 80.
    EXPECT_EQ(50, progress.OffsetPos(25));
    EXPECT_EQ(75, progress.GetPos());
    progress.SetStep(5);
    progress.StepIt();
    EXPECT_EQ(80, progress.GetPos());

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(10, 40, 200, 70), &host, 607));
    slider.SetRange(10, 20, TRUE);
    EXPECT_EQ(10, slider.GetRangeMin());
    EXPECT_EQ(20, slider.GetRangeMax());
    // A position beyond the range stops at its end, so 30 becomes 20.
    slider.SetPos(30);
    EXPECT_EQ(20, slider.GetPos());
    slider.SetPageSize(3);
    EXPECT_EQ(3, slider.GetPageSize());
}

TEST_F(CtrlSimpleTest, StaticShowsTextAndBitmap) {
    CStatic label;
    ASSERT_TRUE(label.Create("Recorder:", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &host, 608));
    CString text;
    label.GetWindowText(text);
    EXPECT_STREQ("Recorder:", text);
    CStatic picture;
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_BITMAP, CRect(10, 40, 50, 80), &host, 609));
    HBITMAP bmp = ::CreateBitmap(8, 8, 1, 32, nullptr);
    // SetBitmap returns the picture shown before, and there is none yet.
    EXPECT_EQ(NULL, picture.SetBitmap(bmp));
    EXPECT_EQ(bmp, picture.GetBitmap());
    // The bitmap stays the property of this test. The control goes first, so that it does not
    // refer to a deleted bitmap.
    picture.DestroyWindow();
    ::DeleteObject(bmp);
}

TEST_F(CtrlSimpleTest, ToolTipToolsTakeTextOrStringIds) {
    CButton button;
    ASSERT_TRUE(button.Create("Burn", WS_CHILD | WS_VISIBLE, CRect(10, 10, 80, 40), &host, 610));
    CButton other;
    ASSERT_TRUE(other.Create("Erase", WS_CHILD | WS_VISIBLE, CRect(90, 10, 160, 40), &host, 611));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    EXPECT_TRUE(tip.AddTool(&button, "Writes the disc"));
    // The number is the id of a string resource, and GetText further down gives back the loaded
    // text rather than the id.
    EXPECT_TRUE(tip.AddTool(&other, 7120u));
    EXPECT_EQ(2, tip.GetToolCount());
    char text[256] = "";
    // GetText is told no buffer size, so the buffer must be large enough for the longest tip text.
    tip.GetText(text, &button);
    EXPECT_STREQ("Writes the disc", text);
    // The tool is found by its window and only its text changes. The number of tools stays at two
    // until DelTool.
    tip.UpdateTipText("Writes it now", &button);
    tip.GetText(text, &button);
    EXPECT_STREQ("Writes it now", text);
    tip.GetText(text, &other);
    EXPECT_STREQ("Burn the disc", text);
    tip.SetDelayTime(TTDT_RESHOW, 1);
    EXPECT_EQ(1, tip.GetDelayTime(TTDT_RESHOW));
    tip.DelTool(&button);
    EXPECT_EQ(1, tip.GetToolCount());
}

}  // namespace
