#pragma once
// File and folder facts shared by both programs.

#include <windows.h>

// TRUE when the path names an existing file (not a folder).
BOOL gfnFileExists(LPCSTR path);
// TRUE when a new file can be made in the folder.  The probe file has a
// name of its own ("_KVSXX.iso", or a numbered variant when that exists)
// and is removed again; an existing file is never touched.
BOOL gfnIsFolderWritable(LPCSTR folder);
// TRUE for a path no folder-tree delete may start from: an empty path, a
// drive ("C:", "C:\\"), and "\\\\server\\share".
BOOL gfnIsRootOrEmptyPath(LPCSTR path);
// TRUE when the last character (double-byte aware) is a backslash.
BOOL gfnHasTrailingBackslash(LPCSTR text);
// Folder flag and 64-bit size (low, high) of a path; FALSE when not found.
BOOL gfnGetFileTypeAndSize(LPCSTR path, BOOL* isFolder, DWORD size[2]);
// Path (MAX_PATH) of the maker's shared application INI: q32Comm's
// application-data folder for all users and its INI name.
BOOL gfnGetSharedIniPath(char* path);
// Each edge becomes edge x factor + 0.5, truncated; factors 0 and 1 change nothing.
void gfnScaleRect(RECT* rect, float factor);
