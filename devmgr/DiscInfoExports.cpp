// Exports that describe the disc in a recorder.

#include <kvs/TxDevMgr.h>

#include "DiscSpace.h"
#include "DiscState.h"
#include "LibraryState.h"
#include "MediaInfo.h"

extern "C" {

// 0 stands both for a device that could not be obtained and for an empty flag word;
// kvsGetDiscInfoEx tells them apart through its result.
DWORD KVSAPI kvsGetDiscInfo(int index) {
    IUnknown* device = nullptr;
    if (FAILED(g_deviceManager.GetDeviceAt(index, &device))) return 0;
    DWORD flags = 0;
    GetMappedDiscFlags(device, &flags);
    device->Release();
    return flags;
}

HRESULT KVSAPI kvsGetDiscInfoEx(int index, DWORD* flags) {
    if (flags) *flags = 0;
    IUnknown* device = nullptr;
    HRESULT hr = g_deviceManager.GetDeviceAt(index, &device);
    if (FAILED(hr)) return hr;
    DWORD mapped = 0;
    hr = GetMappedDiscFlags(device, &mapped);
    device->Release();
    // Written after a failed mapping too, with whatever flag word the engine left.
    if (flags) *flags = mapped;
    return hr;
}

HRESULT KVSAPI kvsGetDiscInfoWithBookType(int index, DWORD* discFlags, DWORD* bookFlags) {
    if (!g_deviceManager.Engine()) return E_FAIL;  // neither output written
    DWORD disc = 0, book = 0;
    IUnknown* device = nullptr;
    HRESULT hr = g_deviceManager.GetDeviceAt(index, &device);
    if (SUCCEEDED(hr)) hr = GetMappedDiscFlags(device, &disc);
    if (FAILED(hr)) disc = 0;
    // The book type is read only once the disc flags were obtained. If this step fails, the disc
    // flags are still handed out along with the error.
    if (SUCCEEDED(hr)) hr = ReadBookType(device, &book);
    if (device) device->Release();
    if (discFlags) *discFlags = disc;
    if (bookFlags) *bookFlags = book;
    return hr;
}

BOOL KVSAPI kvsGetDiscSpaceInfo(int index, DWORD* capacity, DWORD* freeBlocks, DWORD* used,
                                DWORD* blockSize) {
    DiscSpace space;
    // A null pointer says that the value is not wanted, which can spare the work of measuring it.
    // The outputs are written even on failure, since QueryDiscSpace resets `space` first: a bad
    // index gives 0, 0, 0 and block size 2048.
    HRESULT hr = QueryDiscSpace(g_deviceManager, index, capacity != nullptr,
                                freeBlocks != nullptr, used != nullptr, space);
    if (capacity) *capacity = space.capacity;
    if (freeBlocks) *freeBlocks = space.freeBlocks;
    if (used) *used = space.used;
    if (blockSize) *blockSize = space.blockSize;
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

HRESULT KVSAPI kvsGetInfo(int index, DRIVE_MEDIA_INFO* info) {
    return QueryMediaInfo(g_deviceManager, index, info);
}

}  // extern "C"
