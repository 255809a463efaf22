// The help menu's web links: product pages built by the address service.
#include "KVSApp.h"
#include "q32Cfg.h"
#include "q32sn.h"

#include <string.h>

namespace {
// The maker's push-page address, unless the version block names another.
const char kPushBase[] = "https://www.talix-systems.example/push/";
}  // namespace

// The scheme test ignores case. Blanks, tabs, line breaks and quotes make an address fail, as does
// null.
BOOL gfnIsWebAddress(const char* url)
{
    return url && (_strnicmp(url, "http://", 7) == 0 || _strnicmp(url, "https://", 8) == 0) && !strpbrk(url, " \t\r\n\"");
}

BOOL gfnGetPushURL(const char* code, char* url)
{
    if (!code || !url)
        return FALSE;
    HINSTANCE inst = AfxGetInstanceHandle();
    char base[MAX_PATH], version[MAX_PATH], keyName[MAX_PATH] = {};
    if (!qlcGetVERSIONINFO(inst, "PPURL", base, 1, 1))
        lstrcpyA(base, kPushBase);
    if (!qlcProductVersion(inst, version, MAX_PATH))
        lstrcpyA(version, "3.5");
    qlcProductKeyName(inst, keyName, MAX_PATH);
    // A nonzero result is returned as it is; on 0 the TXHOME entry of the version block fills url
    // instead.
    if (int result = snGetPushURL(keyName, version, code, base, url))
        return result;
    return qlcGetVERSIONINFO(inst, "TXHOME", url, 1, 1);
}

void CKVSApp::OnWebLink(UINT nID)
{
    // Any command id other than the three tested gets the last code.
    const char* code = nID == 32795 ? "260103" : nID == 32796 ? "25010B" : nID == 32797 ? "320102" : "12010F";
    char url[MAX_PATH];
    // ShellExecute would also open files and programs, so only text that passes as a web address
    // goes on to it.
    if (!gfnGetPushURL(code, url) || !gfnIsWebAddress(url))
        return;
    HWND owner = nID == 32795 || !m_pMainWnd ? nullptr : m_pMainWnd->GetSafeHwnd();
    ShellExecuteA(owner, "open", url, nullptr, nullptr, SW_SHOWDEFAULT);
}
