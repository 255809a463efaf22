/*
 * Finds the text of a string id in the resource library beside this module, falling back to the
 * engine's texts for low ids, and turns a job's value into one line for the user. The library is
 * loaded on first use and stays loaded.
 */
#include "Texts.h"

#include <burnmanager/BurnManagerCodes.h>

#include <cstdio>

namespace burnmgr {

namespace {

HMODULE ThisModule() {
    HMODULE module = nullptr;
    // The function's own address finds the module this code lives in, whatever the program is; the
    // reference count stays unchanged, so nothing has to be freed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&ThisModule), &module);
    return module;
}

// BurnManagerRes.dll from the burn manager's own folder (never searched for
// by name), loaded once as data.
HMODULE ResourceLibrary() {
    static HMODULE library = [] {
        char path[MAX_PATH];
        DWORD length = GetModuleFileNameA(ThisModule(), path, MAX_PATH);
        if (!length || length >= MAX_PATH) return (HMODULE) nullptr;
        char* slash = strrchr(path, '\\');
        // The sizeof counts the terminator, so a path that passes fits the buffer exactly or with
        // room.
        if (!slash || (size_t)(slash + 1 - path) + sizeof "BurnManagerRes.dll" > MAX_PATH) return (HMODULE) nullptr;
        strcpy(slash + 1, "BurnManagerRes.dll");
        return LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }();
    return library;
}

bool LoadFrom(HMODULE module, UINT id, char* buffer, int size) {
    return module && LoadStringA(module, id, buffer, size) > 0;
}

// The engine's texts, when the engine is loaded in this process.
bool LoadEngineText(UINT id, char* buffer, int size) {
    return LoadFrom(GetModuleHandleA("TxEngine.dll"), id, buffer, size);
}

}  // namespace

HRESULT LoadBurnText(UINT id, char* buffer, int size) {
    if (!buffer || size <= 0) return E_POINTER;
    buffer[0] = 0;
    if (id < BURN_IDS_FIRST_UNSHIFTED) {
        if (LoadFrom(ResourceLibrary(), id + BURN_IDS_SHIFT, buffer, size) || LoadEngineText(id, buffer, size))
            return S_OK;
    } else if (LoadFrom(ResourceLibrary(), id, buffer, size)) {
        return S_OK;
    }
    buffer[0] = 0;
    return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
}

void DescribeValue(long value, char* buffer, int size) {
    buffer[0] = 0;
    const DWORD code = (DWORD)value;
    // The low word of such a failure is its string id: 0x80041460 gives 0x1460, which is 5216. A
    // missing text falls through to the next source.
    if (code >= 0x80041389u && code <= 0x80041643u && SUCCEEDED(LoadBurnText(code & 0xFFFF, buffer, size))) return;
    if (value > 0 && value <= 0xFFFF && SUCCEEDED(LoadBurnText((UINT)value, buffer, size))) return;
    if (code >= 0x800403F2u && code <= 0x800403F9u && SUCCEEDED(LoadBurnText(code & 0xFFFF, buffer, size))) return;
    char system[200] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, system,
                   sizeof system, nullptr);
    // System messages end in a line break, which would split the text from the code appended
    // below.
    for (char* end = system + strlen(system); end > system && (end[-1] == '\r' || end[-1] == '\n');) *--end = 0;
    if (system[0])
        snprintf(buffer, size, "%s (0x%08lX)", system, (unsigned long)code);
    else
        snprintf(buffer, size, "The job failed (0x%08lX).", (unsigned long)code);
}

}  // namespace burnmgr
