#pragma once
// File and folder dialogs shared by both programs.

#include "afx/Afx.h"

// Where the program's first file dialog opens: the program hands these over
// at start-up.  Get copies the folder (MAX_PATH) and returns TRUE while it
// applies; Clear is called after a successful dialog.
typedef BOOL (*PFN_GET_INITIAL_FOLDER)(char* folder);
typedef void (*PFN_CLEAR_INITIAL_FOLDER)();
void gfnSetInitialFolderSource(PFN_GET_INITIAL_FOLDER pfnGet, PFN_CLEAR_INITIAL_FOLDER pfnClear);

// One file to open (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) or save
// (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT).  The filter uses "|" between
// its parts.  TRUE with the chosen path on OK.
BOOL gfnBrowseFile(CString* path, LPCSTR title, LPCSTR filter, LPCSTR defaultExt, HWND owner, BOOL open);
// Several files; TRUE when the list holds at least one path.
BOOL gfnBrowseFiles(CStringList* paths, LPCSTR title, LPCSTR filter, LPCSTR defaultExt, HWND owner, BOOL open);
// The paths of a multiple-selection answer (folder, NUL, names, NUL NUL;
// or one full path), with "C:\\name" mended to "C:\name".
void gfnSplitMultiSelect(const char* buffer, CStringList* paths);

// The folder browser (gfnBrowseFolder) is shared with the libraries.
#include "FolderBrowser.h"
