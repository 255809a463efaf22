// Entry points of TraceLog.dll.

#include <windows.h>

#include "TXXLogCObj.h"
#include "TraceLogResources.h"
#include "comserver/ClassFactory.h"
#include "comserver/ServerModule.h"

namespace {

// DllGetClassObject searches this table and takes its length from the array, so a further class
// needs just an entry here.
const comserver::ClassEntry kClasses[] = {
    {&CLSID_TXXLogCObj, &comserver::ClassFactory<tracelog::TXXLogCObj>::getClassObject},
};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Thread attach and detach calls are switched off, since the entry point acts on process
    // attach alone.
    if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    return comserver::getClassObject(kClasses, sizeof kClasses / sizeof kClasses[0], clsid, iid,
                                     object);
}

// The answer depends on the module's count, which living log objects hold up through their
// ModuleLock member.
STDAPI DllCanUnloadNow() { return comserver::serverModule().canUnloadNow(); }

STDAPI DllRegisterServer() {
    return comserver::serverModule().registerServer(IDR_TXXLOGCOBJ, true);
}

STDAPI DllUnregisterServer() {
    return comserver::serverModule().unregisterServer(IDR_TXXLOGCOBJ, true);
}

}  // extern "C"
