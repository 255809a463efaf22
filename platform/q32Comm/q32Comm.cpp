/*
 * Supplies the helpers shared by the other libraries: system version, data folder and INI name,
 * free space, path slashes and a last-error record. The record is the only state that changes; its
 * setters and getters take the same lock, while the remaining functions work on their arguments
 * and the system alone.
 */
#include "q32Comm.h"

#include <shlobj.h>
#include <string.h>
#include <stdio.h>

#include <mutex>

namespace {

const char kMakerFolder[] = "Talix Systems";
const char kAppIni[] = "TalixApp.ini";

// The last error: one per copy of the library, so one per process for
// q32Comm.dll; any thread stores and reads it whole under the lock.
struct LastError {
    char text[1024];
    int code;
    int reserved;
    int detail;
    int major;
    int minor;
};
// Static storage starts zeroed, so reading before any store gives code 0 and an empty text.
LastError g_lastError;
std::mutex g_lastErrorLock;

// Copies all or nothing and, on failure, leaves the target as it was. An empty text is accepted,
// but text must not be null.
BOOL copyOut(LPSTR out, int cch, const char* text)
{
    if (!out || cch <= 0 || (int)strlen(text) >= cch)
        return FALSE;
    strcpy(out, text);
    return TRUE;
}

}  // namespace

int q32GetOsVersion()
{
    OSVERSIONINFOA vi = {};
    vi.dwOSVersionInfoSize = sizeof(vi);
    if (!GetVersionExA(&vi))
        return 0;
    // The minor version tells this family apart: 4.0 gives 1, 4.10 gives 2 and 4.90 gives 3.
    if (vi.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS)
        return vi.dwMinorVersion >= 90 ? 3 : (vi.dwMinorVersion >= 10 ? 2 : 1);
    if (vi.dwMajorVersion <= 4)
        return 4;
    // Any 5.x gives 6, so XP (5.1) does too; every higher major version gives 8.
    return vi.dwMajorVersion == 5 ? 6 : 8;
}

BOOL q32GetAppDataFolder(LPSTR lpszFolder, int cchFolder, int nKind, BOOL bCreate)
{
    if (!lpszFolder || cchFolder <= 0)
        return FALSE;
    char base[MAX_PATH] = {};
    // Any kind other than 1 means the user's own folder.
    int csidl = nKind == 1 ? CSIDL_COMMON_APPDATA : CSIDL_APPDATA;
    if (FAILED(SHGetFolderPathA(nullptr, csidl | (bCreate ? CSIDL_FLAG_CREATE : 0), nullptr, 0, base)))
        return FALSE;
    char folder[MAX_PATH];
    if (snprintf(folder, sizeof(folder), "%s\\%s\\", base, kMakerFolder) >= (int)sizeof(folder))
        return FALSE;
    // The existence test comes first because CreateDirectoryA fails for a folder that is already
    // there.
    if (bCreate && GetFileAttributesA(folder) == INVALID_FILE_ATTRIBUTES && !CreateDirectoryA(folder, nullptr))
        return FALSE;
    return copyOut(lpszFolder, cchFolder, folder);
}

BOOL q32GetAppDataFolder(int, int, int, LPSTR lpszFolder, int cchFolder, int nKind, BOOL bCreate)
{
    return q32GetAppDataFolder(lpszFolder, cchFolder, nKind, bCreate);
}

BOOL q32GetAppIni(LPSTR lpszName, int cchName)
{
    return copyOut(lpszName, cchName, kAppIni);
}

double ufdGetDiskFreeSpace(LPCSTR lpszPath)
{
    ULARGE_INTEGER avail;
    if (!lpszPath || !GetDiskFreeSpaceExA(lpszPath, &avail, nullptr, nullptr))
        return -1.0;
    return (double)avail.QuadPart;
}

void c32SetDLLErrInfo(LPCSTR lpszText, int nCode, int nReserved, int nDetail, int nMajor, int nMinor)
{
    std::lock_guard<std::mutex> lock(g_lastErrorLock);
    // Cuts the text to 1023 characters and always ends it with a NUL; a null text is stored as an
    // empty one.
    lstrcpynA(g_lastError.text, lpszText ? lpszText : "", sizeof(g_lastError.text));
    g_lastError.code = nCode;
    g_lastError.reserved = nReserved;
    g_lastError.detail = nDetail;
    g_lastError.major = nMajor;
    g_lastError.minor = nMinor;
}

void c32SetDLLErrInfo(int nCode, int nReserved, int nDetail, int nMajor, int nMinor)
{
    // Must not take the lock itself: the call does so, and std::mutex cannot be locked twice by
    // one thread.
    c32SetDLLErrInfo(nullptr, nCode, nReserved, nDetail, nMajor, nMinor);
}

int c32GetDLLErrorInfo(LPSTR lpszText, int cchText)
{
    std::lock_guard<std::mutex> lock(g_lastErrorLock);
    if (lpszText && cchText > 0)
        lstrcpynA(lpszText, g_lastError.text, cchText);
    return g_lastError.code;
}

void c32GetDLLErrDetails(int* pnDetail, int* pnMajor, int* pnMinor)
{
    std::lock_guard<std::mutex> lock(g_lastErrorLock);
    if (pnDetail)
        *pnDetail = g_lastError.detail;
    if (pnMajor)
        *pnMajor = g_lastError.major;
    if (pnMinor)
        *pnMinor = g_lastError.minor;
}

int c32GetDLLErrReserved()
{
    std::lock_guard<std::mutex> lock(g_lastErrorLock);
    return g_lastError.reserved;
}

BOOL ufdIsDir(LPCSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return FALSE;
    DWORD attrs = GetFileAttributesA(lpszPath);
    return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY);
}

namespace {
// The last character of a non-empty path, double-byte aware.
LPSTR lastChar(LPSTR path)
{
    // CharPrevA steps back over a whole character, so for a double-byte one the result is its lead
    // byte, two before the end.
    return CharPrevA(path, path + strlen(path));
}
}  // namespace

void ufdAddSlash(LPSTR lpszPath)
{
    if (!lpszPath)
        return;
    size_t len = strlen(lpszPath);
    // The longest path extended has 258 characters: with the backslash and the NUL it fills
    // MAX_PATH exactly. Empty or longer paths stay unchanged.
    if (len == 0 || len + 1 >= MAX_PATH)
        return;
    LPSTR last = lastChar(lpszPath);
    // The last character must be one byte long to count as a backslash. In Shift-JIS the pair 0x83
    // 0x5C ends in the same byte value, but last + 1 is then not the end, so a backslash is still
    // added.
    if (last + 1 == lpszPath + len && *last == '\\')
        return;
    lpszPath[len] = '\\';
    lpszPath[len + 1] = 0;
}

void ufdDelSlash(LPSTR lpszPath)
{
    if (!lpszPath || !*lpszPath)
        return;
    LPSTR last = lastChar(lpszPath);
    // Removes one backslash at most, and a drive root is no exception: "C:\" becomes "C:".
    if (last + 1 == lpszPath + strlen(lpszPath) && *last == '\\')
        *last = 0;
}
