#include <gtest/gtest.h>

#include "ProgressTestSupport.h"

namespace {
class ProgressDialogTest : public ::testing::Test, public ProgressDialogFixture {
protected:
    void SetUp() override { ASSERT_TRUE(created); }
};

TEST_F(ProgressDialogTest, SpeedTexts) {
    // DVD factors are the speed divided by 9: 36 gives 4.0x and 4 * 1385 = 5540. Speed 4 gives
    // 0.4x, and the rate follows the rounded factor, 0.4 * 1385 = 554, unless atLeastOne lifts it
    // to 1.0x. For CDs the speed is the factor itself, at 150 each: 16 * 150 = 2400.
    struct Case {
        int speed;
        BOOL dvd;
        BOOL atLeastOne;
        const char* factor;
        int kbps;
    } const cases[] = {
        {36, TRUE, TRUE, "4.0x", 5540},
        {4, TRUE, TRUE, "1.0x", 1385},
        {4, TRUE, FALSE, "0.4x", 554},
        {16, FALSE, FALSE, "16x", 2400},
    };
    for (const Case& c : cases) {
        CString expected;
        expected.Format(IDS_SPEED_FORMAT, c.factor, c.kbps);
        EXPECT_STREQ(expected, CBurnProgressDlg::FormatSpeedText(c.speed, c.dvd, c.atLeastOne)) << c.factor;
    }
}

TEST_F(ProgressDialogTest, ResultMessages) {
    MessageBoxAnswers boxes;
    EXPECT_TRUE(dlg.ShowResultMessage(S_OK, nullptr));
    // S_FALSE is a success code to COM, yet here it counts as not done, and without a box.
    EXPECT_FALSE(dlg.ShowResultMessage(S_FALSE, nullptr));
    EXPECT_EQ(0, boxes.count);

    CString code;
    // The text for a code with no message of its own; 0x80070005 is E_ACCESSDENIED, the last case
    // below.
    code.Format(IDS_ERR_CODE, 0x80070005u);
    struct Case {
        HRESULT hr;
        std::string text;
    } const cases[] = {
        {E_ABORT, LoadText(IDS_ERR_ABORT)},
        {E_FAIL, LoadText(IDS_ERR_FAIL)},
        {E_OUTOFMEMORY, LoadText(IDS_ERR_OUTOFMEMORY)},
        {(HRESULT)0x80041454, LoadText(IDS_RECORDER_BUSY)},  // engine code: its low word names the text
        {E_ACCESSDENIED, static_cast<LPCTSTR>(code)},
    };
    for (const Case& c : cases) {
        boxes.texts.clear();
        EXPECT_FALSE(dlg.ShowResultMessage(c.hr, nullptr));
        ASSERT_EQ(1u, boxes.texts.size());
        EXPECT_EQ(c.text, boxes.texts[0]) << std::hex << c.hr;
    }

    boxes.texts.clear();
    // The item name goes into this code's message, and the second argument follows on a line of
    // its own as the code.
    dlg.SetItemName("track01.wav");
    dlg.ShowResultMessage((HRESULT)0x8004138B, "open");
    ASSERT_EQ(1u, boxes.texts.size());
    EXPECT_EQ("Cannot read track01.wav.\n[Code: open]", boxes.texts[0]);
}

TEST_F(ProgressDialogTest, CancelAsksOnceAndDisablesTheButton) {
    MessageBoxAnswers boxes;
    dlg.Start(100);
    dlg.EnableCancel(TRUE);
    // Declining the question must leave both the flag and the button as they were, so that the
    // user can ask again.
    boxes.answer = IDCANCEL;
    dlg.ClickCancel();
    EXPECT_FALSE(dlg.m_bCancel);
    EXPECT_TRUE(dlg.CancelEnabled());

    boxes.answer = IDOK;
    ::SendMessage(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // Esc asks as the button does
    EXPECT_TRUE(dlg.m_bCancel);
    EXPECT_FALSE(dlg.CancelEnabled());
    // After a confirmed cancel the button is disabled, so this third attempt raises no box and the
    // count stays at 2.
    dlg.ClickCancel();
    EXPECT_EQ(2, boxes.count);
    EXPECT_EQ(LoadText(IDS_CONFIRM_CANCEL), boxes.texts[0]);
    EXPECT_TRUE(::IsWindow(dlg.m_hWnd)) << "the dialog never closes itself";
}

TEST_F(ProgressDialogTest, ProgressCodesMoveBarsAndLines) {
    MessageBoxAnswers boxes;
    dlg.Start(100);
    // Status 5940 appends the speed text, which is built from these two members.
    dlg.m_nSpeed = 16;
    dlg.m_bDVD = FALSE;
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_PERCENT, 40);
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_OVERALL, 25);
    EXPECT_EQ(40, dlg.BarPos(IDC_PROGRESS_CURRENT));
    EXPECT_EQ(25, dlg.BarPos(IDC_PROGRESS_OVERALL));

    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_STATUS, 5940);
    EXPECT_EQ(LoadText(5940) + static_cast<LPCTSTR>(CBurnProgressDlg::FormatSpeedText(16, FALSE, FALSE)),
              dlg.ItemText(IDC_PROGRESS_STATUS));
    EXPECT_EQ(40, dlg.BarPos(IDC_PROGRESS_CURRENT)) << "a speed status keeps the bar";

    dlg.SetItemName("a.mp3");
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_STATUS, IDS_STATUS_ITEM);
    EXPECT_EQ("Reading a.mp3", dlg.ItemText(IDC_PROGRESS_STATUS));
    // A status naming an item starts a new step: the current bar drops from 40 to 0, unlike with
    // the speed status above.
    EXPECT_EQ(0, dlg.BarPos(IDC_PROGRESS_CURRENT));

    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_STATUS_HIGH, 12345);
    EXPECT_EQ("", dlg.ItemText(IDC_PROGRESS_STATUS));

    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_RESULT, S_OK);
    EXPECT_EQ(100, dlg.BarPos(IDC_PROGRESS_CURRENT));
    EXPECT_EQ(0, boxes.count);
    // The next failing result appends the detail to its message and then clears it, so it cannot
    // turn up in a later one.
    dlg.m_strDetail = "detail";
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_RESULT, E_FAIL);
    ASSERT_EQ(1, boxes.count);
    EXPECT_EQ(LoadText(IDS_ERR_FAIL) + "\n[Code: detail]", boxes.texts[0]);
    EXPECT_TRUE(dlg.m_strDetail.IsEmpty());
}

TEST_F(ProgressDialogTest, ShownDialogTakesOverFromItsParent) {
    // A leftover cancel flag must not survive into the next run: showing the dialog clears it and
    // disables the parent, and hiding it enables the parent again.
    dlg.m_bCancel = TRUE;
    dlg.ShowWindow(SW_SHOW);
    EXPECT_FALSE(::IsWindowEnabled(parentHwnd));
    EXPECT_FALSE(dlg.m_bCancel);
    dlg.ShowWindow(SW_HIDE);
    EXPECT_TRUE(::IsWindowEnabled(parentHwnd));
}
}  // namespace
