#include "Q32VIDEO.h"

namespace {
BOOL g_started = FALSE;
char g_workFolder[MAX_PATH];
}

int uVideoInit2(void* pInitRecord)
{
    if (!pInitRecord || *(const DWORD*)pInitRecord != UVIDEO_INIT_SIZE)
        return 0;
    lstrcpynA(g_workFolder, (const char*)pInitRecord + UVIDEO_INIT_FOLDER_OFFSET, MAX_PATH);
    g_started = TRUE;
    return 1;
}

void uVideoExit()
{
    g_started = FALSE;
}

BOOL uVideoIsStarted()
{
    return g_started;
}
