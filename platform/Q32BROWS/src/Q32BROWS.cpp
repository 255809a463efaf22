// Q32BROWS.dll: the folder browser by ordinal.

#include "Q32BROWS.h"

#include "FolderBrowser.h"

extern "C" HRESULT WINAPI q32BrowseForFolder(HWND owner, LPCSTR startFolder, LPSTR chosen) {
    if (chosen == nullptr) return E_INVALIDARG;
    char path[MAX_PATH] = "";
    // The classic style: the browser of the Windows versions the pages run on.
    if (!gfnBrowseFolder(path, Q32BROWS_TITLE, owner, startFolder ? startFolder : "", 1, nullptr)) return S_FALSE;
    lstrcpynA(chosen, path, MAX_PATH);
    return S_OK;
}

extern "C" int WINAPI q32BrowseFolder(void*, HWND owner, LPSTR folder) {
    if (folder == nullptr) return 0;
    char start[MAX_PATH];
    lstrcpynA(start, folder, MAX_PATH);
    return q32BrowseForFolder(owner, start, folder) == S_OK ? 1 : 0;
}
