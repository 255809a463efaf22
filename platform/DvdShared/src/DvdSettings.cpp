// The settings part of DvdShared.

#include "DvdSettings.h"

#include <string.h>

#include <vector>

#include <afx/CWnd.h>

#include "q32Comm.h"

namespace {

// Finds the settings' file paths and the running program's version strings, and puts up the
// libraries' message boxes. Two different modules are read: the version strings come from the
// executable that started the process, while captions come from the module that contains
// ThisModule, found by that function's own address. The two version calls share VersionValue and
// differ only in the name they ask for. Nothing is cached, so each call works its answer out
// afresh.
HMODULE ThisModule() {
    HMODULE self = nullptr;
    ::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCSTR>(&ThisModule), &self);
    return self;
}

// A value of the running program's version resource, from its first
// language and code page.
BOOL VersionValue(LPCSTR lpszName, CString& strValue) {
    // Emptied first, so that each failing return below leaves an empty string.
    strValue.Empty();
    char program[MAX_PATH] = "";
    if (!::GetModuleFileNameA(nullptr, program, MAX_PATH)) return FALSE;
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(program, &handle);
    if (size == 0) return FALSE;
    std::vector<BYTE> data(size);
    if (!::GetFileVersionInfoA(program, 0, size, data.data())) return FALSE;
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data.data(), "\\VarFileInfo\\Translation", (LPVOID*)&translation, &length) ||
        length < sizeof(Translation))
        return FALSE;
    char key[128];
    // Language 0x0409 with code page 0x04E4 gives \StringFileInfo\040904e4\ProductName.
    wsprintfA(key, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage, lpszName);
    LPSTR value = nullptr;
    if (!::VerQueryValueA(data.data(), key, (LPVOID*)&value, &length) || value == nullptr || length == 0 || !*value)
        return FALSE;
    // The value points into data, so it is copied before that buffer goes.
    strValue = value;
    return TRUE;
}

}  // namespace

CString GetDVDAPIniFile(int nWhich) {
    char folder[MAX_PATH] = "";
    if (nWhich == DVDAP_INI_PROGRAM) {
        if (!q32GetAppDataFolder(folder, MAX_PATH, 0, TRUE)) return CString();
        // The name is appended directly, so the folder has to arrive with its trailing backslash.
        return CString(folder) + "DVDKinetra.ini";
    }
    if (nWhich == DVDAP_INI_SHARED) {
        char name[MAX_PATH] = "";
        if (!q32GetAppDataFolder(folder, MAX_PATH, 1, TRUE) || !q32GetAppIni(name, MAX_PATH)) return CString();
        return CString(folder) + name;
    }
    return CString();
}

BOOL DVDGetAPPKeyName(CString& strName) { return VersionValue("ProductName", strName); }

BOOL DVDGetAPPVersion(CString& strVersion) { return VersionValue("ProductVersion", strVersion); }

int ShowMessage(CWnd* pParent, LPCTSTR lpszText, UINT nType, UINT nCaptionID) {
    char caption[256] = "";
    if (::LoadStringA(ThisModule(), nCaptionID, caption, sizeof caption) <= 0) wsprintfA(caption, "%u", nCaptionID);
    if (pParent != nullptr) return pParent->MessageBox(lpszText ? lpszText : "", caption, nType);
    CWnd none;
    return none.MessageBox(lpszText ? lpszText : "", caption, nType);
}

void _dvdAddSlash(LPSTR lpszPath) {
    // With MAX_PATH 260, a path of 258 characters still takes the slash and its terminator; one of
    // 259 is left alone.
    if (lpszPath != nullptr && strlen(lpszPath) + 1 < MAX_PATH) ufdAddSlash(lpszPath);
}

void _dvdAddSlash(CString& strPath) { ufdAddSlash(strPath); }
