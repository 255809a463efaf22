// The library's entry: it joins the class library's chain of libraries,
// loads its two resource libraries and q32Cfg from its own folder (never by
// a bare name that the system would look for along a search path), and
// takes its product (key name and version) from its own version block.

#include "PluginModule.h"

#include "PluginTexts.h"
#include "ProductInfo.h"

#include <q32Cfg.h>

#include <cstring>

namespace {

AFX_EXTENSION_MODULE g_module = {};
HINSTANCE g_hPluginRes = nullptr;
HINSTANCE g_hBurnManagerRes = nullptr;
char g_folder[MAX_PATH] = "";

// The folder of hModule's file, ending in a backslash; empty when the path
// does not fit.
void FindFolder(HINSTANCE hModule) {
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(hModule, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    char* slash = std::strrchr(path, '\\');
    char* other = std::strrchr(path, '/');
    if (other > slash) slash = other;
    if (!slash) return;
    slash[1] = '\0';
    std::strcpy(g_folder, path);
}

HINSTANCE LoadBeside(const char* name, DWORD flags) {
    if (!g_folder[0]) return nullptr;
    CString path(g_folder);
    path += name;
    return ::LoadLibraryExA(path, nullptr, flags);
}

// q32Cfg's operation at ordinal 15 with this module, the block, 0 and 1.
void ReadProduct(HINSTANCE hModule) {
    QLC_PRODUCT_INFO info;
    std::memset(&info, 0, sizeof info);
    if (HINSTANCE hCfg = LoadBeside("q32Cfg.dll", 0)) {
        auto fn = reinterpret_cast<decltype(&qlcGetProductInfo)>(::GetProcAddress(hCfg, MAKEINTRESOURCEA(15)));
        if (fn) fn(hModule, &info, 0, 1);
        // q32Cfg stays loaded with the plug-in (the host run time shares it).
    }
    SetProductInfo(info);
}

}  // namespace

HINSTANCE GetPluginResource() { return g_hPluginRes; }
HINSTANCE GetBurnManagerResource() { return g_hBurnManagerRes; }
CString GetPluginFolder() { return CString(g_folder); }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
        FindFolder(hInstance);
        g_hBurnManagerRes = LoadBeside("BurnManagerRes.dll", LOAD_LIBRARY_AS_DATAFILE);
        g_hPluginRes = LoadBeside("SNVWVCD_Res.dll", LOAD_LIBRARY_AS_DATAFILE);
        // Templates and texts are looked up in SNVWVCD_Res; the library
        // itself holds none.  Without it the wizard is not shown: the
        // exports say so (no message box while the loader is attaching).
        if (g_hPluginRes) {
            g_module.hResource = g_hPluginRes;
            SetPluginTextModule(g_hPluginRes);
        }
        new CDynLinkLibrary(g_module);
        ReadProduct(hInstance);
    } else if (reason == DLL_PROCESS_DETACH) {
        SetPluginTextModule(nullptr);
        if (g_hPluginRes) ::FreeLibrary(g_hPluginRes);
        if (g_hBurnManagerRes) ::FreeLibrary(g_hBurnManagerRes);
        g_hPluginRes = g_hBurnManagerRes = nullptr;
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}
