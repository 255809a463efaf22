// Path helpers that work on CStrings or split paths.

#include "q32Comm.h"

#include "afx/CString.h"

#include <string.h>

void ufdAddSlash(CString& strPath)
{
    if (strPath.IsEmpty())
        return;
    LPCSTR text = strPath;
    // CharPrevA returns the lead byte of a double-byte character, so a trail byte with the value
    // of a backslash fails the length test below and a real separator is still added.
    LPCSTR last = CharPrevA(text, text + strPath.GetLength());
    if (last + 1 == text + strPath.GetLength() && *last == '\\')
        return;
    strPath += '\\';
}

BOOL ufdSplitPathname(LPCSTR lpszPath, LPSTR lpszFolder, LPSTR lpszName)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    // The cut follows the last backslash or drive colon, double-byte aware.
    LPCSTR cut = lpszPath;
    // A colon counts only at index 1: "C:a.txt" splits into "C:" and "a.txt".
    for (LPCSTR p = lpszPath; *p; p = CharNextA(p))
        if (*p == '\\' || *p == '/' || (*p == ':' && p == lpszPath + 1))
            cut = p + 1;
    const size_t folderLen = (size_t)(cut - lpszPath);
    const size_t nameLen = strlen(cut);
    // Both limits are tested before anything is written, so a failure leaves the buffers as they
    // were; each needs MAX_PATH characters.
    if (folderLen >= MAX_PATH || nameLen >= MAX_PATH)
        return FALSE;
    if (lpszFolder) {
        memcpy(lpszFolder, lpszPath, folderLen);
        lpszFolder[folderLen] = 0;
    }
    if (lpszName)
        memcpy(lpszName, cut, nameLen + 1);
    return TRUE;
}
