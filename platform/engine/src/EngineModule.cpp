// Entry points of the engine DLL: the class factory, unloading and
// self-registration under HKEY_CLASSES_ROOT\CLSID.

#include "EngineModule.h"

#include <objbase.h>
#include <olectl.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "ComBase.h"
#include "EngineClasses.h"
#include "World.h"

namespace txengine {

HINSTANCE g_module = nullptr;
static LONG g_count = 0;

void moduleAddRef() { InterlockedIncrement(&g_count); }
void moduleRelease() { InterlockedDecrement(&g_count); }
LONG moduleCount() { return g_count; }

namespace {

class ClassFactory : public ObjectBase, public IClassFactory {
public:
    explicit ClassFactory(const EngineClass* cls) : m_class(cls) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (answerInterface<IClassFactory>(riid, IID_IUnknown, this, ppv) ||
            answerInterface<IClassFactory>(riid, IID_IClassFactory, this, ppv))
            return S_OK;
        return E_NOINTERFACE;
    }
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        try {
            // Each object lives in the world named at its creation, so tests
            // can switch worlds between objects.
            auto world = std::make_shared<World>(World::folderFromEnvironment());
            return m_class->create(world, riid, ppv);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        if (lock) moduleAddRef();
        else moduleRelease();
        return S_OK;
    }

private:
    const EngineClass* m_class;
};

std::string guidText(REFGUID g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned long)g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return buf;
}

bool setValue(HKEY root, const std::string& key, const char* name, const std::string& value) {
    HKEY h;
    if (RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExA(h, name, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

void deleteTree(HKEY root, const std::string& key) {
    HKEY h;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_ALL_ACCESS, &h) != ERROR_SUCCESS) return;
    char name[256];
    for (;;) {
        DWORD n = sizeof name;
        if (RegEnumKeyExA(h, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        deleteTree(h, name);
    }
    RegCloseKey(h);
    RegDeleteKeyA(root, key.c_str());
}

}  // namespace

}  // namespace txengine

using namespace txengine;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const EngineClass* cls = findEngineClass(clsid);
    if (!cls) return CLASS_E_CLASSNOTAVAILABLE;
    ClassFactory* factory = new (std::nothrow) ClassFactory(cls);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return moduleCount() == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(g_module, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return SELFREG_E_CLASS;
    int count;
    const EngineClass* classes = engineClasses(&count);
    for (int i = 0; i < count; ++i) {
        std::string key = "CLSID\\" + guidText(*classes[i].clsid);
        if (!setValue(HKEY_CLASSES_ROOT, key, nullptr, classes[i].name) ||
            !setValue(HKEY_CLASSES_ROOT, key + "\\InProcServer32", nullptr, path) ||
            !setValue(HKEY_CLASSES_ROOT, key + "\\InProcServer32", "ThreadingModel", "Both"))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    int count;
    const EngineClass* classes = engineClasses(&count);
    for (int i = 0; i < count; ++i) deleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + guidText(*classes[i].clsid));
    return S_OK;
}
