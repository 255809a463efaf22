// The wizard host's application.

#include "CWizardHostApp.h"

#include <stdio.h>

// Starts the wizard host: makes the frame, loads one direct page or a whole task as the command
// line says, then shows the window. Messages go to the frame's page handling before the
// framework's.
CWizardHostApp::CWizardHostApp() : CWinApp("DVD Wizard") {}

CString CWizardHostApp::TaskFromCommandLine(LPCTSTR lpszCommandLine) {
    const CString line = lpszCommandLine ? lpszCommandLine : "";
    const int at = line.Find("/task ");
    if (at < 0) return WIZARDHOST_TASK_LIBRARY;
    // Takes the whole rest of the line, so a name may hold spaces but nothing else can follow it.
    CString task = line.Mid(at + 6);
    task.Remove('"');
    task.TrimLeft();
    task.TrimRight();
    return task;
}

BOOL CWizardHostApp::DirectPageFromCommandLine(LPCTSTR lpszCommandLine, CString& library, UINT& nPageID, int& nKind) {
    const CString line = lpszCommandLine ? lpszCommandLine : "";
    const int at = line.Find("/page ");
    if (at < 0) return FALSE;
    char name[MAX_PATH] = "";
    unsigned id = 0;
    int kind = 0;
    // Only the name is required: "/page A.dll 7" gives id 7 and kind 0. The width 259 leaves room
    // for the terminator in MAX_PATH (260).
    if (sscanf((LPCTSTR)line + at + 6, " %259s %u %d", name, &id, &kind) < 1) return FALSE;
    library = name;
    library.Remove('"');
    nPageID = id;
    nKind = kind;
    return TRUE;
}

BOOL CWizardHostApp::InitInstance() {
    CWizardFrame* frame = new CWizardFrame;
    m_pMainWnd = frame;
    if (!frame->CreateHost()) return FALSE;
    CString pageLibrary;
    UINT nPageID = 0;
    int nKind = 0;
    // /page wins over /task. A failed load doesn't stop the start, so the status line can show the
    // reason.
    if (DirectPageFromCommandLine(m_lpCmdLine, pageLibrary, nPageID, nKind))
        frame->LoadDirectPage(pageLibrary, nPageID, nKind);
    else
        frame->LoadTask(TaskFromCommandLine(m_lpCmdLine));
    frame->ShowWindow(m_nCmdShow == SW_HIDE ? SW_SHOWNORMAL : m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

BOOL CWizardHostApp::PreTranslateMessage(MSG* pMsg) {
    CWizardFrame* frame = static_cast<CWizardFrame*>(m_pMainWnd);
    if (frame != nullptr && frame->GetSafeHwnd() != nullptr && frame->PreTranslateForPage(pMsg)) return TRUE;
    return CWinApp::PreTranslateMessage(pMsg);
}
