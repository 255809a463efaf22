#pragma once
// The maker's configuration library.  Names and values come from the
// version block of the module whose instance handle is passed.

#include <windows.h>

// Size of the application information block; a LOGFONT of the product's UI
// font sits at byte 288.
#define QLC_APPINFO_SIZE 800
#define QLC_APPINFO_FONT_OFFSET 288
BOOL qlcGetAppInfo(HINSTANCE hInst, void* pInfo, int cbInfo);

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
