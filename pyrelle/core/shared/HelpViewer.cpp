/*
 * Reuses an open viewer window found by its title, or else launches the help file through the
 * shell.
 */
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

BOOL gfnShowHelpViewer(LPCSTR helpFile, LPCSTR viewerTitle)
{
    if (HWND viewer = FindWindowA("HH Parent", viewerTitle)) {
        activate(viewer);
        return TRUE;
    }
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps; 0 means nothing was launched
    // yet.
    if (g_lastHelpLaunch == 0 || now - g_lastHelpLaunch >= 1000) {
        g_lastHelpLaunch = now;
        // ShellExecute reports success with values above 32.
        return (INT_PTR)ShellExecuteA(nullptr, "open", helpFile, nullptr, nullptr, SW_SHOWNORMAL) > 32;
    }
    Sleep(1500);
    if (HWND viewer = FindWindowA("HH Parent", viewerTitle))
        activate(viewer);
    return TRUE;
}
