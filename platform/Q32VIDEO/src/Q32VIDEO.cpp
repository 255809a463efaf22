/*
 * Holds the library's started flag and work folder. Initialising checks the size at the front of
 * the record before copying the folder from it; changing the folder later needs the flag and an
 * existing directory. Exit clears only the flag.
 */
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

BOOL uVideoChangeTempDir(LPCSTR lpszFolder)
{
    if (!g_started || !lpszFolder)
        return FALSE;
    const DWORD attributes = GetFileAttributesA(lpszFolder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    lstrcpynA(g_workFolder, lpszFolder, MAX_PATH);
    return TRUE;
}

LPCSTR uVideoGetTempDir()
{
    return g_workFolder;
}
