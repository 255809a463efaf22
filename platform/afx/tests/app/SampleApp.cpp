// A minimal program on the class library: one global application object,
// no entry point of its own.  Its exit code tells the test what ran.

#include <afx/Afx.h>
#include <string.h>

namespace {
class CSampleApp : public CWinApp {
public:
    BOOL InitInstance() override {
        CCommandLineInfo info;
        ParseCommandLine(info);
        m_bFileArg = info.m_strFileName == "input.tst";
        CFrameWnd* pFrame = new CFrameWnd;
        if (!pFrame->Create(nullptr, "Sample")) return FALSE;
        m_pMainWnd = pFrame;
        pFrame->ShowWindow(SW_SHOW);
        // Closing the main window ends the message loop.
        pFrame->PostMessage(WM_CLOSE);
        return TRUE;
    }
    int ExitInstance() override {
        CWinApp::ExitInstance();
        int nCode = 40;
        if (m_bFileArg) nCode += 1;
        if (m_pMainWnd == nullptr) nCode += 2;
        if (m_pszExeName != nullptr && strcmp(m_pszExeName, "afx_sample_app") == 0) nCode += 4;
        return nCode;
    }
    BOOL m_bFileArg = FALSE;
};
CSampleApp theApp;
}  // namespace
