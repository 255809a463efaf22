#pragma once
// q32File: what a file is.  Its file data begins with the format id read
// from the file's first bytes (not from its name); format ids by kind
// name; and an existence test.  Exported by name from q32File.dll.

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// Format ids.
#define Q32FILE_UNKNOWN 0
#define Q32FILE_BMP 1
#define Q32FILE_GIF 2
#define Q32FILE_JPG 3
#define Q32FILE_PNG 4
#define Q32FILE_TIF 5

struct Q32FILEDATA {
    DWORD dwFormat;  // first word: the format id, Q32FILE_UNKNOWN for others
    DWORD dwAttributes;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    FILETIME ftLastWriteTime;
};
#ifdef __cplusplus
static_assert(sizeof(Q32FILEDATA) == 24, "file data is 24 bytes");
#endif

// The format id of a kind name: "BMP", "GIF", "JPG" (or "JPEG"), "PNG",
// "TIF" (or "TIFF"), in any case; Q32FILE_UNKNOWN for another name.
DWORD q32FileFormatId(LPCSTR kind);
// Fills the file data of a file; FALSE (data zeroed) when it is not a
// readable regular file.
BOOL q32FileGetData(LPCSTR path, struct Q32FILEDATA* data);
// TRUE for a regular file (not a folder) that can be opened for reading.
BOOL q32FileExists(LPCSTR path);

#ifdef __cplusplus
}
#endif
