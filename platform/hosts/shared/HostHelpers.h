#pragma once
// What the host programs' editors share: a length as the title lists show
// it, the chapter starts a user types, and the menu templates shipped
// beside the program.  Header only.

#include <stdlib.h>

#include <vector>

#include "afx/Afx.h"

namespace hosthelpers {

// "h:mm:ss", rounded to the second.
inline CString LengthText(double seconds) {
    const int s = (int)(seconds + 0.5);
    CString text;
    text.Format("%d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The numbers of a text ("0, 12.5, 30"), anything between them skipped.
inline std::vector<double> ParseSeconds(LPCTSTR lpszText) {
    std::vector<double> seconds;
    const char* p = lpszText ? lpszText : "";
    while (*p) {
        char* end = nullptr;
        const double value = strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        seconds.push_back(value);
        p = end;
    }
    return seconds;
}

// The main-menu templates of the "Templates" folder beside the program
// (each "<name> Chapters.qfo" serves its main template's chapter menus),
// as full paths, and their names without ".qfo".
inline void ShippedMainTemplates(std::vector<CString>* pPaths, std::vector<CString>* pNames) {
    char module[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    CString folder(module, n < MAX_PATH ? (int)n : 0);
    folder = folder.Left(folder.ReverseFind('\\') + 1) + "Templates\\";
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA(folder + "*.qfo", &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = ::FindNextFileA(find, &found)) {
        CString name(found.cFileName);
        if (name.Right(13).CompareNoCase(" Chapters.qfo") == 0) continue;
        pPaths->push_back(folder + name);
        pNames->push_back(name.Left(name.GetLength() - 4));
    }
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
}

}  // namespace hosthelpers
