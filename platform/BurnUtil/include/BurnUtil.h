#pragma once
// BurnUtil.dll: file services of the burn libraries.  Folder walks never
// follow a junction or symbolic link: a reparse point is deleted or copied
// as the link it is, never through it.

#include <windows.h>

#include "afx/CString.h"

#ifdef BURNUTIL_BUILD
#define BURNUTIL_API __declspec(dllexport)
#else
#define BURNUTIL_API __declspec(dllimport)
#endif

// "0 bytes", "512 bytes", "1.50 KB", "700 MB", "4.38 GB" (1 KB = 1024
// bytes; two decimals below 10 units, one below 100, none above).
BURNUTIL_API void USCFormatStorageSize(double bytes, CString& text);
// The same split into the number and its unit ("4.38", "GB").  The fourth
// argument is not used; `withUnit` 0 leaves the unit out of `number` (the
// only form there is).
BURNUTIL_API void USCFormatStorageSize_1(double bytes, CString& number, CString& unit, void* reserved, int withUnit);

BURNUTIL_API BOOL USCIsFileExist(LPCSTR path);
// A file can be made (and is deleted again) in the folder.
BURNUTIL_API BOOL USCIsFolderWritable(LPCSTR folder);
// Bytes of every file below the folder (0 when it is missing).
BURNUTIL_API ULONGLONG USCGetFolderSize(LPCSTR folder);
// Deletes the folder with everything in it (read-only files too); S_OK
// when it is gone or was never there.  `owner` may own a question (none
// is asked).
BURNUTIL_API HRESULT USCDeleteFolder(LPCSTR folder, HWND owner);

// DVD folders: `source` and `target` are roots that hold (or will hold)
// VIDEO_TS and AUDIO_TS.  The copy leaves the source as it is and replaces
// the target's two folders only once the copy is complete; the move
// renames on one volume and else copies, then deletes the source.
// E_INVALIDARG when the source has no VIDEO_TS or both are one folder.
BURNUTIL_API HRESULT USCCopyVOBFolder(LPCSTR source, LPCSTR target, HWND owner);
BURNUTIL_API HRESULT USCMoveVOBFolder(LPCSTR source, LPCSTR target, HWND owner);
// Disc images: one file copied or moved (an existing target is replaced);
// the target's folder is made when missing.
BURNUTIL_API HRESULT USCCopyDiscImage(LPCSTR source, LPCSTR target, HWND owner);
BURNUTIL_API HRESULT USCMoveDiscImage(LPCSTR source, LPCSTR target, HWND owner);

// A video file opened for its picture size; NULL when it cannot be read.
typedef struct USC_VIDEO_FILE_T* HUSCVIDEO;
BURNUTIL_API HUSCVIDEO USCOpenVideoFile(LPCSTR path, DWORD* width, DWORD* height);
BURNUTIL_API void USCCloseVideoFile(HUSCVIDEO file);
