#include "AboutPanel.h"

#include <stdio.h>

int ShowAboutBox2(HWND hParent, QLC_ABOUT_INFO* pInfo, void*)
{
    if (!pInfo)
        return 0;
    char text[2 * MAX_PATH + 80];
    snprintf(text, sizeof(text), "%s\nVersion %s\n%s", pInfo->szProduct, pInfo->szVersion, pInfo->szCopyright);
    char caption[MAX_PATH + 8];
    snprintf(caption, sizeof(caption), "About %s", pInfo->szProduct);
    MessageBoxA(hParent, text, caption, MB_OK | MB_ICONINFORMATION);
    return 1;
}
