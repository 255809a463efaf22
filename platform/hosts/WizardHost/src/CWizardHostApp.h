#pragma once
// The wizard host's application: it makes the window, runs the task library
// the command line names ("/task NAME.dll", else WizardTask.dll) - or one
// page of a page library ("/page NAME.dll ID KIND") - and gives
// the current page the keys first.

#include "CWizardFrame.h"

class CWizardHostApp : public CWinApp {
public:
    CWizardHostApp();
    BOOL InitInstance() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The task library a command line names.
    static CString TaskFromCommandLine(LPCTSTR lpszCommandLine);
    // The direct-page switch "/page NAME.dll ID KIND": TRUE with its parts.
    static BOOL DirectPageFromCommandLine(LPCTSTR lpszCommandLine, CString& library, UINT& nPageID, int& nKind);
};
