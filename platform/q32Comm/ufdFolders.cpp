#include "q32Comm.h"

#include <string>

void ufdAddSlash(LPSTR lpszPath)
{
    if (!lpszPath)
        return;
    // The last character, stepping over double-byte characters.
    LPSTR last = nullptr;
    for (LPSTR p = lpszPath; *p; p = CharNextA(p))
        last = p;
    if (!last || *last != '\\')
        lstrcatA(lpszPath, "\\");
}

BOOL ufdIsDir(LPCSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    const DWORD attributes = GetFileAttributesA(lpszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL ufdCreateDir(LPCSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    std::string path = lpszPath;
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    if (ufdIsDir(path.c_str()))
        return TRUE;
    const size_t cut = path.find_last_of("\\/");
    if (cut != std::string::npos && cut > 0)
        ufdCreateDir(path.substr(0, cut + (path[cut - 1] == ':' ? 1 : 0)).c_str());
    CreateDirectoryA(path.c_str(), nullptr);
    return ufdIsDir(path.c_str());
}
