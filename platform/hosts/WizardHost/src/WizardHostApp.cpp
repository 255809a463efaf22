// WizardHost.exe: the DVD wizard of the video editor.  The class library is
// a DLL here, so the program's own entry point starts it.

#include "CWizardHostApp.h"

CWizardHostApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
