/*
 * Reads a module's product data from the version block of its file, and keeps the shared working
 * folder in the application INI. The public getters go through readVersionValue, which loads the
 * block anew on each call, so nothing is cached between calls. copyOut then decides success: a
 * value that is missing, empty or too long for the buffer counts as a failure. The INI functions
 * get their path from sharedIniPath, which relies on q32Comm for the folder and file name.
 */
#include "q32Cfg.h"
#include "q32Comm.h"

#include <stdio.h>
#include <string.h>
#include <vector>

namespace {

// Copies the whole text or nothing: 63 characters fit a 64-byte field, 64 do not. On failure the
// target is left untouched, so callers that need an empty string must clear it beforehand.
BOOL copyOut(LPSTR out, int cch, const char* text)
{
    if (!out || cch <= 0 || !text || !*text || (int)strlen(text) >= cch)
        return FALSE;
    strcpy(out, text);
    return TRUE;
}

// The version block of the module's file; empty when it has none.
std::vector<char> versionBlock(HINSTANCE hInst)
{
    char path[MAX_PATH];
    DWORD len = GetModuleFileNameA(hInst, path, MAX_PATH);
    // A result equal to the buffer size means the path was cut off and would name the wrong file.
    if (len == 0 || len >= MAX_PATH)
        return {};
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &handle);
    if (size == 0)
        return {};
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path, 0, size, block.data()))
        return {};
    return block;
}

void readFixedFileVersion(HINSTANCE hInst, DWORD* ms, DWORD* ls)
{
    std::vector<char> block = versionBlock(hInst);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    // fixed points into block and is valid only while block exists.
    if (!block.empty() && VerQueryValueA(block.data(), "\\", (void**)&fixed, &len) && fixed && len >= sizeof(*fixed)) {
        *ms = fixed->dwFileVersionMS;
        *ls = fixed->dwFileVersionLS;
    }
}

BOOL readVersionValue(HINSTANCE hInst, LPCSTR name, char* out, int cch)
{
    if (!name)
        return FALSE;
    std::vector<char> block = versionBlock(hInst);
    if (block.empty())
        return FALSE;
    // String values are filed under language and code page, so the first translation listed picks
    // the table: 0x0409 with 0x04B0 gives the path part 040904b0. Without a translation entry that
    // same US English Unicode table is tried.
    struct LangCp { WORD lang, cp; }* tr = nullptr;
    UINT trLen = 0;
    char sub[128];
    if (VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", (void**)&tr, &trLen) && trLen >= sizeof(LangCp))
        snprintf(sub, sizeof(sub), "\\StringFileInfo\\%04x%04x\\%s", tr->lang, tr->cp, name);
    else
        snprintf(sub, sizeof(sub), "\\StringFileInfo\\040904b0\\%s", name);
    char* value = nullptr;
    UINT valueLen = 0;
    if (!VerQueryValueA(block.data(), sub, (void**)&value, &valueLen) || !value)
        return FALSE;
    // value points into block, so it has to be copied out before the function returns.
    return copyOut(out, cch, value);
}

// path must hold MAX_PATH characters. The folder already ends in a backslash, so the name is
// simply appended; a result that would be cut off gives FALSE.
BOOL sharedIniPath(char* path)
{
    char folder[MAX_PATH], name[MAX_PATH];
    // Passing TRUE creates the folder when missing, because a later write can create the INI file
    // but not its folder.
    if (!q32GetAppDataFolder(folder, MAX_PATH, 1, TRUE) || !q32GetAppIni(name, MAX_PATH))
        return FALSE;
    return snprintf(path, MAX_PATH, "%s%s", folder, name) < MAX_PATH;
}

}  // namespace

BOOL qlcGetAppInfo(HINSTANCE, void* pInfo, int cbInfo)
{
    if (!pInfo || cbInfo < QLC_APPINFO_SIZE)
        return FALSE;
    // Clears all cbInfo bytes, which may be more than the required minimum, so whatever is not set
    // below reads as zero.
    memset(pInfo, 0, cbInfo);
    LOGFONTA lf = {};
    // A negative height asks for the character height without internal leading, here 11 pixels.
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    strcpy(lf.lfFaceName, "Tahoma");
    memcpy((char*)pInfo + QLC_APPINFO_FONT_OFFSET, &lf, sizeof(lf));
    return TRUE;
}

