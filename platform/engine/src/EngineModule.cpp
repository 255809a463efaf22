// Entry points of the engine DLL: the class factory, unloading and
// self-registration under HKEY_CLASSES_ROOT\CLSID.

#include <windows.h>
#include <objbase.h>
#include <olectl.h>

#include <memory>
#include <new>
#include <string>

#include "EngineClasses.h"
#include "World.h"
#include "comserver/ClassFactory.h"
#include "comserver/ClassKeys.h"
#include "comserver/ServerModule.h"

namespace txengine {

namespace {

// The class object of one engine class.  Engine objects are not
// aggregatable and each is made in the world named at its creation.
class EngineClassFactory : public comserver::ClassFactoryBase {
public:
    // Hands out a new class object for cls.
    static HRESULT getClassObject(const EngineClass* cls, REFIID riid, void** ppv) {
        return handOut(new (std::nothrow) EngineClassFactory(cls), riid, ppv);
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        try {
            // Each object lives in the world named at its creation, so tests
            // can switch worlds between objects.
            auto world = std::make_shared<World>(World::folderFromEnvironment());
            if (FAILED(world->status())) return world->status();
            return m_class->create(world, riid, ppv);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    }

private:
    explicit EngineClassFactory(const EngineClass* cls) : m_class(cls) {}

    const EngineClass* m_class;
};

}  // namespace

}  // namespace txengine

using namespace txengine;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    const EngineClass* cls = findEngineClass(clsid);
    if (!cls) return CLASS_E_CLASSNOTAVAILABLE;
    return EngineClassFactory::getClassObject(cls, riid, ppv);
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return comserver::serverModule().canUnloadNow(); }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    std::string path = comserver::serverModule().path();
    if (path.empty()) return SELFREG_E_CLASS;
    int count;
    const EngineClass* classes = engineClasses(&count);
    for (int i = 0; i < count; ++i) {
        std::string key = "CLSID\\" + comserver::GuidText(*classes[i].clsid);
        if (!comserver::SetKeyText(HKEY_CLASSES_ROOT, key, nullptr, classes[i].name) ||
            !comserver::SetKeyText(HKEY_CLASSES_ROOT, key + "\\InProcServer32", nullptr, path) ||
            !comserver::SetKeyText(HKEY_CLASSES_ROOT, key + "\\InProcServer32", "ThreadingModel", "Both"))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    int count;
    const EngineClass* classes = engineClasses(&count);
    for (int i = 0; i < count; ++i) comserver::DeleteKeyTree(HKEY_CLASSES_ROOT, "CLSID\\" + comserver::GuidText(*classes[i].clsid));
    return S_OK;
}
