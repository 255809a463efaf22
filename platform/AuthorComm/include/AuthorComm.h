#pragma once
// AuthorComm.dll: helpers shared by the authoring programs and the libraries
// they load (host run time: texts come from the class library's resource
// chain, so a library's resource library answers for its ids).

#include <windows.h>

#include "afx/CString.h"

#ifdef AUTHORCOMM_BUILD
#define AUTHORCOMM_API __declspec(dllexport)
#else
#define AUTHORCOMM_API __declspec(dllimport)
#endif

// ---- Message boxes
// A message box owned by `owner` (may be NULL) with the text, or the string
// of that id, under the caption of string `captionId` (the application's
// name for 0 or a missing string); `type` is the MB_ style.  `source` and
// `number` say where the message comes from; they do not change the box.
// Line breaks are shown as breaks whichever form the text uses ("\n",
// "\n\r", "\r\n").  Returns the button (IDOK ...); 0 for an empty text or
// a missing string.
AUTHORCOMM_API UINT ShowMessage(HWND owner, LPCSTR text, UINT type, int captionId, int source, int number,
                                int reserved);
AUTHORCOMM_API UINT ShowMessage(HWND owner, UINT textId, UINT type, int captionId, int source, int number,
                                int reserved);
// The text as ShowMessage shows it: every "\n\r", "\r\n", lone "\n" or
// lone "\r" becomes "\r\n".
AUTHORCOMM_API CString NormaliseLineBreaks(LPCSTR text);

// ---- Files and folders
AUTHORCOMM_API BOOL IsFileExist(LPCSTR path);    // a file, not a folder
AUTHORCOMM_API BOOL IsFolderExist(LPCSTR path);  // a folder (a trailing backslash is fine)
// A trailing backslash unless there is one (a double-byte character ending
// in 0x5C is not one); the buffer holds MAX_PATH characters.
AUTHORCOMM_API void _dvdAddSlash(LPSTR path);
AUTHORCOMM_API void _dvdAddSlash(CString& path);
// Size and last-write time of a file; FALSE (both zero) when it cannot be
// read.  Either pointer may be NULL.
AUTHORCOMM_API BOOL gfnGetFileSizeTime(LPCSTR path, ULONGLONG* size, FILETIME* time);

// ---- The application INI (kind 1: the one shared by the maker's
// programs, in the shared application-data folder)
AUTHORCOMM_API CString GetDVDAPIniFile(int kind);
AUTHORCOMM_API int GetDVDAPIniValue(LPCSTR section, LPCSTR key, int defaultValue, int reserved);
AUTHORCOMM_API BOOL SetDVDAPIniValue(LPCSTR section, LPCSTR key, int value, int reserved);

// ---- The application: its key name and version ("2.0"), from the host
// program's version information (ProductName, ProductVersion); FALSE and an
// empty text when it has none.
AUTHORCOMM_API BOOL DVDGetAPPKeyName(CString& name);
AUTHORCOMM_API BOOL DVDGetAPPVersion(CString& version);

// ---- Registry values of the application, under root\SOFTWARE\Talix
// Systems\<key name>\<version>[\subKey] (strings).  FALSE when the
// application's key cannot be named or the value is missing.
AUTHORCOMM_API BOOL GetDVDRegValueEx(HKEY root, LPCSTR subKey, LPCSTR name, CString& value);
AUTHORCOMM_API BOOL SetDVDRegValueEx(HKEY root, LPCSTR subKey, LPCSTR name, LPCSTR value);

// ---- Folders (with a trailing backslash)
// The user's documents folder.
AUTHORCOMM_API BOOL GetMyDocumentFolder(CString& folder);
// Where the application keeps the user's projects: the documents folder
// followed by the application's key name, made when missing (the documents
// folder itself when the application cannot be named).
AUTHORCOMM_API BOOL GetDocumentSettingFolder(CString& folder);
