// Loads TXDEVMGR from beside this program and makes it hold engine objects,
// then, by the mode argument:
//   free:    ends COM, then unloads the library;
//   exit:    ends COM, then ends the process with the library loaded;
//   release: unloads the library while COM is up; the engine must then have
//            no object left, so that COM can unload it.
// Exit code 0 when all of it went through; a crash gives another code.

#include <windows.h>
#include <objbase.h>

#include <string>

typedef HRESULT(__cdecl* InitFn)(void);

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    char exe[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return 10;
    std::string path(exe);
    path = path.substr(0, path.find_last_of('\\') + 1) + "TXDEVMGR.dll";

    if (FAILED(CoInitialize(nullptr))) return 11;
    HMODULE lib = LoadLibraryA(path.c_str());  // full path, never a search
    if (!lib) return 12;
    InitFn initDevice = (InitFn)GetProcAddress(lib, MAKEINTRESOURCEA(1));
    InitFn initVRControl = (InitFn)GetProcAddress(lib, MAKEINTRESOURCEA(31));
    if (!initDevice || !initVRControl) return 13;
    if (FAILED(initDevice()) || FAILED(initVRControl())) return 14;
    if (mode == "release") {
        FreeLibrary(lib);
        CoFreeUnusedLibrariesEx(0, 0);
        return GetModuleHandleA("TxEngine.dll") ? 20 : 0;
    }
    CoUninitialize();
    if (mode == "free") FreeLibrary(lib);
    return 0;
}
