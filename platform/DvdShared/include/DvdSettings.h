#pragma once
// DvdShared.dll's settings part: where the authoring program keeps its INI
// file, its name and version as the program carries them, the message box
// of its libraries and a path helper.

#include <windows.h>

#include <afx/CString.h>

#include "DvdShared.h"

class CWnd;

// Which INI file GetDVDAPIniFile names.
#define DVDAP_INI_SHARED 0   // the maker's shared application INI (all users)
#define DVDAP_INI_PROGRAM 1  // the authoring program's own, per user ("Convert", "Setting", ...)

// The full path of the INI file ("" when the application-data folder
// cannot be had); the folder is made when missing, the file is not.
DVDSHARED_API CString GetDVDAPIniFile(int nWhich);

// The program's key name and version: the product name and version of the
// running program's version resource.  FALSE (and "") when it carries none;
// callers then use their own defaults.
DVDSHARED_API BOOL DVDGetAPPKeyName(CString& strName);
DVDSHARED_API BOOL DVDGetAPPVersion(CString& strVersion);

// The caption of the libraries' message boxes (a string of this library).
#define IDS_DVDSHARED_CAPTION 17002

// Shows a message box over the parent (NULL: none) with the caption
// string nCaptionID of this library (its own number when it has no such
// string) through the class library's message boxes, so a test's answer
// reaches it as any other box's; returns the button (IDOK, IDYES, ...).
DVDSHARED_API int ShowMessage(CWnd* pParent, LPCTSTR lpszText, UINT nType = MB_OK | MB_ICONEXCLAMATION,
                              UINT nCaptionID = IDS_DVDSHARED_CAPTION);

// Adds a trailing backslash to a non-empty path; the buffer holds MAX_PATH
// characters (a path that would not fit is left as it is).
DVDSHARED_API void _dvdAddSlash(LPSTR lpszPath);
DVDSHARED_API void _dvdAddSlash(CString& strPath);
