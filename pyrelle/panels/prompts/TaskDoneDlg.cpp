/*
 * Asks what to do after a finished job and carries out the answer. gfnPromptNextTask goes on only
 * while m_bJobDone is set; it marks the document written, shows the dialog, may eject the disc,
 * clears the flag and then acts on m_nChoice. The dialog sets that choice from the caller's flags
 * in OnInitDialog, and OnChoice follows the radio buttons.
 */
#include "TaskDoneDlg.h"
#include "DiscReadyChecks.h"
#include "KVSApp.h"
#include "KVSDoc.h"
#include "MainFrm.h"
#include "PreferenceConfig.h"
#include "frame_ids.h"

BEGIN_MESSAGE_MAP(CTaskDoneDlg, CDialog)
    ON_COMMAND_RANGE(IDC_TASK_NEW, IDC_TASK_EXIT, OnChoice)
END_MESSAGE_MAP()

CTaskDoneDlg::CTaskDoneDlg(CWnd* pParent)
    : CDialog(IDD_TASK_DONE, pParent), m_nChoice(IDC_TASK_NEW), m_bNoKeep(FALSE), m_bNoNewProject(FALSE),
      m_bHideExit(FALSE) {}

BOOL CTaskDoneDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendDlgItemMessage(IDC_TASK_ICON, STM_SETICON, (WPARAM)::LoadIcon(nullptr, IDI_INFORMATION), 0);
    SetWindowText(AfxGetAppName());
    CString text;
    text.LoadString(IDS_TASK_DONE);
    SetDlgItemText(IDC_TASK_TEXT, text);

    CKVSApp* app = KVSGetApp();
    if (m_bNoKeep) {
        // The close box goes: Esc and the close box do nothing here anyway.
        ModifyStyle(WS_SYSMENU, 0);
        GetDlgItem(IDC_TASK_KEEP)->EnableWindow(FALSE);
        // With neither a new project nor keeping offered, the answer has to start at exit.
        if (m_bNoNewProject) m_nChoice = IDC_TASK_EXIT;
    }
    if (m_bNoNewProject || (app && app->m_bRestricted)) {
        GetDlgItem(IDC_TASK_NEW)->EnableWindow(FALSE);
        if (!m_bNoKeep) m_nChoice = IDC_TASK_KEEP;
    }
    if (m_bHideExit) {
        GetDlgItem(IDC_TASK_EXIT)->EnableWindow(FALSE);
        GetDlgItem(IDC_TASK_EXIT)->ShowWindow(SW_HIDE);
    }
    CheckRadioButton(IDC_TASK_NEW, IDC_TASK_EXIT, m_nChoice);
    CWnd* main = AfxGetMainWnd();
    CenterWindow(main && ::IsWindowVisible(main->m_hWnd) ? main : nullptr);
    UINT focus = !m_bNoNewProject ? IDC_TASK_NEW : (m_bNoKeep ? IDC_TASK_EXIT : IDC_TASK_KEEP);
    GetDlgItem(focus)->SetFocus();
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it to the
    // first control.
    return FALSE;
}

void CTaskDoneDlg::OnChoice(UINT nID) { m_nChoice = (int)nID; }

void CTaskDoneDlg::OnCancel() {}

void gfnCloseAfterTask(CWnd* pMainWnd) {
    if (!pMainWnd || !::IsWindow(pMainWnd->m_hWnd)) {
        ::PostQuitMessage(0);
        return;
    }
    // MFC asks about a modified document on WM_CLOSE, so the flag is cleared before the message is
    // posted.
    if (CFrameWnd* frame = DYNAMIC_DOWNCAST(CFrameWnd, pMainWnd))
        if (CDocument* doc = frame->GetActiveDocument()) doc->SetModifiedFlag(FALSE);
    pMainWnd->PostMessage(WM_CLOSE);
}

void gfnPromptNextTask() {
    CKVSApp* app = KVSGetApp();
    if (!app || !app->m_bJobDone) return;
    if (app->m_bLauncherOpen) {
        // The flag is dropped, not kept, so this job is not asked about once the launcher closes.
        app->m_bJobDone = FALSE;
        return;
    }
    const BOOL existing = app->m_bExistingDisc == 1;
    // What was written is no project to ask about when it is left.
    if (CMainFrame* frame = CMainFrame::GetMainFrame())
        if (CKVSDoc* doc = DYNAMIC_DOWNCAST(CKVSDoc, frame->GetActiveDocument())) doc->MarkWritten();
    CTaskDoneDlg dlg(nullptr);
    if (existing) {
        app->SaveAllModified();
        if (CMainFrame* frame = CMainFrame::GetMainFrame()) frame->ReleaseDiscLayout();
    }
    dlg.m_bHideExit = app->m_nPresetStart != 0;
    const INT_PTR result = dlg.DoModal();
    // Keeping an existing disc leaves it in the drive. The eject does not depend on the dialog's
    // result.
    if (!(existing && dlg.m_nChoice == IDC_TASK_KEEP) && thePreferenceConfig.m_bAutoEject && app->m_nRecorder > 0)
        gfnLoadEjectDisc(app->m_nRecorder, TRUE);
    // Cleared before the result is tested, so a dialog that could not open does not bring the
    // prompt back for the same job.
    app->m_bJobDone = FALSE;
    if (result != IDOK) return;
    CWnd* main = AfxGetMainWnd();
    switch (dlg.m_nChoice) {
    case IDC_TASK_NEW:
        if (app->m_nPresetStart) {
            gfnCloseAfterTask(main);
        } else if (main) {
            main->UpdateWindow();
            main->PostMessage(WM_COMMAND, existing ? 32771 : ID_FILE_NEW);
        }
        break;
    case IDC_TASK_EXIT:
        gfnCloseAfterTask(main);
        break;
    case IDC_TASK_KEEP:
        if (existing) {
            // The command is only posted, so this flag is already set when ID_FILE_NEW is handled.
            app->m_bSkipChooser = TRUE;
            if (main) {
                main->UpdateWindow();
                main->PostMessage(WM_COMMAND, ID_FILE_NEW);
            }
        }
        break;
    default:
        break;
    }
}
