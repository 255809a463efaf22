/*
 * Answers questions about paths by asking the file system or by looking at the text alone. The
 * existence and size queries share one directory lookup, while the writability test makes a real
 * file and lets the system remove it. Failures come back as FALSE, without a reason.
 */
#include "FileHelpers.h"

#include <string>
#include "q32Comm.h"

#include <stdio.h>
#include <string.h>

namespace {
// The directory entry of a path; FALSE when nothing is found.
BOOL findEntry(LPCSTR path, WIN32_FIND_DATAA* fd)
{
    if (!path || !*path)
        return FALSE;
    HANDLE find = FindFirstFileA(path, fd);
    if (find == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(find);
    return TRUE;
}
}  // namespace

BOOL gfnFileExists(LPCSTR path)
{
    WIN32_FIND_DATAA fd;
    return findEntry(path, &fd) && (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL gfnGetSharedIniPath(char* path)
{
    char folder[MAX_PATH], name[MAX_PATH];
    if (!path || !q32GetAppDataFolder(folder, MAX_PATH, 1, TRUE) || !q32GetAppIni(name, MAX_PATH))
        return FALSE;
    // snprintf returns the length the whole text needs, so MAX_PATH or more means it was cut.
    // Nothing is put between the parts: the folder must bring its own backslash.
    return snprintf(path, MAX_PATH, "%s%s", folder, name) < MAX_PATH;
}

BOOL gfnIsFolderWritable(LPCSTR folder)
{
    if (!folder || !*folder)
        return FALSE;
    const char* sep = gfnHasTrailingBackslash(folder) ? "" : "\\";
    // Tries _KVSXX.iso, then _KVSXX1.iso to _KVSXX99.iso. Only a name clash moves on to the next;
    // another error ends the search.
    for (int n = 0; n < 100; ++n) {
        char probe[MAX_PATH];
        int len = n == 0 ? snprintf(probe, sizeof(probe), "%s%s_KVSXX.iso", folder, sep)
                         : snprintf(probe, sizeof(probe), "%s%s_KVSXX%d.iso", folder, sep, n);
        if (len < 0 || len >= (int)sizeof(probe))
            return FALSE;
        // CREATE_NEW fails on an existing file instead of opening it, and delete-on-close removes
        // the probe when its handle is closed.
        HANDLE file = CreateFileA(probe, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return TRUE;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return FALSE;
    }
    return FALSE;
}

BOOL gfnHasTrailingBackslash(LPCSTR text)
{
    if (!text || !*text)
        return FALSE;
    const char* last = nullptr;
    // Stepping by whole characters keeps a double-byte trail byte equal to the backslash code from
    // counting as one.
    for (const char* p = text; *p; p = CharNextA(p))
        last = p;
    return last && *last == '\\';
}

BOOL gfnGetFileTypeAndSize(LPCSTR path, BOOL* isFolder, DWORD size[2])
{
    WIN32_FIND_DATAA fd;
    if (!findEntry(path, &fd))
        return FALSE;
    if (isFolder)
        *isFolder = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (size) {
        size[0] = fd.nFileSizeLow;
        size[1] = fd.nFileSizeHigh;
    }
    return TRUE;
}

void gfnScaleRect(RECT* rect, float factor)
{
    if (!rect || factor == 1.0f || factor == 0.0f)
        return;
    // With factor 1.25 an edge of 10 becomes 12.5 + 0.5 = 13; the cast cuts toward zero, so -10
    // becomes -12.
    rect->left = (LONG)(rect->left * factor + 0.5f);
    rect->top = (LONG)(rect->top * factor + 0.5f);
    rect->right = (LONG)(rect->right * factor + 0.5f);
    rect->bottom = (LONG)(rect->bottom * factor + 0.5f);
}

BOOL gfnIsRootOrEmptyPath(LPCSTR path)
{
    std::string p = path ? path : "";
    while (!p.empty() && (p.back() == '\\' || p.back() == '/'))
        p.pop_back();
    if (p.empty() || (p.size() == 2 && p[1] == ':'))
        return TRUE;
    if (p.compare(0, 2, "\\\\") == 0) {
        // \\server\share is a root too.
        size_t slash = p.find('\\', 2);
        // "\\srv\share" has one backslash after the server name and is a root; "\\srv\share\dir"
        // has a second and is not.
        return slash == std::string::npos || p.find('\\', slash + 1) == std::string::npos;
    }
    return FALSE;
}
