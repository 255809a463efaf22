// Files, folders, the application INI, registry values and the user's
// folders of AuthorComm.

#include "AuthorComm.h"

#include <shlobj.h>

#include "afx/Afx.h"
#include "q32Comm.h"

// Relative to the root key the caller passes; the closing backslash lets the key name be appended
// directly.
#define AUTHORCOMM_COMPANY_KEY "SOFTWARE\\Talix Systems\\"

BOOL IsFileExist(LPCSTR path) {
    if (path == nullptr || *path == '\0') return FALSE;
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

BOOL IsFolderExist(LPCSTR path) {
    if (path == nullptr || *path == '\0') return FALSE;
    return ufdIsDir(path);
}

// An empty path stays empty, since a lone backslash would name the root of the current drive.
void _dvdAddSlash(LPSTR path) {
    if (path != nullptr && *path != '\0') ufdAddSlash(path);
}

void _dvdAddSlash(CString& path) { ufdAddSlash(path); }

BOOL gfnGetFileSizeTime(LPCSTR path, ULONGLONG* size, FILETIME* time) {
    // Cleared before anything can fail, so every FALSE return leaves zeros behind.
    if (size) *size = 0;
    if (time) *time = FILETIME{};
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path == nullptr || !::GetFileAttributesExA(path, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return FALSE;
    // The high half is widened before the shift, as a 32-bit value cannot be shifted by 32: high 1
    // and low 0 give 4294967296.
    if (size) *size = ((ULONGLONG)data.nFileSizeHigh << 32) | data.nFileSizeLow;
    if (time) *time = data.ftLastWriteTime;
    return TRUE;
}

// Kind 0 is passed on as 0 and every other value as 1. An empty result means that the folder or
// the name could not be had, and the two functions below test for it. The parts are joined without
// a separator, so the folder has to come with its backslash.
CString GetDVDAPIniFile(int kind) {
    char folder[MAX_PATH] = "", name[MAX_PATH] = "";
    if (!q32GetAppDataFolder(folder, MAX_PATH, kind == 0 ? 0 : 1, TRUE) || !q32GetAppIni(name, MAX_PATH)) return CString();
    return CString(folder) + name;
}

int GetDVDAPIniValue(LPCSTR section, LPCSTR key, int defaultValue, int) {
    const CString ini = GetDVDAPIniFile(1);
    if (ini.IsEmpty() || section == nullptr || key == nullptr) return defaultValue;
    // The call returns an unsigned number; the cast brings a negative default back, so -1 does not
    // arrive as 4294967295.
    return (int)::GetPrivateProfileIntA(section, key, defaultValue, ini);
}

BOOL SetDVDAPIniValue(LPCSTR section, LPCSTR key, int value, int) {
    const CString ini = GetDVDAPIniFile(1);
    if (ini.IsEmpty() || section == nullptr || key == nullptr) return FALSE;
    // Room for the longest int, "-2147483648", which is 11 characters and a terminator.
    char text[16];
    wsprintfA(text, "%d", value);
    return ::WritePrivateProfileStringA(section, key, text, ini);
}

namespace {

// A text of the host program's version information (first translation).
BOOL hostVersionText(LPCSTR name, CString& out) {
    out.Empty();
    char path[MAX_PATH];
    // A null module means the running program and not this library, so the answer depends on who
    // loaded it.
    if (::GetModuleFileNameA(nullptr, path, MAX_PATH) == 0) return FALSE;
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return FALSE;
    CString buffer;
    // The string serves as a byte buffer that frees itself; translation and value point into it
    // and are valid only until it is released.
    LPSTR data = buffer.GetBuffer((int)size + 1);
    BOOL ok = ::GetFileVersionInfoA(path, 0, size, data);
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    UINT length = 0;
    // The length is in bytes, and 4 make one language and code page pair, the only one read.
    if (ok) ok = ::VerQueryValueA(data, "\\VarFileInfo\\Translation", (LPVOID*)&translation, &length) && length >= 4;
    if (ok) {
        char query[128];
        // Language 0x0409 with code page 0x04B0 asks for \StringFileInfo\040904b0\ProductName.
        wsprintfA(query, "\\StringFileInfo\\%04x%04x\\%s", translation->language, translation->codePage, name);
        LPSTR value = nullptr;
        ok = ::VerQueryValueA(data, query, (LPVOID*)&value, &length) && value != nullptr && *value != '\0';
        if (ok) out = value;
    }
    // The length is given because the block is binary and holds zeros of its own; out has been
    // filled by now.
    buffer.ReleaseBuffer(0);
    return ok;
}

// Fails unless both name and version are known, so no value is ever read or written at a level
// above the application's own key.
BOOL applicationKey(LPCSTR subKey, CString& key) {
    CString name, version;
    if (!DVDGetAPPKeyName(name) || !DVDGetAPPVersion(version)) return FALSE;
    key = AUTHORCOMM_COMPANY_KEY + name + "\\" + version;
    if (subKey != nullptr && *subKey != '\0') key += CString("\\") + subKey;
    return TRUE;
}

}  // namespace

BOOL DVDGetAPPKeyName(CString& name) { return hostVersionText("ProductName", name); }

BOOL DVDGetAPPVersion(CString& version) {
    // Major and minor only ("2.0" of "2.0.1.15").
    if (!hostVersionText("ProductVersion", version)) return FALSE;
    int dots = 0, i = 0;
    for (; i < version.GetLength(); ++i)
        if (version[i] == '.' && ++dots == 2) break;
    version = version.Left(i);
    return TRUE;
}

BOOL GetDVDRegValueEx(HKEY root, LPCSTR subKey, LPCSTR name, CString& value) {
    value.Empty();
    CString key;
    if (!applicationKey(subKey, key)) return FALSE;
    HKEY h = nullptr;
    if (::RegOpenKeyExA(root, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return FALSE;
    char data[1024] = "";
    // One byte is held back from the zero-filled array, so a value stored without a terminator
    // still ends. Values of more than 1023 bytes fail the query and give FALSE.
    DWORD size = sizeof(data) - 1, type = 0;
    // REG_EXPAND_SZ is accepted too, but its variables are returned unexpanded.
    const BOOL ok = ::RegQueryValueExA(h, name, nullptr, &type, (BYTE*)data, &size) == ERROR_SUCCESS &&
                    (type == REG_SZ || type == REG_EXPAND_SZ);
    ::RegCloseKey(h);
    if (ok) value = data;
    return ok;
}

BOOL SetDVDRegValueEx(HKEY root, LPCSTR subKey, LPCSTR name, LPCSTR value) {
    CString key;
    if (value == nullptr || !applicationKey(subKey, key)) return FALSE;
    HKEY h = nullptr;
    if (::RegCreateKeyExA(root, key, 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS) return FALSE;
    // The size counts the terminator. An empty text is stored as an empty value; only null is
    // refused.
    const BOOL ok = ::RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)value, lstrlenA(value) + 1) == ERROR_SUCCESS;
    ::RegCloseKey(h);
    return ok;
}

BOOL GetMyDocumentFolder(CString& folder) {
    char path[MAX_PATH] = "";
    folder.Empty();
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, path)) || path[0] == '\0')
        return FALSE;
    folder = path;
    ufdAddSlash(folder);
    return TRUE;
}

BOOL GetDocumentSettingFolder(CString& folder) {
    if (!GetMyDocumentFolder(folder)) return FALSE;
    CString name;
    // From here on each failure still returns TRUE with the documents folder in place, and folder
    // changes only after ufdCreateDir has succeeded.
    if (!DVDGetAPPKeyName(name)) return TRUE;
    const CString own = folder + name + "\\";
    if (!ufdCreateDir(own)) return TRUE;
    folder = own;
    return TRUE;
}
