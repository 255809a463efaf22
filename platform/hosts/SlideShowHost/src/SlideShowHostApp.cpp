// SlideShowHost.exe: the slide-show disc-authoring program.  The class
// library is a DLL here, so the program's own entry point starts it.

#include "CSlideShowHostApp.h"

CSlideShowHostApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
