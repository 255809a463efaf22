#pragma once
// ShareComm.dll: file, folder and permission helpers of the host programs'
// libraries, and the folder browser (its dialog lives in ShareCommRes.dll).

#include "afx/Afx.h"

#ifdef SHARECOMM_BUILD
#define SHARECOMM_API __declspec(dllexport)
#else
#define SHARECOMM_API __declspec(dllimport)
#endif

// Deletes the folder with everything in it (links inside are removed, not
// followed).  Refuses an empty or relative path and the root of a drive or
// share.  TRUE when the folder is gone.
SHARECOMM_API BOOL gfnDeleteFolder(LPCTSTR lpszFolder);
// TRUE when the path names an existing file (not a folder).
SHARECOMM_API BOOL IsFileExist(LPCTSTR lpszPath);
// Whether this user may write into the folder (for a file's path: into the
// folder that holds or would hold it), found by making and removing a
// file there.  FALSE (pbWrite untouched) when the folder does not exist.
SHARECOMM_API BOOL gfnGetPermissionForFolder(LPCTSTR lpszPath, BOOL* pbWrite);
// TRUE when the text is a full path the system can use: "X:\..." or
// "\\server\share\...", shorter than MAX_PATH, without characters a name
// may not hold (< > " | ? * and control characters, ':' after the drive),
// without reserved device names (CON, NUL, COM1, ...) and without names
// ending in a blank or a dot.
SHARECOMM_API BOOL gfnCheckPathValied(LPCTSTR lpszPath);

// The folder browser: a tree of the drives and their folders.
class SHARECOMM_API CBrowseFolderDB {
public:
    CBrowseFolderDB();
    ~CBrowseFolderDB();
    // Modal over hOwner, from the dialog of hResource (ShareCommRes.dll),
    // opened at lpszStart (or its nearest existing parent).  IDOK with the
    // chosen folder in strResult (a backslash at its end), else IDCANCEL
    // and strResult empty; -1 when the dialog is missing.
    int fnInvokeBrowseFolderDB(HINSTANCE hResource, HWND hOwner, LPCTSTR lpszStart, CString& strResult);

    struct State;  // the dialog's, inside the library

private:
    State* m_state;
};
