#include "BrowseDialogs.h"

#include <copyengine/CopyEngine.h>
#include <commdlg.h>
#include <shlobj.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

PFN_GET_INITIAL_FOLDER g_getInitialFolder = nullptr;
PFN_CLEAR_INITIAL_FOLDER g_clearInitialFolder = nullptr;

// "a|b|c|" filters become "a\0b\0c\0\0".
std::vector<char> makeFilter(LPCSTR filter)
{
    std::vector<char> out;
    for (const char* p = filter ? filter : ""; *p; ++p)
        out.push_back(*p == '|' ? '\0' : *p);
    out.push_back(0);
    out.push_back(0);
    return out;
}

BOOL runFileDialog(char* buffer, DWORD size, LPCSTR title, LPCSTR filter, LPCSTR defaultExt, HWND owner, BOOL open,
                   DWORD extraFlags)
{
    std::vector<char> filterText = makeFilter(filter);
    char initial[MAX_PATH] = {};
    BOOL useInitial = g_getInitialFolder && g_getInitialFolder(initial) && initial[0];
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = 76;  // the size every system since the 9x family takes
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = filter ? filterText.data() : nullptr;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    ofn.lpstrTitle = title;
    ofn.lpstrDefExt = defaultExt;
    ofn.lpstrInitialDir = useInitial ? initial : nullptr;
    ofn.Flags = (open ? OFN_FILEMUSTEXIST | OFN_HIDEREADONLY : OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT) | extraFlags;
    BOOL ok = open ? GetOpenFileNameA(&ofn) : GetSaveFileNameA(&ofn);
    if (ok && g_clearInitialFolder)
        g_clearInitialFolder();
    return ok;
}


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
    if (!slash || (slash - path) + sizeof("\\CopyEngine.dll") > MAX_PATH)
        return nullptr;
    strcpy(slash, "\\CopyEngine.dll");
    return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace

void gfnSetInitialFolderSource(PFN_GET_INITIAL_FOLDER pfnGet, PFN_CLEAR_INITIAL_FOLDER pfnClear)
{
    g_getInitialFolder = pfnGet;
    g_clearInitialFolder = pfnClear;
}

BOOL gfnBrowseFile(CString* path, LPCSTR title, LPCSTR filter, LPCSTR defaultExt, HWND owner, BOOL open)
{
    if (!path)
        return FALSE;
    char buffer[MAX_PATH];
    lstrcpynA(buffer, *path, MAX_PATH);
    if (!runFileDialog(buffer, MAX_PATH, title, filter, defaultExt, owner, open, 0))
        return FALSE;
    *path = buffer;
    return TRUE;
}

void gfnSplitMultiSelect(const char* buffer, CStringList* paths)
{
    paths->RemoveAll();
    if (!buffer || !*buffer)
        return;
    std::vector<std::string> parts;
    for (const char* p = buffer; *p; p += strlen(p) + 1)
        parts.push_back(p);
    std::vector<std::string> full;
    if (parts.size() == 1) {
        full.push_back(parts[0]);
    } else {
        std::string folder = parts[0];
        if (folder.empty() || folder.back() != '\\')
            folder += '\\';
        for (size_t i = 1; i < parts.size(); ++i)
            full.push_back(folder + parts[i]);
    }
    for (std::string& path : full) {
        if (path.size() > 4 && path[1] == ':' && path[2] == '\\' && path[3] == '\\')
            path.erase(3, 1);
        paths->AddTail(path.c_str());
    }
}

BOOL gfnBrowseFiles(CStringList* paths, LPCSTR title, LPCSTR filter, LPCSTR defaultExt, HWND owner, BOOL open)
{
    if (!paths)
        return FALSE;
    std::vector<char> buffer(4096, 0);
    if (!runFileDialog(buffer.data(), 4095, title, filter, defaultExt, owner, open,
                       OFN_ALLOWMULTISELECT | OFN_EXPLORER))
        return FALSE;
    gfnSplitMultiSelect(buffer.data(), paths);
    return !paths->IsEmpty();
}

BOOL gfnBrowseFolder(char* path, LPCSTR title, HWND owner, LPCSTR initialFolder, UINT flags, LPCSTR rootFolder)
{
    if (!path || !title || !initialFolder)
        return FALSE;
    BrowseState state = {initialFolder, nullptr};
    HMODULE copyEngine = (flags & 0x10) ? loadCopyEngine() : nullptr;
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
    bi.pszDisplayName = path;
    bi.lpszTitle = title;
    bi.ulFlags = BIF_RETURNONLYFSDIRS | ((flags & 0x1) ? 0 : BIF_NEWDIALOGSTYLE);
    bi.lpfn = browseCallback;
    bi.lParam = (LPARAM)&state;
    LPITEMIDLIST chosen = SHBrowseForFolderA(&bi);
    BOOL ok = chosen && SHGetPathFromIDListA(chosen, path);
    IMalloc* malloc = nullptr;
    if (SUCCEEDED(SHGetMalloc(&malloc))) {
        if (chosen)
            malloc->Free(chosen);
        if (root)
            malloc->Free(root);
        malloc->Release();
    }
    if (copyEngine)
        FreeLibrary(copyEngine);
    return ok;
}
