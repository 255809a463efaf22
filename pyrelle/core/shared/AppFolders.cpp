/*
 * Finds the folders a program works from and loads libraries by full paths built on them. Results
 * go into MAX_PATH buffers supplied by the caller, so lengths are checked where text is joined.
 * gfnGetModuleFolder is the base: gfnLoadProgramLibrary and gfnSetupUserDataFolder both rely on
 * its trailing backslash.
 */
#include "AppFolders.h"
#include "q32Comm.h"

#include <shlobj.h>
#include <stdio.h>
#include <string.h>

namespace {

typedef HRESULT(WINAPI* PFN_SHGetFolderPathA)(HWND, int, HANDLE, DWORD, LPSTR);
typedef BOOL(WINAPI* PFN_SHGetSpecialFolderPathA)(HWND, LPSTR, int, BOOL);

BOOL isFolder(const char* path)
{
    DWORD attrs = GetFileAttributesA(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, so it would pass the directory test if it weren't
    // ruled out first.
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

BOOL gfnGetModuleFolder(HINSTANCE module, char* folder)
{
    DWORD len = GetModuleFileNameA(module, folder, MAX_PATH);
    if (len == 0 || len >= MAX_PATH) {
        folder[0] = 0;
        return FALSE;
    }
    char* slash = strrchr(folder, '\\');
    if (!slash) {
        folder[0] = 0;
        return FALSE;
    }
    slash[1] = 0;
    return TRUE;
}

HMODULE gfnLoadSystemLibrary(const char* name)
{
    char path[MAX_PATH];
    UINT len = GetSystemDirectoryA(path, MAX_PATH);
    // The 2 is for the backslash and the NUL. GetSystemDirectoryA returns the size it needs when
    // the buffer is too small, which fails this test too.
    if (len == 0 || len + strlen(name) + 2 > MAX_PATH)
        return nullptr;
    strcat(path, "\\");
    strcat(path, name);
    return LoadLibraryA(path);
}

HMODULE gfnLoadProgramLibrary(HINSTANCE program, const char* name)
{
    char path[MAX_PATH];
    if (!gfnGetModuleFolder(program, path) || strlen(path) + strlen(name) >= MAX_PATH)
        return nullptr;
    strcat(path, name);
    // The flag starts the search for the library's own dependencies in that library's folder; it
    // needs the full path built above.
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void gfnGetMyDocumentsFolder(char* out)
{
    out[0] = 0;
    if (HMODULE shell = gfnLoadSystemLibrary("shell32.dll")) {
        // Tells that a function was found, not that it succeeded; shfolder.dll is tried only when
        // shell32.dll offers neither.
        bool called = false;
        if (auto getFolder = (PFN_SHGetFolderPathA)GetProcAddress(shell, "SHGetFolderPathA")) {
            getFolder(nullptr, CSIDL_PERSONAL, nullptr, 0, out);
            called = true;
        } else if (auto getSpecial = (PFN_SHGetSpecialFolderPathA)GetProcAddress(shell, "SHGetSpecialFolderPathA")) {
            getSpecial(nullptr, out, CSIDL_PERSONAL, FALSE);
            called = true;
        }
        FreeLibrary(shell);
        if (called)
            return;
    }
    if (HMODULE shfolder = gfnLoadSystemLibrary("shfolder.dll")) {
        if (auto getFolder = (PFN_SHGetFolderPathA)GetProcAddress(shfolder, "SHGetFolderPathA"))
            getFolder(nullptr, CSIDL_PERSONAL, nullptr, 0, out);
        FreeLibrary(shfolder);
    }
}

BOOL gfnSetupUserDataFolder(HINSTANCE module, char* folder, BOOL* usesAppData)
{
    char exeFolder[MAX_PATH];
    BOOL haveExe = gfnGetModuleFolder(module, exeFolder);
    // Set first so that a FALSE return below leaves the program's folder in place.
    lstrcpyA(folder, exeFolder);
    const int os = q32GetOsVersion();
    const BOOL appData = os == 6 || os == 8;
    if (usesAppData)
        *usesAppData = appData;
    char shared[MAX_PATH], own[MAX_PATH];
    if (!haveExe || !q32GetAppDataFolder(shared, MAX_PATH, 1, TRUE) || !q32GetAppDataFolder(own, MAX_PATH, 0, TRUE))
        return FALSE;
    if (appData) {
        lstrcpyA(folder, own);
        return TRUE;
    }
    // The program's folder + the last name of the shared folder.
    char name[MAX_PATH];
    lstrcpyA(name, shared);
    size_t len = strlen(name);
    if (len && name[len - 1] == '\\')
        name[--len] = 0;
    const char* last = strrchr(name, '\\');
    char made[MAX_PATH];
    if (!last || snprintf(made, MAX_PATH, "%s%s\\", exeFolder, last + 1) >= MAX_PATH)
        return FALSE;
    if (!isFolder(made) && !CreateDirectoryA(made, nullptr))
        return FALSE;
    lstrcpyA(folder, made);
    return TRUE;
}
