/*
 * Drives a busy dialog from a worker thread: the worker shows texts, learns of the user's cancel
 * through the same call, and closes the window. The test first checks the buttons from its own
 * thread, then sets the cancel flag and runs the worker to its end.
 */
#include <gtest/gtest.h>

#include "BusyDialog.h"
#include "ProgressTestSupport.h"
#include "WorkerRunner.h"

namespace {
struct AddJob {
    IBusyIndicator* busy;
    HRESULT nullText;
    int shown;
    BOOL cancelled;
};

// Reports a few files from a worker, stops at the user's cancel, closes.
UINT AddFilesJob(LPVOID param) {
    AddJob* job = static_cast<AddJob*>(param);
    job->nullText = job->busy->ShowText(nullptr, nullptr);
    for (int i = 0; i < 5 && !job->cancelled; ++i) {
        char text[32];
        wsprintfA(text, "file%d.txt", i);
        job->busy->ShowText(text, &job->cancelled);
        ++job->shown;
    }
    job->busy->Close();
    return 0;
}

TEST(BusyDialog, WorkerShowsTextsAndSeesTheCancel) {
    AfxSetResourceHandle(::GetModuleHandle(nullptr));
    CBusyDlg* dlg = new CBusyDlg(nullptr, TRUE);
    ASSERT_TRUE(dlg->Create(nullptr));
    // Kept apart because the dialog deletes itself on closing; afterwards only the handle may be
    // used.
    HWND hwnd = dlg->m_hWnd;
    EXPECT_FALSE(::IsWindowVisible(hwnd)) << "hidden until the first text";

    // Enter and Esc leave it open; the button asks the worker to stop.
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    ::SendMessage(hwnd, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(::IsWindow(hwnd));
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDC_BUSY_CANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(dlg->m_bCancel);
    dlg->m_bCancel = FALSE;

    AddJob job = {dlg, S_OK, 0, FALSE};
    dlg->ShowText("file0.txt", nullptr);
    EXPECT_TRUE(::IsWindowVisible(hwnd));
    char text[64] = "";
    ::GetDlgItemTextA(hwnd, IDC_BUSY_TEXT, text, sizeof text);
    EXPECT_STREQ("file0.txt", text);

    dlg->m_bCancel = TRUE;  // the user's click, as above
    EXPECT_EQ(S_OK, gfnRunWorkerThread(&AddFilesJob, &job));
    EXPECT_EQ(E_INVALIDARG, job.nullText);
    EXPECT_TRUE(job.cancelled);
    // The flag was set beforehand, so the first ShowText reports it; that file is still counted,
    // and the loop stops before the second.
    EXPECT_EQ(1, job.shown);
    EXPECT_FALSE(::IsWindow(hwnd)) << "closed from the worker, deleted itself";
    PumpPending();
}
}  // namespace
