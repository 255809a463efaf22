// Exports of the recorder table and its queries.

#include <kvs/TxDevMgr.h>

#include "LibraryState.h"

extern "C" {

// Has to run before the queries below can find a recorder; until then they answer 0, -1, FALSE or
// an error. A later call rebuilds the table.
HRESULT KVSAPI kvsInitDevice(void) { return g_deviceManager.InitDevice(); }

void KVSAPI kvsReleaseDevice(void) { g_deviceManager.ReleaseDevice(); }

int KVSAPI kvsGetTotalDevice(void) { return g_deviceManager.GetTotalDevice(); }

int KVSAPI kvsGetDeviceNum(DWORD mask) { return g_deviceManager.GetDeviceNum(mask); }

int KVSAPI kvsGetDriveLetter(int index) { return g_deviceManager.GetDriveLetter(index); }

// Index 0 is a valid answer; -1 means the letter is unknown or no letter.
int KVSAPI kvsGetDeviceIndex(int letter) { return g_deviceManager.GetDeviceIndex(letter); }

DWORD KVSAPI kvsGetDeviceCap(int index) { return g_deviceManager.GetDeviceCap(index); }

BOOL KVSAPI kvsGetDeviceName(int index, char* buffer, int size) {
    return g_deviceManager.GetDeviceName(index, buffer, size);
}

BOOL KVSAPI kvsGetDeviceAddr(int index, int* a1, int* a2, int* a3, int* a4) {
    return g_deviceManager.GetDeviceAddr(index, a1, a2, a3, a4);
}

// S_OK can come with a null `*client`: the letter was known but binding failed, so test both.
HRESULT KVSAPI kvsGetDeviceClient(int letter, IUnknown** client) {
    return g_deviceManager.GetDeviceClient(letter, client);
}

HRESULT KVSAPI kvsGetDeviceInterface(int letter, IUnknown** device) {
    return g_deviceManager.GetDeviceInterface(letter, device);
}

}  // extern "C"
