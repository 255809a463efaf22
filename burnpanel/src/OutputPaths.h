#pragma once
// The page's rules for its outputs: the DVD folder path (always ending in
// "VIDEO_TS\"), the image file's path, the default output name and the
// number of copies.

#include "afx/Afx.h"

// The folder path with "VIDEO_TS\" at its end: kept when it ends so
// already, a backslash added when it ends in "VIDEO_TS", else a backslash
// (when missing), "VIDEO_TS" and a backslash added.  Case is ignored.
CString OutputFolderNormalised(const CString& path);

// The path with a final backslash; a bare drive ("D:") becomes "D:\".
CString OutputWithSlash(const CString& path);

// Whether a folder path can hold a DVD folder by its length: not empty, and
// the path (with a final backslash) plus "VIDEO_TS\VIDEO_TS.IFO" shorter
// than MAX_PATH.
BOOL OutputFolderFits(const CString& path);

// The image path in the drive and folder of path with the file name given;
// path unchanged when fileName is empty.
CString OutputImagePath(const CString& path, const CString& fileName);

// The default output name of a disc kind (0 Video CD, 1 Super Video CD,
// 2 DVD; others count as DVD) at a local time: PDVD_051231_1405 for a DVD
// at 14:05 on 31 December 2005.
CString OutputDefaultName(int kind, const SYSTEMTIME& when);

// Copies kept between 1 and 100.
DWORD OutputCopiesClamped(DWORD copies);
