#pragma once
// Folders and volumes: the working folder, deleting a folder tree, free
// temporary space, the largest file a volume takes.

#include "afx/Afx.h"

// The preferences' working folder + "\", or the user's Personal folder +
// "\" + product key name + "\" + product version + "\"; then "Ignita\".
BOOL gfnGetWorkingFolder(CString* folder);
// Deletes the folder with everything in it.  Refuses an empty path and a
// drive or share root; read-only entries are made writable first; links
// (reparse points) are removed, never followed.  TRUE when it is gone.
BOOL gfnDeleteFolderTree(const char* folder);
// Free bytes of the temporary folder; TRUE when they exceed bytesNeeded.
BOOL gfnCheckTempSpace(double bytesNeeded, double* freeBytes);
// The largest file the volume of the path takes, as low and high DWORD;
// both 0xFFFFFFFF mean no limit.
void gfnGetMaxFileSize(const char* path, DWORD size[2]);
// The limit for a file-system name ("NTFS", "FAT", "FAT32", ...).
void gfnMaxFileSizeOfFileSystem(const char* fileSystem, DWORD size[2]);
BOOL gfnIsMp3File(const char* path);
BOOL gfnIsRootPath(const char* path);
