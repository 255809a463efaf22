#pragma once
// Folders of the shrink road: the working folder, free space, size texts,
// DVD folders and deleting the road's own folders.

#include <windows.h>

// Deletes the folder with everything in it.  Failures are skipped (a
// read-only file stays, with the folders holding it).  A link (reparse
// point) inside is removed without entering it; an empty path or a drive
// root is refused.
void DeleteFolderTree(LPCSTR folder);
// The preference working folder when it is set and writable, else the
// system temp folder; with a trailing backslash, cut to fit `size`.
void GetTempWorkFolder(int size, LPSTR buffer);
// TRUE when the folder is writable and its volume has `need` bytes free.
BOOL CheckFreeSpace(LPCSTR folder, double need);
// Whole mebibytes of the byte count plus one, then the MB unit ("1 MB" for
// 0 bytes).  buffer holds at least 32 characters.
void FormatSizeMB(const ULONGLONG* bytes, LPSTR buffer);
// A DVD's "VIDEO_TS" folder becomes the folder that holds it: the path
// loses a trailing backslash and, when its last component is VIDEO_TS (any
// case) and what is left is not a drive root, that component.
void StripVideoTsFolder(LPSTR path);
// TRUE when both paths reach the same existing folder (by a probe file
// made in B and looked for in A; the probe is removed again).
BOOL IsSameFolder(LPCSTR a, LPCSTR b);
