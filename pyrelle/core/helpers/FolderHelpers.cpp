/*
 * Helpers for folders, disk space and file size limits. gfnGetWorkingFolder builds a path from the
 * preferences or, without one there, from the registry and the product's name and version.
 * gfnDeleteFolderTree checks its argument before the recursive deleteTree starts.
 * gfnGetMaxFileSize finds the volume of a path and lets gfnMaxFileSizeOfFileSystem turn its file
 * system's name into a limit.
 */
#include "FolderHelpers.h"
#include "FileHelpers.h"
#include "PreferenceConfig.h"
#include "q32Cfg.h"
#include "q32Comm.h"

#include <shlwapi.h>
#include <stdio.h>
#include <string>

BOOL gfnGetWorkingFolder(CString* folder)
{
    if (!folder)
        return TRUE;
    CString result = thePreferenceConfig.m_strWorkingFolder;
    if (!result.IsEmpty()) {
        // A set folder "D:\Work" gives "D:\Work\Ignita\"; the result ends in a backslash on both
        // branches.
        if (!gfnHasTrailingBackslash(result))
            result += "\\";
    } else {
        char personal[256] = {};
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                          KEY_READ, &key) == ERROR_SUCCESS) {
            // One byte less than the zeroed buffer, so the text stays terminated even if the
            // stored value is not.
            DWORD size = 255;
            RegQueryValueExA(key, "Personal", nullptr, nullptr, (BYTE*)personal, &size);
            RegCloseKey(key);
        }
        char keyName[MAX_PATH] = {}, version[MAX_PATH] = {};
        qlcProductKeyName(AfxGetInstanceHandle(), keyName, MAX_PATH);
        qlcProductVersion(AfxGetInstanceHandle(), version, MAX_PATH);
        result = personal;
        result += "\\";
        result += keyName;
        result += "\\";
        result += version;
        result += "\\";
    }
    result += "Ignita\\";
    *folder = result;
    return TRUE;
}

namespace {

// Works depth first, since RemoveDirectoryA takes only empty folders. Single failures are not
// reported on the way, but whatever is left behind makes the last RemoveDirectoryA fail and so the
// result false.
bool deleteTree(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            // In a do-while, continue still evaluates the condition, so the search moves on to the
            // next entry.
            if (name == "." || name == "..")
                continue;
            std::string path = folder + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
                SetFileAttributesA(path.c_str(), fd.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A junction or directory link is removed itself; going into it would delete the
                // files of its target.
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                    RemoveDirectoryA(path.c_str());
                else
                    deleteTree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &fd));
        FindClose(find);
    }
    DWORD attrs = GetFileAttributesA(folder.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY))
        SetFileAttributesA(folder.c_str(), attrs & ~FILE_ATTRIBUTE_READONLY);
    return RemoveDirectoryA(folder.c_str()) != 0;
}

}  // namespace

BOOL gfnDeleteFolderTree(const char* folder)
{
    // Refuses root and empty paths before anything is touched.
    if (!folder || gfnIsRootOrEmptyPath(folder))
        return FALSE;
    std::string path = folder;
    while (!path.empty() && path.back() == '\\')
        path.pop_back();
    DWORD attrs = GetFileAttributesA(path.c_str());
    if (attrs == INVALID_FILE_ATTRIBUTES || !(attrs & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    return deleteTree(path);
}

BOOL gfnCheckTempSpace(double bytesNeeded, double* freeBytes)
{
    if (freeBytes)
        *freeBytes = 0;
    char temp[MAX_PATH], longPath[MAX_PATH];
    DWORD len = GetTempPathA(MAX_PATH, temp);
    if (len == 0 || len >= MAX_PATH)
        return FALSE;
    len = GetLongPathNameA(temp, longPath, MAX_PATH);
    // The long form is only a preference: if it cannot be had, the path from GetTempPathA is used.
    if (len == 0 || len >= MAX_PATH)
        lstrcpyA(longPath, temp);
    if (!gfnHasTrailingBackslash(longPath) && strlen(longPath) + 1 < MAX_PATH)
        strcat(longPath, "\\");
    double bytes = ufdGetDiskFreeSpace(longPath);
    if (bytes < 0)
        return FALSE;
    // Filled in even when the space is too small, so the caller can show it; on failure it stays
    // 0.
    if (freeBytes)
        *freeBytes = bytes;
    // Exactly as many free bytes as needed still answers FALSE.
    return bytes > bytesNeeded;
}

// size[0] is the low and size[1] the high half: {0x80000000, 0} is 2 GB and {0, 1} is 4 GB. A file
// system not named here keeps all bits set, which means no limit is known.
void gfnMaxFileSizeOfFileSystem(const char* fileSystem, DWORD size[2])
{
    size[0] = size[1] = 0xFFFFFFFF;
    if (!fileSystem)
        return;
    if (lstrcmpiA(fileSystem, "FAT") == 0 || lstrcmpiA(fileSystem, "FAT12") == 0 ||
        lstrcmpiA(fileSystem, "FAT16") == 0) {
        size[0] = 0x80000000;
        size[1] = 0;
    } else if (lstrcmpiA(fileSystem, "FAT32") == 0) {
        size[0] = 0;
        size[1] = 1;
    }
}

void gfnGetMaxFileSize(const char* path, DWORD size[2])
{
    size[0] = size[1] = 0xFFFFFFFF;
    if (!path || !*path)
        return;
    char root[MAX_PATH];
    if (path[1] == ':') {
        // GetVolumeInformationA wants a root with a trailing backslash: "d:\x\y.txt" gives "d:\",
        // and a share gives "\\server\share\" below.
        snprintf(root, sizeof(root), "%c:\\", path[0]);
    } else if (path[0] == '\\' && path[1] == '\\') {
        lstrcpynA(root, path, MAX_PATH);
        if (!PathStripToRootA(root))
            return;
        if (!gfnHasTrailingBackslash(root) && strlen(root) + 1 < MAX_PATH)
            strcat(root, "\\");
    } else {
        // A relative path names no volume, so the limit stays at all bits set.
        return;
    }
    char fileSystem[MAX_PATH];
    if (GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, fileSystem, MAX_PATH))
        gfnMaxFileSizeOfFileSystem(fileSystem, size);
}

BOOL gfnIsMp3File(const char* path)
{
    // Without an extension PathFindExtensionA points to the closing NUL, so the comparison simply
    // fails.
    const char* ext = path ? PathFindExtensionA(path) : nullptr;
    return ext && lstrcmpiA(ext, ".MP3") == 0;
}

BOOL gfnIsRootPath(const char* path)
{
    return path && PathIsRootA(path);
}
