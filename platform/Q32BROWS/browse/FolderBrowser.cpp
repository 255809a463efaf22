// The folder browser of the maker's programs and libraries (Pyrelle,
// Replikon and Q32BROWS.dll).

#include "FolderBrowser.h"

#include <copyengine/CopyEngine.h>
#include <shlobj.h>
#include <string.h>

namespace {

// Shows the shell's folder dialog and puts the chosen path into the caller's buffer.
// gfnBrowseFolder keeps this state on its stack and passes its address through lParam to
// browseCallback, which works because the dialog call returns only after the dialog has closed.
struct BrowseState {
    LPCSTR initialFolder;
    PFN_COPYENGINE_CHECK_FOLDER check;
};

int CALLBACK browseCallback(HWND wnd, UINT msg, LPARAM lParam, LPARAM data)
{
    BrowseState* state = (BrowseState*)data;
    if (msg == BFFM_INITIALIZED) {
        if (state->initialFolder && *state->initialFolder)
            SendMessageA(wnd, BFFM_SETSELECTIONA, TRUE, (LPARAM)state->initialFolder);
        SetWindowLongA(wnd, GWL_EXSTYLE, GetWindowLongA(wnd, GWL_EXSTYLE) & ~WS_EX_CONTEXTHELP);
    } else if (msg == BFFM_SELCHANGED && state->check) {
        char path[MAX_PATH] = {};
        BOOL ok = SHGetPathFromIDListA((LPCITEMIDLIST)lParam, path);
        size_t len = strlen(path);
        if (len > 3 && path[len - 1] == '\\')
            path[len - 1] = 0;
        SendMessageA(wnd, BFFM_ENABLEOK, 0, ok && state->check(CString(path), 0, 0) != 0);
    }
    return 0;
}

// The disc copy library beside the program, by its full path; NULL when
// it is not there.
HMODULE loadCopyEngine()
{
    char path[MAX_PATH];
    DWORD len = GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = len && len < MAX_PATH ? strrchr(path, '\\') : nullptr;
    // sizeof counts the terminator, 16 in all, so the folder part may have up to 244 characters.
    if (!slash || (slash - path) + sizeof("\\CopyEngine.dll") > MAX_PATH)
        return nullptr;
    strcpy(slash, "\\CopyEngine.dll");
    // With a full path this flag makes the library's own dependencies be looked for in its folder
    // first.
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

BOOL gfnBrowseFolder(char* path, LPCSTR title, HWND owner, LPCSTR initialFolder, UINT flags, LPCSTR rootFolder)
{
    if (!path || !title || !initialFolder)
        return FALSE;
    BrowseState state = {initialFolder, nullptr};
    HMODULE copyEngine = (flags & 0x10) ? loadCopyEngine() : nullptr;
    // If the library or the ordinal is not found, check stays NULL and OK is not restricted.
    if (copyEngine)
        state.check = (PFN_COPYENGINE_CHECK_FOLDER)GetProcAddress(copyEngine, MAKEINTRESOURCEA(COPYENGINE_ORD_CHECK_FOLDER));

    LPITEMIDLIST root = nullptr;
    if (rootFolder && *rootFolder) {
        IShellFolder* desktop = nullptr;
        if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, rootFolder, -1, wide, MAX_PATH);
            desktop->ParseDisplayName(owner, nullptr, wide, nullptr, &root, nullptr);
            desktop->Release();
        }
    }
    BROWSEINFOA bi = {};
    bi.hwndOwner = owner;
    bi.pidlRoot = root;
    // The dialog writes a display name here first; the full path replaces it below, so the buffer
    // counts only when TRUE is returned.
    bi.pszDisplayName = path;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | ((flags & 0x1) ? 0 : BIF_NEWDIALOGSTYLE);
    bi.lpfn = browseCallback;
    bi.lParam = (LPARAM)&state;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    BOOL ok = chosen && SHGetPathFromIDListA(chosen, path);
    IMalloc* malloc = nullptr;
    // Both item lists come from the shell's allocator and are freed through it.
    if (SUCCEEDED(SHGetMalloc(&malloc))) {
        if (chosen)
            malloc->Free(chosen);
        if (root)
            malloc->Free(root);
        malloc->Release();
    }
    // Unloaded only now, because the callback calls into it while the dialog is open.
    if (copyEngine)
        FreeLibrary(copyEngine);
    return ok;
}
