// The host's current timeline document.

#include "ProjectIo/ProjectIo.h"

#include <string.h>

namespace {

// Keeps one process-wide pair, the current document and its file name, behind a critical section
// created on first use. The setter replaces both under the lock and readers copy them out under
// it, so no reader sees one document with another's file. txGetProjectFileInfo asks the name
// reader whether a file is the current one.
CRITICAL_SECTION* lock() {
    static CRITICAL_SECTION section;
    static const bool made = (InitializeCriticalSection(&section), true);
    (void)made;
    return &section;
}

void* g_doc = nullptr;
char g_file[MAX_PATH] = "";

}  // namespace

void txProjectSetCurrent(void* pDoc, LPCSTR pszFile) {
    EnterCriticalSection(lock());
    g_doc = pDoc;
    // Without a document the name is emptied too, so no stale file remains.
    lstrcpynA(g_file, pDoc && pszFile ? pszFile : "", MAX_PATH);
    LeaveCriticalSection(lock());
}

void* gfnGetHerDocPointer() {
    EnterCriticalSection(lock());
    void* doc = g_doc;
    LeaveCriticalSection(lock());
    return doc;
}

BOOL txProjectCurrentTmDoc(void* pDoc) { return pDoc != nullptr && pDoc == gfnGetHerDocPointer(); }

BOOL txProjectGetCurrentFileName(void* pDoc, char* pszFile, int cch) {
    if (pszFile == nullptr || cch <= 0) return FALSE;
    EnterCriticalSection(lock());
    // The length must stay below cch to leave room for the terminator: 4 characters need a cch of
    // 5.
    const bool ok = g_doc != nullptr && (pDoc == nullptr || pDoc == g_doc) && g_file[0] != '\0' && (int)strlen(g_file) < cch;
    if (ok) strcpy(pszFile, g_file);
    LeaveCriticalSection(lock());
    if (!ok) pszFile[0] = '\0';
    return ok;
}

BOOL txGetProjectFileInfo(LPCSTR pszFile, TX_PROJECT_FILE_INFO* pInfo) {
    if (pszFile == nullptr || pInfo == nullptr || pInfo->cbSize < sizeof(TX_PROJECT_FILE_INFO)) return FALSE;
    // Clears everything after cbSize, so bExists reads FALSE on failure.
    memset((BYTE*)pInfo + sizeof(DWORD), 0, sizeof(*pInfo) - sizeof(DWORD));
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(pszFile, GetFileExInfoStandard, &data) || (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    pInfo->bExists = TRUE;
    pInfo->qwSize = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    pInfo->ftWrite = data.ftLastWriteTime;
    char current[MAX_PATH];
    pInfo->bIsCurrent = txProjectGetCurrentFileName(nullptr, current, MAX_PATH) && lstrcmpiA(current, pszFile) == 0;
    return TRUE;
}
