// Entry points of TxDiscJobs.dll: the maker DvdClient calls, and the
// registration of the classes under HKEY_CLASSES_ROOT\CLSID with the
// DvdClient service mark.

#include "DiscJobService.h"
#include "MenuWriter.h"
#include "ShowWriter.h"
#include "ServiceClasses.h"
#include "SlideShowProject.h"

#include "comserver/ClassKeys.h"

#include <olectl.h>

#include <new>
#include <string>

namespace jobs {

namespace {
// Creates the service objects by class id and writes or removes their registration. One table
// drives it all: afProvideObject searches it for a maker, and the two registration entry points
// walk it for ids and names. The module handle, set when the process attaches, has to be there
// before the registration path or a dialog template is looked up.
HINSTANCE g_instance = nullptr;
}

HINSTANCE ModuleInstance() { return g_instance; }

// The makers use nothrow, so lack of memory comes back as null and no exception crosses the DLL
// boundary; afProvideObject turns the null into an error.
IafServiceObject* NewDiscJobService() { return new (std::nothrow) DiscJobService; }
IafServiceObject* NewShowWriter() { return new (std::nothrow) ShowWriter; }
IafServiceObject* NewMenuWriter() { return new (std::nothrow) MenuWriter; }
IafServiceObject* NewSlideShowProject() { return new (std::nothrow) SlideShowProject; }

// A class added here can be created, registered and unregistered without further changes. The ids
// are held by address and compared by value.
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

}  // namespace jobs

using namespace jobs;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        // Nothing here is kept per thread, so the thread notifications are switched off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" BOOL WINAPI afProvideObject(const GUID* clsid, IafServiceObject** object,
                                                             CafErrorInfo* error) {
    if (!object) return FALSE;
    *object = nullptr;
    // A null clsid skips the loop and ends as an unknown interface, with *object already null.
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
        const std::string key = "CLSID\\" + comserver::GuidText(*kServiceClasses[i].id);
        // Each class gets its name, the path of this DLL and the service mark. The first write
        // that fails ends the registration with SELFREG_E_CLASS.
        if (!comserver::SetKeyText(HKEY_CLASSES_ROOT, key, nullptr, kServiceClasses[i].name) ||
            !comserver::SetKeyText(HKEY_CLASSES_ROOT, key + "\\InProcServer32", nullptr, path) ||
            !comserver::SetKeyText(HKEY_CLASSES_ROOT, key + "\\" AF_SERVICE_KEY, nullptr, ""))
            return SELFREG_E_CLASS;
    }
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    // Goes through the whole table and reports S_OK in any case.
    for (int i = 0; i < kServiceClassCount; ++i)
        comserver::DeleteKeyTree(HKEY_CLASSES_ROOT, "CLSID\\" + comserver::GuidText(*kServiceClasses[i].id));
    return S_OK;
}
