// The wizard host's application.

#include "CWizardHostApp.h"

CWizardHostApp::CWizardHostApp() : CWinApp("DVD Wizard") {}

CString CWizardHostApp::TaskFromCommandLine(LPCTSTR lpszCommandLine) {
    const CString line = lpszCommandLine ? lpszCommandLine : "";
    const int at = line.Find("/task ");
    if (at < 0) return WIZARDHOST_TASK_LIBRARY;
    CString task = line.Mid(at + 6);
    task.Remove('"');
    task.TrimLeft();
    task.TrimRight();
    return task;
}

BOOL CWizardHostApp::InitInstance() {
    CWizardFrame* frame = new CWizardFrame;
    m_pMainWnd = frame;
    if (!frame->CreateHost()) return FALSE;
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
