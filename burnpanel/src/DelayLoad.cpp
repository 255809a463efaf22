// The delay-load helper of this library's delay-loaded imports (SkinCtl,
// GdiPlusTool, ShareComm, ErrorReport, q32Comm).  The stubs that call it and
// their tables are made by the build (cmake/DelayStubs.cmake); the helper
// finds the library and the function at the first call of each import,
// asking the host's hook table (BurnPage.h) at every step:
//
//   0 start; 1 before loading (a module to use); 2 before resolving (a
//   function to use); 3 the load failed (a module); 4 the function is
//   missing (a function); 5 end.
//
// Without a hook's module a library is taken from the process when it is
// loaded already, else from this library's folder (never from a search
// path).  When neither gives a module or function the call ends with the
// structured exception DELAYLOAD_EXCEPTION_MODULE or _PROC, whose argument
// is the DELAYLOAD_INFO.

#include <windows.h>

#include <string>

#include "DelayLoadHooks.h"
#include "burnpanel/BurnPage.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

// One delay-loaded library as the build's stubs describe it: its name, its
// module once loaded, the slots its stubs jump through and the functions'
// names, slot by slot.
struct SuiteDelayImports {
    const char* dll;
    HMODULE module;
    FARPROC* iat;
    const char* const* names;
};

namespace {

FARPROC CallHook(bool failure, unsigned event, DELAYLOAD_INFO* info) {
    BURNPAGE_HOOK_TABLE table;
    if (!BurnPageHookTable(&table)) return nullptr;
    PFN_DELAYLOAD_HOOK hook = failure ? table.pfnFailure : table.pfnNotify;
    return hook ? hook(event, info) : nullptr;
}

HMODULE LoadBesideThisLibrary(LPCSTR name) {
    if (HMODULE loaded = ::GetModuleHandleA(name)) {
        // Counted like a load of our own.
        char path[MAX_PATH];
        if (::GetModuleFileNameA(loaded, path, MAX_PATH)) return ::LoadLibraryA(path);
    }
    char path[MAX_PATH] = "";
    const DWORD n = ::GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return nullptr;
    std::string full(path);
    full.erase(full.find_last_of("\\/") + 1);
    full += name;
    return ::LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void RaiseDelayLoadException(DWORD code, DELAYLOAD_INFO* info) {
    ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(info);
    ::RaiseException(code, 0, 1, &argument);
}

}  // namespace

// The stubs' helper: the function for a slot of imports, found now and
// kept in the slot.
extern "C" FARPROC WINAPI SuiteDelayLoad(SuiteDelayImports* imports, FARPROC* slot) {
    HMODULE* moduleHandle = &imports->module;

    DELAYLOAD_INFO info = {};
    info.cb = sizeof(info);
    info.pidd = imports;
    info.ppfn = slot;
    info.szDll = imports->dll;
    info.dlp.fImportByName = TRUE;
    info.dlp.szProcName = imports->names[slot - imports->iat];
    info.hmodCur = *moduleHandle;

    CallHook(false, DELAYLOAD_START, &info);

    HMODULE module = *moduleHandle;
    if (!module) {
        module = reinterpret_cast<HMODULE>(CallHook(false, DELAYLOAD_PRE_LOAD, &info));
        if (!module) module = LoadBesideThisLibrary(info.szDll);
        if (!module) {
            info.dwLastError = ::GetLastError();
            module = reinterpret_cast<HMODULE>(CallHook(true, DELAYLOAD_LOAD_FAILED, &info));
            if (!module) {
                RaiseDelayLoadException(DELAYLOAD_EXCEPTION_MODULE, &info);
                return nullptr;
            }
        }
        // Another thread may have loaded it meanwhile: one reference is kept.
        HMODULE previous = (HMODULE)::InterlockedExchangePointer((PVOID*)moduleHandle, module);
        if (previous == module) ::FreeLibrary(module);
    }
    info.hmodCur = module;

    FARPROC function = CallHook(false, DELAYLOAD_PRE_RESOLVE, &info);
    if (!function)
        function = ::GetProcAddress(module, info.dlp.fImportByName ? info.dlp.szProcName
                                                                   : MAKEINTRESOURCEA(info.dlp.dwOrdinal));
    if (!function) {
        info.dwLastError = ::GetLastError();
        function = CallHook(true, DELAYLOAD_RESOLVE_FAILED, &info);
        if (!function) {
            RaiseDelayLoadException(DELAYLOAD_EXCEPTION_PROC, &info);
            return nullptr;
        }
    }
    *slot = function;
    info.pfnCur = function;
    CallHook(false, DELAYLOAD_END, &info);
    return function;
}
