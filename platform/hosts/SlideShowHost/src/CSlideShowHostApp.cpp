// The slide-show host's application.

#include "CSlideShowHostApp.h"

CSlideShowHostApp::CSlideShowHostApp() : CWinApp("Slide Show Studio") {}

BOOL CSlideShowHostApp::InitInstance() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    CHostFrame* frame = new CHostFrame;
    m_pMainWnd = frame;
    if (!frame->CreateHost()) return FALSE;
    CString line = m_lpCmdLine ? m_lpCmdLine : "";
    line.Remove('"');
    line.TrimLeft();
    line.TrimRight();
    if (!line.IsEmpty()) frame->OpenProject(line);
    frame->ShowWindow(m_nCmdShow == SW_HIDE ? SW_SHOWNORMAL : m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}
