#pragma once
// The maker's common library: operating-system version, the application-data
// folders and the shared application INI, free disk space, path helpers, its
// own message texts, and the last error (text, code and numeric details).
// As q32Comm.dll (the host run time) the last error is one per process, so a
// host reads back what any library it loaded stored; linked statically it is
// one per module.

#include <windows.h>

class CString;

// 1 Windows 95, 2 Windows 98, 3 Windows ME, 4 NT 4, 6 Windows 2000 or XP,
// 8 Vista or later; 0 unknown.
int q32GetOsVersion();

// The maker's application-data folder with a trailing backslash: kind 0 the
// user's own, kind 1 the one shared by all users.  With bCreate the folder
// is made when missing.  FALSE when it cannot be had (or made).
BOOL q32GetAppDataFolder(LPSTR lpszFolder, int cchFolder, int nKind, BOOL bCreate);

// The same with three leading values the libraries pass as 0 (reserved).
BOOL q32GetAppDataFolder(int nReserved1, int nReserved2, int nReserved3, LPSTR lpszFolder, int cchFolder, int nKind,
                         BOOL bCreate);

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
// Adds a trailing backslash to a non-empty path (the same rule, no length
// limit).
void ufdAddSlash(CString& strPath);
// Splits a path at its last backslash (or the colon of a drive): the folder
// keeps its trailing backslash ("C:\dir\", "C:"), the name is the rest, so
// folder + name is the path.  Either buffer (MAX_PATH characters) may be
// null.  FALSE for a null or empty path or a part longer than the buffer.
BOOL ufdSplitPathname(LPCSTR lpszPath, LPSTR lpszFolder, LPSTR lpszName);

// The library's own message texts (string resources of q32Comm.dll):
// Q32_IDS_FILE_MISSING is a format with one %s for the path of a file that
// cannot be found.  Copies the text (at most cchText - 1 characters) and
// returns its length; 0 and an empty buffer when there is none (the static
// library carries no texts).
enum { Q32_IDS_FILE_MISSING = 4027 };
int q32LoadString(UINT nID, LPSTR lpszText, int cchText);

// The last error.  SetDLLErrInfo stores a text (may be null), a code and
// four numbers, replacing what was stored; the five-number form stores no
// text.  GetDLLErrorInfo copies the text and returns the code (0 when
// nothing was stored).  Any thread may store and read.
void c32SetDLLErrInfo(LPCSTR lpszText, int nCode, int nReserved, int nDetail, int nMajor, int nMinor);
void c32SetDLLErrInfo(int nCode, int nReserved, int nDetail, int nMajor, int nMinor);
int c32GetDLLErrorInfo(LPSTR lpszText, int cchText);
// The numbers stored with the last error (any pointer may be null).
void c32GetDLLErrDetails(int* pnDetail, int* pnMajor, int* pnMinor);
int c32GetDLLErrReserved();

// Makes a folder and every missing folder above it; TRUE when it exists
// afterwards, FALSE when it or a folder above it cannot be made (a drive or
// share that does not exist, a file in the way, no rights).
BOOL ufdCreateDir(LPCSTR lpszPath);
