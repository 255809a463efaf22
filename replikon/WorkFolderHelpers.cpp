/*
 * Folder and path helpers that work on plain character buffers and the Win32 file calls. Paths are
 * checked by gfnIsRootOrEmptyPath before something is deleted or cut off, and the working folder
 * comes from the global preferences. The functions keep no state between calls, and the ones that
 * fill a buffer rely on the caller for its size.
 */
#include "WorkFolderHelpers.h"
#include "afx/Afx.h"
#include "FileHelpers.h"
#include "PreferenceConfig.h"
#include "q32Comm.h"

#include <stdio.h>
#include <string.h>
#include <string>

namespace {

void deleteTree(const std::string& folder)
{
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(fd.cFileName, ".") || !strcmp(fd.cFileName, ".."))
                continue;
            std::string path = folder + "\\" + fd.cFileName;
            // Tested before the directory bit, since a junction carries both attributes and would
            // otherwise be entered and its target emptied.
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // A link to somewhere else: remove the link only.
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(path.c_str());
                else
                    DeleteFileA(path.c_str());
            } else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                deleteTree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(find, &fd));
        // An open search handle would keep the folder from being removed below.
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

}  // namespace

void DeleteFolderTree(LPCSTR folder)
{
    if (!folder)
        return;
    std::string path = folder;
    // The root test comes before the trimming, which would turn "C:\" into "C:".
    if (gfnIsRootOrEmptyPath(path.c_str()))
        return;
    while (path.back() == '\\')
        path.pop_back();
    deleteTree(path);
}

void GetTempWorkFolder(int size, LPSTR buffer)
{
    if (size <= 0)
        return;
    // One more than MAX_PATH: a path of MAX_PATH - 1 characters still has room for the added
    // backslash and the terminator.
    char folder[MAX_PATH + 1] = {};
    const char* work = thePreferenceConfig.m_szWorkFolder;
    if (work[0] && gfnIsFolderWritable(work))
        lstrcpynA(folder, work, MAX_PATH);
    else
        GetTempPathA(MAX_PATH, folder);
    if (!gfnHasTrailingBackslash(folder))
        strcat(folder, "\\");
    // The backslash survives a cut: the folder name is shortened instead.
    size_t len = strlen(folder);
    // "C:\Work\" has 8 characters and needs a size of 9. With 8, six characters are kept and the
    // result is "C:\Wor\"; with 1 it is an empty string.
    if ((int)len >= size) {
        if (size >= 2) {
            memcpy(buffer, folder, size - 2);
            buffer[size - 2] = '\\';
            buffer[size - 1] = 0;
        } else {
            buffer[0] = 0;
        }
        return;
    }
    memcpy(buffer, folder, len + 1);
}

BOOL CheckFreeSpace(LPCSTR folder, double need)
{
    char path[MAX_PATH];
    lstrcpynA(path, folder ? folder : "", MAX_PATH);
    return gfnIsFolderWritable(path) && ufdGetDiskFreeSpace(path) >= need;
}

void FormatSizeMB(const ULONGLONG* bytes, LPSTR buffer)
{
    // The cast cuts the fraction after 1 is added: 1048576 bytes give 2, and 1572864 bytes (1.5 +
    // 1) also give 2.
    const int megabytes = (int)((double)*bytes / 1048576.0 + 1.0);
    char unit[64] = {};
    AfxLoadString(20038, unit, sizeof(unit));
    snprintf(buffer, 32, "%d %s", megabytes, unit);
}

void StripVideoTsFolder(LPSTR path)
{
    ufdDelSlash(path);
    const size_t len = strlen(path);
    const char kTail[] = "\\VIDEO_TS";
    const size_t tail = sizeof(kTail) - 1;
    // The tail has 9 characters, so "C:\DVD\VIDEO_TS" (15) is cut to "C:\DVD". The backslash
    // belongs to the tail, which keeps a name like "MYVIDEO_TS" whole.
    if (len <= 10 || len < tail || lstrcmpiA(path + len - tail, kTail) != 0)
        return;
    std::string rest(path, len - tail);
    if (gfnIsRootOrEmptyPath(rest.c_str()))
        return;
    path[len - tail] = 0;
}

BOOL IsSameFolder(LPCSTR a, LPCSTR b)
{
    if (!ufdIsDir(a) || !ufdIsDir(b))
        return FALSE;
    std::string folderA = a, folderB = b;
    if (folderA.back() != '\\')
        folderA += '\\';
    if (folderB.back() != '\\')
        folderB += '\\';
    char name[32];
    DWORD tick = GetTickCount();
    std::string probeB;
    // Counts up from the tick until B has no entry of that name.
    for (;;) {
        snprintf(name, sizeof(name), "%lx.xxx", (unsigned long)tick++);
        probeB = folderB + name;
        if (GetFileAttributesA(probeB.c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
    }
    // CREATE_NEW: a file that appeared under the name meanwhile is not ours.
    HANDLE file = CreateFileA(probeB.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // If B does not take the probe, the answer is FALSE.
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    CloseHandle(file);
    BOOL same = FALSE;
    WIN32_FILE_ATTRIBUTE_DATA inA, inB;
    // The name alone is no proof, as A may hold a file of its own called that; creation time and
    // size must agree too.
    if (GetFileAttributesExA((folderA + name).c_str(), GetFileExInfoStandard, &inA) &&
        GetFileAttributesExA(probeB.c_str(), GetFileExInfoStandard, &inB))
        same = CompareFileTime(&inA.ftCreationTime, &inB.ftCreationTime) == 0 &&
               inA.nFileSizeLow == inB.nFileSizeLow;
    DeleteFileA(probeB.c_str());
    return same;
}
