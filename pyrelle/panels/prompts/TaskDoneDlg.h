#pragma once
// The task-done prompt: after a successful job the user chooses to start a
// new project (1295), keep working on this one (1296) or exit (1297).  Only
// OK closes it; Esc and the close box leave it open.  The caller sets the
// three flags before DoModal and reads m_nChoice after IDOK.

#include "afx/Afx.h"

class CTaskDoneDlg : public CDialog {
public:
    explicit CTaskDoneDlg(CWnd* pParent);

    int m_nChoice;           // 1295, 1296 or 1297
    BOOL m_bNoKeep;          // 1296 is not offered
    BOOL m_bNoNewProject;    // 1295 is not offered
    BOOL m_bHideExit;        // 1297 is neither offered nor shown

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
    afx_msg void OnChoice(UINT nID);
    DECLARE_MESSAGE_MAP()
};

// Asks what comes next once after each successful job (not while the
// project chooser is open), ejects the disc when the "AutoEject"
// preference asks for it, and acts on the answer.  Called by the project
// pages when a job of theirs has ended.
void gfnPromptNextTask();

// Ends the program after a job: the project has just been written, so the
// main window closes without asking about it (and the program ends with
// it); without a main window the thread's loop is told to quit.
void gfnCloseAfterTask(CWnd* pMainWnd);