BOOL qlcGetProductInfo(HINSTANCE hInst, QLC_PRODUCT_INFO* pInfo, int nReserved, int nForm)
{
    if (!pInfo)
        return FALSE;
    // Cleared before the other arguments are checked, so a call with an unknown form still leaves
    // a zeroed block.
    memset(pInfo, 0, sizeof(*pInfo));
    if (nReserved != 0 || nForm != 1)
        return FALSE;
    // The results of these reads are ignored: the fields are optional and stay empty when the
    // module lacks them. Only key name and version decide the return value.
    readVersionValue(hInst, "ProductName", pInfo->szProductName, sizeof(pInfo->szProductName));
    readVersionValue(hInst, "ModuleSubKey", pInfo->szModuleSubKey, sizeof(pInfo->szModuleSubKey));
    readVersionValue(hInst, "CompanyName", pInfo->szCompanyName, sizeof(pInfo->szCompanyName));
    readVersionValue(hInst, "FileVersion", pInfo->szFileVersion, sizeof(pInfo->szFileVersion));
    readFixedFileVersion(hInst, &pInfo->dwFileVersionMS, &pInfo->dwFileVersionLS);
    const BOOL key = readVersionValue(hInst, "ProductKeyName", pInfo->szProductKeyName, sizeof(pInfo->szProductKeyName));
    const BOOL version = readVersionValue(hInst, "ProductVersion", pInfo->szProductVersion, sizeof(pInfo->szProductVersion));
    return key && version;
}

BOOL qlcGetVERSIONINFO(HINSTANCE hInst, LPCSTR lpszName, LPSTR lpszValue, int, BOOL bTrim)
{
    char value[MAX_PATH];
    if (!lpszValue || !readVersionValue(hInst, lpszName, value, MAX_PATH))
        return FALSE;
    const char* begin = value;
    if (bTrim) {
        while (*begin == ' ')
            ++begin;
        char* end = value + strlen(value);
        // The test against begin stops a value made only of blanks from being trimmed past its
        // start; it ends up empty and copyOut turns it into FALSE.
        while (end > begin && end[-1] == ' ')
            *--end = 0;
    }
    return copyOut(lpszValue, MAX_PATH, begin);
}

BOOL qlcGetProductName(HINSTANCE hInst, LPSTR lpszName, int, int)
{
    char name[MAX_PATH];
    if (!lpszName || !readVersionValue(hInst, "ProductName", name, MAX_PATH))
        return FALSE;
    return copyOut(lpszName, MAX_PATH, name);
}

// The value is read at full length and then checked against the caller's buffer, so it is never
// shortened: "PictureDisc" needs cchName of at least 12.
BOOL qlcProductKeyName(HINSTANCE hInst, LPSTR lpszName, int cchName)
{
    char value[MAX_PATH];
    return readVersionValue(hInst, "ProductKeyName", value, MAX_PATH) && copyOut(lpszName, cchName, value);
}

BOOL qlcProductVersion(HINSTANCE hInst, LPSTR lpszVersion, int cchVersion)
{
    char value[MAX_PATH];
    return readVersionValue(hInst, "ProductVersion", value, MAX_PATH) && copyOut(lpszVersion, cchVersion, value);
}

BOOL qlcGetModuleSubKeyName(HINSTANCE hInst, int, LPSTR lpszName, int cchName)
{
    char value[MAX_PATH];
    return readVersionValue(hInst, "ModuleSubKey", value, MAX_PATH) && copyOut(lpszName, cchName, value);
}

BOOL qlcGetCommonWorkingFolder(LPSTR lpszFolder, int cchFolder)
{
    char ini[MAX_PATH], value[MAX_PATH];
    if (!lpszFolder || cchFolder <= 0 || !sharedIniPath(ini))
        return FALSE;
    GetPrivateProfileStringA("Common", "WorkingFolder", "", value, MAX_PATH, ini);
    *lpszFolder = 0;
    // A missing entry was read as an empty string, which copyOut reports as FALSE.
    return copyOut(lpszFolder, cchFolder, value);
}

BOOL qlcSetCommonWorkingFolder(LPCSTR lpszFolder)
{
    char ini[MAX_PATH];
    // A null folder is refused here because WritePrivateProfileStringA would take it as a request
    // to delete the entry.
    if (!lpszFolder || !sharedIniPath(ini))
        return FALSE;
    return WritePrivateProfileStringA("Common", "WorkingFolder", lpszFolder, ini);
}

BOOL InitAboutDlgInfoEx(HINSTANCE hInst, QLC_ABOUT_INFO** ppInfo, void** ppExtra)
{
    if (!ppInfo)
        return FALSE;
    QLC_ABOUT_INFO* info = new QLC_ABOUT_INFO();
    if (!qlcGetProductName(hInst, info->szProduct, 3, 0))
        strcpy(info->szProduct, "Talix");
    qlcProductVersion(hInst, info->szVersion, sizeof(info->szVersion));
    readVersionValue(hInst, "LegalCopyright", info->szCopyright, MAX_PATH);
    *ppInfo = info;
    if (ppExtra)
        *ppExtra = nullptr;
    return TRUE;
}

void DestoryAboutDlgInfoEx(QLC_ABOUT_INFO* pInfo)
{
    // Frees what InitAboutDlgInfoEx allocated; null is allowed.
    delete pInfo;
}
