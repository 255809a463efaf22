#include <windows.h>

#include "LibraryState.h"

CDeviceManager g_deviceManager;

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // Nothing to set up; the manager starts empty.  At unload the engine
    // objects still held are given back while COM can take them.
    if (reason == DLL_PROCESS_DETACH) g_deviceManager.ReleaseAtUnload(reserved != nullptr);
    return TRUE;
}
