// WizardBurnPages.dll joins the class library's resource chain with its
// resource library, WizardBurnPagesRes.dll, taken from its own folder only.

#include "WizardBurnPages/WizardBurnPages.h"

#include <string.h>

namespace {

AFX_EXTENSION_MODULE g_module = {};

// Builds a full path from the module's own folder, so the loader does not search other places for
// the named file. A path cut off at MAX_PATH, or one too long once the name is added, gives null.
HMODULE loadBeside(HMODULE self, LPCSTR name, DWORD flags) {
    char path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameA(self, path, MAX_PATH);
    char* slash = n > 0 && n < MAX_PATH ? strrchr(path, '\\') : nullptr;
    if (slash == nullptr || (size_t)(slash + 1 - path) + strlen(name) + 1 > MAX_PATH) return nullptr;
    strcpy(slash + 1, name);
    return ::LoadLibraryExA(path, nullptr, flags);
}

}  // namespace

HMODULE WizardBurnPages_LoadBeside(LPCSTR name) { return loadBeside(g_module.hModule, name, LOAD_WITH_ALTERED_SEARCH_PATH); }

HINSTANCE WizardBurnPages_GetResource() { return g_module.hResource; }

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
        HMODULE resource = loadBeside(hInstance, "WizardBurnPagesRes.dll", LOAD_LIBRARY_AS_DATAFILE);
        // Set before CDynLinkLibrary is built, because that object copies the resource handle. If
        // the library is missing, the module's own handle stays in use.
        if (resource != nullptr) g_module.hResource = resource;
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
        // Without a resource library hResource equals hModule, and that handle is not this code's
        // to free.
        if (g_module.hResource != nullptr && g_module.hResource != g_module.hModule) ::FreeLibrary(g_module.hResource);
    }
    return TRUE;
}
