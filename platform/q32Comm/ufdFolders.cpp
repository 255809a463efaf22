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
    if (cut != std::string::npos && cut > 0) {
        std::string parent = path.substr(0, cut);
        if (parent.back() == ':')
            parent += '\\';
        // A root that is missing ("Q:\" of a drive that does not exist) is
        // its own parent: nothing above it can be made.
        if (parent.size() >= path.size() || !ufdCreateDir(parent.c_str()))
            return FALSE;
    }
    CreateDirectoryA(path.c_str(), nullptr);
    return ufdIsDir(path.c_str());
}
