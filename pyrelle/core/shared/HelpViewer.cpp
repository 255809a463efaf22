#include "HelpViewer.h"

#include <shellapi.h>

namespace {

// Tick count of the last viewer launch, process-wide.
DWORD g_lastHelpLaunch = 0;

void activate(HWND wnd)
{
    if (IsIconic(wnd))
        ShowWindow(wnd, SW_RESTORE);
    SetForegroundWindow(wnd);
    SetFocus(wnd);
}

}  // namespace

void gfnShowHelpViewer(LPCSTR helpFile, LPCSTR viewerTitle)
{
    if (HWND viewer = FindWindowA("HH Parent", viewerTitle)) {
        activate(viewer);
        return;
    }
    DWORD now = GetTickCount();
    if (g_lastHelpLaunch == 0 || now - g_lastHelpLaunch >= 1000) {
        g_lastHelpLaunch = now;
        ShellExecuteA(nullptr, "open", helpFile, nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    Sleep(1500);
    if (HWND viewer = FindWindowA("HH Parent", viewerTitle))
        activate(viewer);
}
