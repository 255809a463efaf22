// The library's entry: it joins the class library's chain of libraries and
// loads its resource library from its own folder (never by a bare name
// that the system would look for along a search path).

#include "BurnPanelModule.h"

#include <string>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

AFX_EXTENSION_MODULE g_module = {};
HINSTANCE g_hResource = nullptr;

HINSTANCE LoadResourceLibrary(HINSTANCE hModule) {
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(hModule, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::string full(path);
    full.erase(full.find_last_of("\\/") + 1);
    full += "BurnPanelRes.dll";
    return ::LoadLibraryExA(full.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

}  // namespace

HINSTANCE BurnPanelResource() { return g_hResource; }

CString BurnPanelString(UINT id, LPCTSTR fallback) {
    CString text;
    if (!g_hResource || !text.LoadString(g_hResource, id)) text = fallback;
    return text;
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        if (!AfxInitExtensionModule(g_module, hInstance)) return FALSE;
        g_hResource = LoadResourceLibrary(hInstance);
        // The page's texts and templates are looked up in the resource
        // library; the library itself holds none.
        if (g_hResource) g_module.hResource = g_hResource;
        new CDynLinkLibrary(g_module);
    } else if (reason == DLL_PROCESS_DETACH) {
        AfxTermExtensionModule(g_module);
    }
    return TRUE;
}
