// The runtime player's files for a disc, from the set beside this library.
#include <windows.h>

#include <type_traits>

#include <RuntimePlayer.h>

namespace {

// This library's folder, with its trailing backslash.
CString ownFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)&ownFolder, &self);
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return CString();
    CString folder(path);
    return folder.Left(folder.ReverseFind('\\') + 1);
}

// The files directly in `folder` (with its trailing backslash) into
// `here`, those of its sub-folders, at any depth, into `below`.
void collect(const CString& folder, CStringArray* here, CStringArray* below) {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(folder + "*.*", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        CString name = fd.cFileName;
        if (name == "." || name == "..") continue;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) collect(folder + name + "\\", below, below);
        else here->Add(folder + name);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
}

}  // namespace

extern "C" __declspec(dllexport) BOOL IncludeRunTimePlayer(CString, CString, int, int, int, CStringArray*,
                                                           CStringArray* folderFiles, CStringArray* rootFiles) {
    if (!folderFiles || !rootFiles) return FALSE;
    folderFiles->RemoveAll();
    rootFiles->RemoveAll();
    const CString set = ownFolder() + "Player\\";
    if (GetFileAttributesA(set + "RTPlayer.exe") == INVALID_FILE_ATTRIBUTES) return FALSE;
    collect(set, rootFiles, folderFiles);
    return TRUE;
}

// The call is the one callers declare.
static_assert(std::is_same<decltype(&IncludeRunTimePlayer), PFN_INCLUDE_RUNTIME_PLAYER>::value,
              "IncludeRunTimePlayer as RuntimePlayer.h declares it");
