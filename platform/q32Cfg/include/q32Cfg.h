#pragma once
// The maker's configuration library.  Names and values come from the
// version block of the module whose instance handle is passed.

#include <windows.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Size of the application information block; a LOGFONT of the product's UI
// font sits at byte 288.
#define QLC_APPINFO_SIZE 800
#define QLC_APPINFO_FONT_OFFSET 288
BOOL qlcGetAppInfo(HINSTANCE hInst, void* pInfo, int cbInfo);

// The product information block (440 bytes) that q32Cfg.dll's operation at
// ordinal 15 fills from the version block of the module passed: NUL-ended
// text fields of 64 bytes, the key name second and the version third.
struct QLC_PRODUCT_INFO {
    char szProductName[64];     // "ProductName"
    char szProductKeyName[64];  // "ProductKeyName"
    char szProductVersion[64];  // "ProductVersion"
    char szModuleSubKey[64];    // "ModuleSubKey"
    char szCompanyName[64];     // "CompanyName"
    char szFileVersion[64];     // "FileVersion"
    DWORD dwFileVersionMS;      // the fixed part's file version
    DWORD dwFileVersionLS;
    BYTE reserved[48];
};
static_assert(sizeof(QLC_PRODUCT_INFO) == 440, "the product information block is 440 bytes");
static_assert(offsetof(QLC_PRODUCT_INFO, szProductKeyName) == 64, "key name is the second 64-byte field");
static_assert(offsetof(QLC_PRODUCT_INFO, szProductVersion) == 128, "version is the third 64-byte field");

// Ordinal 15 of q32Cfg.dll: fills the block (all of it; a text too long for
// its field is left empty) from hInst's version block.  nReserved must be 0
// and nForm 1 (the version block's own values).  TRUE when the module has
// a key name and a version; FALSE (block zeroed) otherwise or on bad
// arguments.
BOOL qlcGetProductInfo(HINSTANCE hInst, QLC_PRODUCT_INFO* pInfo, int nReserved, int nForm);

// A string value of the module's version block ("ProductName", "PPURL",
// ...) into a buffer of MAX_PATH characters.  nTable picks the string
// table (1 the first one); with bTrim set, blanks around the value are
// removed.  FALSE when the module or value is missing or empty.
BOOL qlcGetVERSIONINFO(HINSTANCE hInst, LPCSTR lpszName, LPSTR lpszValue, int nTable, BOOL bTrim);

// The product's name: form 3 the window-title form, form 2 the name that
// replaces the product text inside menu items (both "ProductName").
// Buffer of MAX_PATH characters.
BOOL qlcGetProductName(HINSTANCE hInst, LPSTR lpszName, int nForm, int nReserved);
// Registry names of the product: key name, version, and the module's own
// sub-key (form 2: the module's name).
BOOL qlcProductKeyName(HINSTANCE hInst, LPSTR lpszName, int cchName);
BOOL qlcProductVersion(HINSTANCE hInst, LPSTR lpszVersion, int cchVersion);
BOOL qlcGetModuleSubKeyName(HINSTANCE hInst, int nForm, LPSTR lpszName, int cchName);

// The working folder the maker's programs share, kept in the shared
// application INI.  Get returns FALSE when none is stored.
BOOL qlcGetCommonWorkingFolder(LPSTR lpszFolder, int cchFolder);
BOOL qlcSetCommonWorkingFolder(LPCSTR lpszFolder);

// The splash logo: a borderless window centred in the rectangle, showing
// the product's name, until the caller destroys it.
HWND qlcDispLogo(HINSTANCE hInst, const RECT* pScreen);

// About-box data for AboutPanel: made and freed here.
struct QLC_ABOUT_INFO {
    char szProduct[MAX_PATH];
    char szVersion[64];
    char szCopyright[MAX_PATH];
};
BOOL InitAboutDlgInfoEx(HINSTANCE hInst, QLC_ABOUT_INFO** ppInfo, void** ppExtra);
void DestoryAboutDlgInfoEx(QLC_ABOUT_INFO* pInfo);

// Starts the companion program of a menu command (60000 to 60050): the
// program named under the command's number in section "Pals" of the shared
// application INI.  FALSE when none is set or it cannot be started.
BOOL qlcPalsExec(HINSTANCE hInst, UINT nCommand);

#ifdef __cplusplus
}
#endif
