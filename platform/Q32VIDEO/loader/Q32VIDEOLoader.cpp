// The library's calls for the programs and host libraries that use it:
// Q32VIDEO.dll is loaded on the first call, from the folder of the module
// that makes it (never by a searched name), and each call goes to the DLL's
// export of the same name.  Without the DLL every call answers as a failure,
// so a program starts and says what it cannot read instead of not starting.
#include <windows.h>

#include <string>

#include "Q32VIDEO.h"

namespace {

HMODULE library() {
    static const HMODULE module = [] {
        HMODULE self = nullptr;
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                (LPCSTR)&library, &self))
            return (HMODULE) nullptr;
        char path[MAX_PATH];
        const DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
        if (n == 0 || n >= MAX_PATH) return (HMODULE) nullptr;
        std::string full(path, n);
        full.resize(full.find_last_of('\\') + 1);
        full += "Q32VIDEO.dll";
        return LoadLibraryExA(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    }();
    return module;
}

FARPROC bind(const char* name) {
    const HMODULE m = library();
    return m ? GetProcAddress(m, name) : nullptr;
}

}  // namespace

#define Q32_CALL(type, name, params, args, failed)                         \
    extern "C" type name params {                                          \
        static const auto call = (type(*) params)bind(#name);              \
        return call ? call args : failed;                                  \
    }
#define Q32_VOID(name, params, args)                                       \
    extern "C" void name params {                                          \
        static const auto call = (void(*) params)bind(#name);              \
        if (call) call args;                                               \
    }
#include "Q32VIDEOCalls.h"
