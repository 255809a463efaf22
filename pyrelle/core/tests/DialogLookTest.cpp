// The progress and busy dialogs as the user sees them: filled with the
// longest texts they show, every control stays inside the window, no two
// overlap, no text is cut (or it ends in "...") and a "&" in a file name
// shows as typed.  With PYRELLE_SCREENSHOT_DIR set to a folder,
// each dialog is also saved there as a picture (for a person to look at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BusyDialog.h"
#include "ProgressSimpleDialog.h"
#include "ProgressTestSupport.h"
#include "testkit/DialogLook.h"

namespace {

void ExpectCaptionAndFont(HWND dialog) {
    char caption[64] = "";
    ::GetWindowTextA(dialog, caption, sizeof caption);
    EXPECT_STRNE("", caption);
    LOGFONTA font = {};
    ::GetObjectA((HFONT)::SendMessage(dialog, WM_GETFONT, 0, 0), sizeof font, &font);
    EXPECT_STRNE("System", font.lfFaceName) << "the dialog names its font";
}

// Centred on its owner, or on the screen's work area when it has none.
void ExpectCentred(HWND dialog) {
    RECT rc, around;
    ::GetWindowRect(dialog, &rc);
    if (HWND owner = ::GetWindow(dialog, GW_OWNER))
        ::GetWindowRect(owner, &around);
    else
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &around, 0);
    EXPECT_NEAR((around.left + around.right) / 2, (rc.left + rc.right) / 2, 2);
    EXPECT_NEAR((around.top + around.bottom) / 2, (rc.top + rc.bottom) / 2, 2);
}

class DialogLookTest : public ::testing::Test, public ProgressDialogFixture {};

TEST_F(DialogLookTest, BurnProgressFitsItsLongestLines) {
    ASSERT_TRUE(created);
    MessageBoxAnswers boxes;
    dlg.Start(100);
    CString elapsed;
    elapsed.Format(IDS_TIME_FORMAT, 10, 59, 59);
    dlg.SetDlgItemText(IDC_PROGRESS_ELAPSED, elapsed);
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_PERCENT, 40);
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_OVERALL, 25);
    dlg.ShowWindow(SW_SHOW);
    ExpectCaptionAndFont(dlg.m_hWnd);
    EXPECT_EQ(::GetDlgItem(dlg.m_hWnd, IDC_PROGRESS_CANCEL), ::GetNextDlgTabItem(dlg.m_hWnd, nullptr, FALSE))
        << "Cancel is the one control Tab reaches";

    // A write at the fastest DVD speed, then a source with a long name.
    dlg.SetStatusText(CString("Writing track 12 of 14") + CBurnProgressDlg::FormatSpeedText(144, TRUE, TRUE));
    for (const std::string& fault : testkit::DialogLayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(dlg.m_hWnd, "burn_progress_speed");
    dlg.SetItemName("Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).wav");
    ::SendMessage(dlg.m_hWnd, WM_PROGRESS_EVENT, PROGRESS_STATUS, IDS_STATUS_ITEM);
    for (const std::string& fault : testkit::DialogLayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(dlg.m_hWnd, "burn_progress_item");
    dlg.ShowWindow(SW_HIDE);
}

TEST(DialogLook, SimpleProgressFitsItsText) {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    CSimpleProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(nullptr));
    dlg.SetText("Rock & Roll Medley - Live at the Hammersmith Odeon, London (Remastered 2004).mp3");
    dlg.SetRange(100);
    dlg.SetPos(60);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();

    ExpectCaptionAndFont(dlg.m_hWnd);
    ExpectCentred(dlg.m_hWnd);
    for (const std::string& fault : testkit::DialogLayoutFaults(dlg.m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(dlg.m_hWnd, "simple_progress");
    dlg.DestroyWindow();
    PumpPending();
}

TEST(DialogLook, BusyFitsAFilePath) {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    CBusyDlg* dlg = new CBusyDlg(nullptr, TRUE);
    ASSERT_TRUE(dlg->Create(nullptr));
    dlg->ShowText("C:\\Documents and Settings\\User\\My Documents\\My Music\\Rock & Roll\\Track 12.wav", nullptr);

    ExpectCaptionAndFont(dlg->m_hWnd);
    ExpectCentred(dlg->m_hWnd);
    for (const std::string& fault : testkit::DialogLayoutFaults(dlg->m_hWnd)) ADD_FAILURE() << fault;
    testkit::SaveDialogScreenshot(dlg->m_hWnd, "busy");
    dlg->Close();
    PumpPending();
}
}  // namespace
