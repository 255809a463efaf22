/*
 * Resets the part of a row record that both lists share, and asks the shell for the type name
 * shown in a row.
 */
#include "LayoutRowRecord.h"

#include <shellapi.h>
#include <string.h>

void gfnClearRowCommon(LAYOUT_ROW_COMMON* r, char* text, size_t textBytes) {
    if (!r) return;
    r->nIcon = 0;
    r->bHasSource = FALSE;
    memset(r->dwHeader, 0, sizeof r->dwHeader);
    r->strSource.Empty();
    r->bNoLocalFile = FALSE;
    r->dwSizeHigh = r->dwSizeLow = 0;
    r->ftModified.dwLowDateTime = r->ftModified.dwHighDateTime = 0;
    // All zeros mean an empty text, not one still to be computed; that takes gfnMarkRowTextUnset.
    memset(text, 0, textBytes);
}

void gfnGetShellTypeName(const char* path, BOOL isFolder, char* text, BOOL askFile) {
    static SHFILEINFOA info;
    static char asked[MAX_PATH];
    if (!text) return;
    text[0] = 0;
    if (!path && !isFolder) return;
    memset(&info, 0, sizeof info);
    DWORD_PTR ok = 0;
    if (askFile) {
        if (!path) return;
        ok = ::SHGetFileInfoA(path, 0, &info, sizeof info, SHGFI_TYPENAME);
    } else {
        const char* ext = path ? strrchr(path, '.') : NULL;
        // In "C:\a.b\readme" the last dot belongs to a folder, so the file counts as having no
        // extension and "*" is asked.
        if (ext && strchr(ext, '\\')) ext = NULL;
        lstrcpynA(asked, isFolder || !ext ? "*" : ext, MAX_PATH);
        ok = ::SHGetFileInfoA(asked, isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                              SHGFI_TYPENAME | SHGFI_USEFILEATTRIBUTES);
    }
    if (ok) lstrcpynA(text, info.szTypeName, 80);
}
