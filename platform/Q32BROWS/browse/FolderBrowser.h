#pragma once
// The folder browser shared by the programs (Pyrelle, Replikon) and the
// libraries (Q32BROWS.dll): the system's folder dialog over the file system.

#include "afx/Afx.h"

// Folder browser: flag 0x1 keeps the classic style; flag 0x10 asks the
// disc copy library whether each selection can hold a copy and disables OK
// when it cannot.  path receives MAX_PATH characters.
BOOL gfnBrowseFolder(char* path, LPCSTR title, HWND owner, LPCSTR initialFolder, UINT flags, LPCSTR rootFolder);
