/*
 * Turns a drive number into its device object and a class id into an in-process engine object,
 * with nullptr as the result of either failure.
 */
#include "EngineLink.h"

#include <kvs/TxDevMgr.h>

namespace copyengine {

IUnknown* DeviceOf(int drive) {
    IUnknown* device = nullptr;
    if (drive <= 0 || kvsGetDeviceIndex(drive) < 0) return nullptr;
    if (FAILED(kvsGetDeviceInterface(drive, &device))) return nullptr;
    return device;
}

void* CreateEngineObject(REFCLSID clsid, REFIID iid) {
    void* out = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &out))) return nullptr;
    return out;
}

}  // namespace copyengine
