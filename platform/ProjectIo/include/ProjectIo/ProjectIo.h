#pragma once
// ProjectIo.dll: the timeline document the host program has open, for the
// libraries that must tell a reference to it from a file ("the current
// timeline document", its project file), and what a project file is.

#include <windows.h>

extern "C" {

// The host's current timeline document, or NULL when it has none.
void* gfnGetHerDocPointer();
// The project file of the document (NULL: the current one) into the buffer
// (cch characters); FALSE when the document has no file or is not the
// current one, or the buffer is too small.
BOOL txProjectGetCurrentFileName(void* pDoc, char* pszFile, int cch);
// TRUE when pDoc is the host's current timeline document.
BOOL txProjectCurrentTmDoc(void* pDoc);

// What a project file is.
struct TX_PROJECT_FILE_INFO {
    DWORD cbSize;          // sizeof, set by the caller
    BOOL bExists;
    BOOL bIsCurrent;       // the current document's file
    ULONGLONG qwSize;
    FILETIME ftWrite;
};
// Fills the record for the file; FALSE when it does not exist.
BOOL txGetProjectFileInfo(LPCSTR pszFile, TX_PROJECT_FILE_INFO* pInfo);

// The host tells which document is current and its file (NULL, NULL: none).
void txProjectSetCurrent(void* pDoc, LPCSTR pszFile);
}
