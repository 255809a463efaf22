/*
 * Finds the module this code is linked into, counts what holds it loaded, and registers or
 * unregisters it. Both registration paths first get the module's path and parsed script through
 * loadScript, then treat the script and the type library as two separate steps. The lock count is
 * shared by the whole module through the single object that serverModule returns.
 */
#include "ServerModule.h"

#include "RegistryScript.h"
#include "TypeLibrary.h"

// The linker's symbol for the start of the image this code is linked into;
// its address is the module's instance handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace comserver {

HINSTANCE ServerModule::instance() const {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::string ServerModule::path() const {
    char buffer[MAX_PATH];
    DWORD n = GetModuleFileNameA(instance(), buffer, sizeof buffer);
    // A return value equal to the buffer size means the path was cut short, so it is treated as a
    // failure rather than used.
    if (n == 0 || n >= sizeof buffer) return std::string();
    return std::string(buffer, n);
}

// Interlocked, because objects may be created and released on different threads.
void ServerModule::lock() { InterlockedIncrement(&m_locks); }
void ServerModule::unlock() { InterlockedDecrement(&m_locks); }
LONG ServerModule::lockCount() const { return m_locks; }
HRESULT ServerModule::canUnloadNow() const { return m_locks == 0 ? S_OK : S_FALSE; }

HRESULT ServerModule::loadScript(UINT scriptId, std::string& modulePath,
                                 RegistryScript& script) const {
    modulePath = path();
    if (modulePath.empty()) return HRESULT_FROM_WIN32(GetLastError());
    return RegistryScript::fromResource(instance(), scriptId, script);
}

// The type library comes last, so a failed script leaves it unregistered.
HRESULT ServerModule::registerServer(UINT scriptId, bool withTypeLib) const {
    std::string modulePath;
    RegistryScript script;
    HRESULT hr = loadScript(scriptId, modulePath, script);
    if (SUCCEEDED(hr)) hr = script.apply(HKEY_CLASSES_ROOT, {{"MODULE", modulePath}});
    if (SUCCEEDED(hr) && withTypeLib) hr = registerTypeLib(modulePath);
    return hr;
}

HRESULT ServerModule::unregisterServer(UINT scriptId, bool withTypeLib) const {
    std::string modulePath;
    RegistryScript script;
    HRESULT hr = loadScript(scriptId, modulePath, script);
    if (FAILED(hr)) return hr;
    hr = script.remove(HKEY_CLASSES_ROOT, {{"MODULE", modulePath}});
    // The type library goes even when the script could not be removed.
    if (withTypeLib) {
        HRESULT hrLib = unregisterTypeLib(modulePath);
        // The script's error wins over the library's when both fail.
        if (SUCCEEDED(hr)) hr = hrLib;
    }
    return hr;
}

ServerModule& serverModule() {
    static ServerModule module;
    return module;
}

}  // namespace comserver
