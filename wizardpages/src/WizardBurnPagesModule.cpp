// WizardBurnPages.dll joins the class library's resource chain with its
// resource library, WizardBurnPagesRes.dll, taken from its own folder only.

#include "WizardBurnPages/WizardBurnPages.h"

#include <string.h>

namespace {

AFX_EXTENSION_MODULE g_module = {};

HMODULE loadResourceLibrary(HMODULE self) {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(self, path, MAX_PATH);
    char* slash = n > 0 && n < MAX_PATH ? strrchr(path, '\\') : nullptr;
    if (slash == nullptr || (size_t)(slash + 1 - path) + sizeof("WizardBurnPagesRes.dll") > MAX_PATH) return nullptr;
    strcpy(slash + 1, "WizardBurnPagesRes.dll");
    return ::LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

HINSTANCE WizardBurnPages_GetResource() { return g_module.hResource; }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
        HMODULE resource = loadResourceLibrary(hInstance);
        if (resource != nullptr) g_module.hResource = resource;
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
        if (g_module.hResource != nullptr && g_module.hResource != g_module.hModule) ::FreeLibrary(g_module.hResource);
    }
    return TRUE;
}
