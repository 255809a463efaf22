/*
 * Wraps the common file dialogs for one file or several. Both go through runFileDialog, which
 * turns the filter into its NUL-separated form, asks the program's registered source for a
 * starting folder and calls its clear function when a dialog ends with OK. The two source pointers
 * are shared by the whole process; while they are null the dialog gets no starting folder.
 */
#include "BrowseDialogs.h"

#include <commdlg.h>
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
    // Two NULs are added whatever the last character was, so "a|b" without a closing bar still
    // ends the list properly.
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
    // A cancelled dialog doesn't clear the source, so its folder can still apply to the next one.
    if (ok && g_clearInitialFolder)
        g_clearInitialFolder();
    return ok;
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
    // An empty string ends the walk, so the buffer needs a closing double NUL. C:\Music, a.mp3 and
    // b.mp3 make three parts and two paths, while a single part is a full path already.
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
    // One byte less than the buffer is offered, so its last zero stays. OFN_EXPLORER makes the
    // answer NUL-separated, as gfnSplitMultiSelect expects; a selection too long for the buffer
    // makes the dialog fail.
    if (!runFileDialog(buffer.data(), 4095, title, filter, defaultExt, owner, open,
                       OFN_ALLOWMULTISELECT | OFN_EXPLORER))
        return FALSE;
    gfnSplitMultiSelect(buffer.data(), paths);
    return !paths->IsEmpty();
}
