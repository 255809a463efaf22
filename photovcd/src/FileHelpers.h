#pragma once
// File and path helpers of the picture-disc writer.  Paths are ANSI texts
// with backslashes; a folder given without a trailing backslash gets one
// where a name is joined to it.

#include <afx/Afx.h>

// 1 when the path names an existing file or folder; the size (when asked
// for) from the file's status, or from its directory entry when the status
// cannot be read.  With bConnect, a network path ("\\server\share\...")
// that is not found is connected once (the user's own credentials) and
// looked for again: only for paths the user chose, never for paths read
// from a document.
BOOL FileExists(LPCSTR lpszPath, ULONGLONG* pSize = nullptr, BOOL bConnect = FALSE);

// A name "snvNNNNN.ext" (NNNNN five hex digits from the clock) that does
// not exist yet, in the folder when it exists, else in the system's
// temporary folder; extension "tmp" when none is given.  Empty after 1000
// names that all exist.  Nothing is made.
CString NewTempName(LPCSTR lpszExt, LPCSTR lpszFolder);
// Makes a new folder of such a name (made here, so that no other program
// can take the name between the check and the making); FALSE when it
// cannot be made, with the name last tried in strFolder.
BOOL CreateTempFolder(LPCSTR lpszFolder, CString& strFolder);

// folder\name.ext; a name that would make the path 260 characters or
// longer is cut to fit in 259.
CString JoinPath(LPCSTR lpszFolder, LPCSTR lpszName, LPCSTR lpszExt = nullptr);
// folder, a backslash when it has none, and the name.
CString JoinFolder(LPCSTR lpszFolder, LPCSTR lpszName);

// Copies a file into a folder under its own name or a new one, replacing
// a file of that name; with bRenameOnClash an existing name becomes
// name2.ext, name3.ext, ... instead.
BOOL CopyIntoFolder(LPCSTR lpszFolder, LPCSTR lpszSource, BOOL bRenameOnClash, LPCSTR lpszNewName = nullptr);

// The name after the last "/", ":" or backslash (at most 255 characters).
CString GetFileName(LPCSTR lpszPath);
// The file name without its extension (a leading dot is no extension).
CString GetFileTitle(LPCSTR lpszPath);
// The file name's text after its last dot; empty without a dot or when the
// dot comes first.
CString GetFileExtension(LPCSTR lpszPath);
// The folder part of a path, with its trailing backslash unless bStrip.
CString GetFolderOf(LPCSTR lpszPath, BOOL bStrip);

// Deletes the folder with every file (read-only ones too) and sub-folder
// in it; stops at the first file whose status cannot be read or changed.
// The number of files deleted.
int DeleteTree(LPCSTR lpszFolder);
// Deletes a file, clearing its read-only attribute first when asked.
BOOL DeleteFileForce(LPCSTR lpszPath, BOOL bClearReadOnly);
// Deletes folder\name with its tree when it exists / makes folder\name.
void DeleteSubfolder(LPCSTR lpszFolder, LPCSTR lpszName);
BOOL CreateSubfolder(LPCSTR lpszFolder, LPCSTR lpszName);

// The photo-album program's INI file in the user's application-data
// folder (made when missing).
BOOL GetAppIniPath(CString& strPath);
