#pragma once
// State of the DLL a COM server is built into: its instance handle and path,
// the lock count that keeps it loaded, and registration from the module's
// own registry-script and type-library resources.

#include <windows.h>

#include <string>

namespace comserver {

class RegistryScript;

class ServerModule {
public:
    // The module this library is linked into.
    HINSTANCE instance() const;
    // Full path of that module.
    std::string path() const;

    // Objects, class factories and LockServer hold the module loaded.
    void lock();
    void unlock();
    LONG lockCount() const;
    // S_OK when nothing holds the module, else S_FALSE (DllCanUnloadNow).
    HRESULT canUnloadNow() const;

    // Applies the registry script resource (type "REGISTRY", id scriptId)
    // under HKEY_CLASSES_ROOT with %MODULE% set to the module's path, then
    // registers the type library embedded in the module when withTypeLib.
    HRESULT registerServer(UINT scriptId, bool withTypeLib) const;
    // Removes what registerServer added.
    HRESULT unregisterServer(UINT scriptId, bool withTypeLib) const;

private:
    // The module's path and its registry script resource, parsed.
    HRESULT loadScript(UINT scriptId, std::string& modulePath, RegistryScript& script) const;

    volatile LONG m_locks = 0;
};

// The one module object of the DLL.
ServerModule& serverModule();

// Holds the module loaded for the lifetime of the object that owns it.
class ModuleLock {
public:
    ModuleLock() { serverModule().lock(); }
    ~ModuleLock() { serverModule().unlock(); }
    ModuleLock(const ModuleLock&) = delete;
    ModuleLock& operator=(const ModuleLock&) = delete;
};

}  // namespace comserver
