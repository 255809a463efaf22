#include "q32AudCvt.h"

namespace {
int g_initCount = 0;

int showUnavailable(HWND hParent, LPCSTR what)
{
    if (g_initCount == 0)
        return 0;
    MessageBoxA(hParent, what, "Audio", MB_OK | MB_ICONINFORMATION);
    return 1;
}
}  // namespace

int uacInit()
{
    ++g_initCount;
    return 1;
}

void uacUnInit()
{
    if (g_initCount > 0)
        --g_initCount;
}

// No converter or ripper is installed on this machine: the dialogs say so.
int uacShowConvertDlg(HWND hParent, LPCSTR)
{
    return showUnavailable(hParent, "No audio converter is installed.");
}

int uacShowRipCDADlg(HWND hParent, LPCSTR)
{
    return showUnavailable(hParent, "No CD ripper is installed.");
}
