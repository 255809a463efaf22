#pragma once
// The block the shell hands over when files are dropped or pasted
// (CF_HDROP): the paths in the ANSI code page, each ended by a NUL, and one
// more NUL.  The caller frees it with GlobalFree.

#include <windows.h>
#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace testkit {

inline HGLOBAL dropFiles(const std::vector<std::string>& paths) {
    size_t bytes = sizeof(DROPFILES) + 1;
    for (const auto& p : paths) bytes += p.size() + 1;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* drop = (DROPFILES*)::GlobalLock(h);
    drop->pFiles = sizeof(DROPFILES);
    char* at = (char*)(drop + 1);
    for (const auto& p : paths) {
        memcpy(at, p.c_str(), p.size() + 1);
        at += p.size() + 1;
    }
    ::GlobalUnlock(h);
    return h;
}

}  // namespace testkit
