#pragma once
// The maker's common library: operating-system version, the application-data
// folders and the shared application INI, free disk space, and the module's
// last error (text, code and numeric details).

#include <windows.h>

// 1 Windows 95, 2 Windows 98, 3 Windows ME, 4 NT 4, 6 Windows 2000 or XP,
// 8 Vista or later; 0 unknown.
int q32GetOsVersion();

// The maker's application-data folder with a trailing backslash: kind 0 the
// user's own, kind 1 the one shared by all users.  With bCreate the folder
// is made when missing.  FALSE when it cannot be had (or made).
BOOL q32GetAppDataFolder(LPSTR lpszFolder, int cchFolder, int nKind, BOOL bCreate);

// File name (no folder) of the shared application INI, which lives in the
// application-data folder of kind 1.
BOOL q32GetAppIni(LPSTR lpszName, int cchName);

// Free bytes on the volume of a path; negative when it cannot be read.
double ufdGetDiskFreeSpace(LPCSTR lpszPath);
// TRUE when the path names an existing folder.
BOOL ufdIsDir(LPCSTR lpszPath);
// Adds a trailing backslash (the buffer holds MAX_PATH characters), or
// removes one; a double-byte character ending in 0x5C is not a backslash.
void ufdAddSlash(LPSTR lpszPath);
void ufdDelSlash(LPSTR lpszPath);

// The module's last error.  SetDLLErrInfo stores a text (may be null), a
// code and four numbers; GetDLLErrorInfo copies the text and returns the
// code (0 when nothing was stored).
void c32SetDLLErrInfo(LPCSTR lpszText, int nCode, int nReserved, int nDetail, int nMajor, int nMinor);
int c32GetDLLErrorInfo(LPSTR lpszText, int cchText);
// The numbers stored with the last error (any pointer may be null).
void c32GetDLLErrDetails(int* pnDetail, int* pnMajor, int* pnMinor);

// Makes a folder and every missing folder above it; TRUE when it exists
// afterwards, FALSE when it or a folder above it cannot be made (a drive or
// share that does not exist, a file in the way, no rights).
BOOL ufdCreateDir(LPCSTR lpszPath);
