// The authoring host's application.

#include "CAuthoringApp.h"

#include <objbase.h>

// Creates the frame, opens the file named on the command line and only then shows the window.
CAuthoringApp::CAuthoringApp() : CWinApp("DVD Kinetra") {}

BOOL CAuthoringApp::InitInstance() {
    ::CoInitialize(nullptr);
    CAuthoringFrame* frame = new CAuthoringFrame;
    m_pMainWnd = frame;
    if (!frame->CreateHost()) return FALSE;
    CString file = m_lpCmdLine ? m_lpCmdLine : "";
    file.Remove('"');
    file.TrimLeft();
    file.TrimRight();
    if (!file.IsEmpty()) frame->OpenProject(file);
    // A start that asks for a hidden window gets a normal one.
    frame->ShowWindow(m_nCmdShow == SW_HIDE ? SW_SHOWNORMAL : m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}
