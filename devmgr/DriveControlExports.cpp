// Exports that act on a recorder, and the engine-wide services.

#include <kvs/TxDevMgr.h>

#include "DriveControl.h"
#include "EngineDllPath.h"
#include "LibraryState.h"

extern "C" {

HRESULT KVSAPI kvsEject(int letter, int mode) {
    return CDriveControl(g_deviceManager).Eject(letter, mode);
}

// The fixed mode leaves the direction of the tray to Eject, so a caller passes only the letter.
HRESULT KVSAPI kvsAutoEject(int letter) { return kvsEject(letter, KVS_TRAY_AUTO); }

BOOL KVSAPI kvsIsDeviceBusy(int letter) {
    // Any result but S_OK reads as TRUE, so a lookup that fails for an unknown letter also counts
    // as busy; callers cannot tell the two apart here.
    return CDriveControl(g_deviceManager).BusyTest(letter) != S_OK ? TRUE : FALSE;
}

HRESULT KVSAPI kvsEraseDisc(int letter, int arg1, int arg2) {
    return CDriveControl(g_deviceManager).Erase(letter, arg1, arg2);
}

BOOL KVSAPI kvsWaitForReady(int letter, int seconds, BOOL strict) {
    return CDriveControl(g_deviceManager).WaitForReady(letter, seconds, strict);
}

HRESULT KVSAPI kvsMountUDF(int letter, BOOL flag) {
    return CDriveControl(g_deviceManager).MountUDF(letter, flag);
}

HRESULT KVSAPI kvsShowEngineAboutBox(HWND parent) {
    IEngineDeviceManager* engine = g_deviceManager.Engine();
    // The manager holds no engine object until the first table build, so an earlier call ends here
    // instead of going through a null pointer.
    if (!engine) return E_NOINTERFACE;
    return engine->ShowAboutBox(parent);
}

HRESULT KVSAPI kvsGetEngineDllPath(const CLSID* clsid, char* path) {
    return ReadEngineDllPath(clsid, path);
}

HRESULT KVSAPI kvsInitVRControl(void) { return g_deviceManager.InitVRControl(); }

void KVSAPI kvsReleaseVRControl(void) { g_deviceManager.ReleaseVRControl(); }

}  // extern "C"
