#include "q32Comm.h"

#include <string>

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
