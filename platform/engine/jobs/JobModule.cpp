// Entry points of TxDiscJobs.dll: the maker DvdClient calls, and the
// registration of the classes under HKEY_CLASSES_ROOT\CLSID with the
// DvdClient service mark.

#include "DiscJobService.h"
#include "MenuWriter.h"
#include "ShowWriter.h"
#include "ServiceClasses.h"
#include "SlideShowProject.h"

#include <olectl.h>

#include <cstdio>
#include <new>
#include <string>

namespace jobs {

namespace {
HINSTANCE g_instance = nullptr;
}

HINSTANCE ModuleInstance() { return g_instance; }

IafServiceObject* NewDiscJobService() { return new (std::nothrow) DiscJobService; }
IafServiceObject* NewShowWriter() { return new (std::nothrow) ShowWriter; }
IafServiceObject* NewMenuWriter() { return new (std::nothrow) MenuWriter; }
IafServiceObject* NewSlideShowProject() { return new (std::nothrow) SlideShowProject; }

const ServiceClass kServiceClasses[] = {
    {&CLSID_DiscJobService, "Disc job service", NewDiscJobService},
    {&CLSID_ShowWriter, "Slide show writer", NewShowWriter},
    {&CLSID_MenuWriter, "Slide show menu writer", NewMenuWriter},
    {&CLSID_DiscProjectChecker, "Disc project checker", NewProjectChecker},
    {&CLSID_SlideShowProject, "Slide show engine project", NewSlideShowProject},
    {&CLSID_DiscSpaceDump, "Disc space dump", NewSpaceDump},
    {&CLSID_WorkSpaceCleaner, "Work space cleaner", NewWorkSpaceCleaner},
};
const int kServiceClassCount = sizeof kServiceClasses / sizeof kServiceClasses[0];

namespace {

std::string guidText(const GUID& g) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", (unsigned long)g.Data1,
                  g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5],
                  g.Data4[6], g.Data4[7]);
    return buf;
}

bool setValue(const std::string& key, const std::string& value) {
    HKEY h;
    if (RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LONG rc = RegSetValueExA(h, nullptr, 0, REG_SZ, (const BYTE*)value.c_str(), (DWORD)value.size() + 1);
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
}  // namespace jobs

using namespace jobs;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" BOOL WINAPI afProvideObject(const GUID* clsid, IafServiceObject** object,
                                                             CafErrorInfo* error) {
    if (!object) return FALSE;
    *object = nullptr;
    for (int i = 0; clsid && i < kServiceClassCount; ++i) {
        if (!IsEqualGUID(*clsid, *kServiceClasses[i].id)) continue;
        *object = kServiceClasses[i].make();
        if (!*object) SetError(error, JOBERR_OUT_OF_MEMORY, &AFDETAIL_DISC_JOB);
        return *object != nullptr;
    }
    SetError(error, JOBERR_UNKNOWN_INTERFACE, &AFDETAIL_DISC_JOB);
    return FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    char path[MAX_PATH];
    if (!GetModuleFileNameA(g_instance, path, MAX_PATH)) return HRESULT_FROM_WIN32(GetLastError());
    for (int i = 0; i < kServiceClassCount; ++i) {
        const std::string key = "CLSID\\" + guidText(*kServiceClasses[i].id);
        if (!setValue(key, kServiceClasses[i].name) || !setValue(key + "\\InProcServer32", path) ||
            !setValue(key + "\\" AF_SERVICE_KEY, ""))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    for (int i = 0; i < kServiceClassCount; ++i)
        deleteTree(HKEY_CLASSES_ROOT, "CLSID\\" + guidText(*kServiceClasses[i].id));
    return S_OK;
}
