/*
 * Measures the disc in a recorder, falling back from one source to the next. QueryDiscSpace checks
 * the index, resets the result and takes the device lock when there is one; MeasureDisc then reads
 * used blocks from the engine or the volume descriptor, and capacity from the disc status.
 * AskRecorder steps in when those leave capacity or used blocks open. The steps share one
 * DiscSpace, so a value set early can be kept or overwritten later, and an error can leave it
 * partly filled.
 */
#include "DiscSpace.h"

#include "DeviceManager.h"
#include "DiscState.h"
#include "VolumeDescriptorReader.h"

namespace {

// In blocks of 2048 bytes, 4,173,824 blocks make about 8.5 GB and 1,318,360 about 2.7 GB.
// AskRecorder uses them in place of the recorder's own figure.
const DWORD kDualLayer120mmBlocks = 0x3FB000;
const DWORD kDualLayer80mmBlocks = 0x141DD8;

// Asks the recorder itself through the bound recorder client.
HRESULT AskRecorder(const CDeviceManager& manager, int index, IUnknown* device,
                    DiscSpace& space, DWORD* capacityFromRecorder) {
    DWORD book = 0;
    ReadBookType(device, &book);
    IUnknown* client = manager.BindRecorderClient(index);
    if (!client) return E_NOINTERFACE;
    static_cast<IEngineRecorderClient*>(client)->Open(0, 0);
    IEngineDiscInfo* info = nullptr;
    IEngineDeviceControl* control = nullptr;
    HRESULT hr = client->QueryInterface(IID_IEngineDiscInfo, (void**)&info);
    if (SUCCEEDED(hr)) hr = client->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr) && (!info || !control)) hr = E_NOINTERFACE;
    bool locked = false;
    // A busy control is queried without the lock; `locked` keeps Unlock paired with a Lock that
    // succeeded.
    if (SUCCEEDED(hr) && !control->IsBusy()) {
        hr = control->Lock();
        if (SUCCEEDED(hr)) {
            locked = true;
            control->SetTimeout(60);
        }
    }
    if (SUCCEEDED(hr)) {
        DWORD a = 0;
        hr = info->GetDiscSpace(&a, &space.freeBlocks, capacityFromRecorder, &space.used,
                                &space.blockSize, 0, 0);
        if (SUCCEEDED(hr)) {
            // Two-layer DVDs report their layer size; the disc holds both.
            if (book & 0x10000000)
                space.capacity = (book & 0x20000000) ? kDualLayer120mmBlocks : kDualLayer80mmBlocks;
            if (space.blockSize <= 2048) space.blockSize = 2048;
            // A capacity already found by MeasureDisc is kept; the recorder's figure only replaces
            // a 0.
            if (space.capacity == 0) space.capacity = *capacityFromRecorder;
        }
    }
    if (locked) control->Unlock();
    if (control) control->Release();
    if (info) info->Release();
    client->Release();
    return hr;
}

HRESULT MeasureDisc(const CDeviceManager& manager, int index, IUnknown* device,
                    bool wantCapacity, bool wantFree, bool wantUsed, DiscSpace& space) {
    HRESULT hr = S_OK;
    // Free blocks are capacity minus used, so asking for free space needs the used count too.
    if (wantFree || wantUsed) {
        IEngineDiscContent* content = nullptr;
        hr = CoCreateInstance(CLSID_EngineDiscContent, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IEngineDiscContent, (void**)&content);
        if (FAILED(hr)) return hr;
        hr = content->GetUsedBlocks(device, &space.used);
        content->Release();
        if (FAILED(hr) && hr != KVS_E_DEVICE_BUSY)
            hr = ReadUsedBlocksFromVolumeDescriptor(device, &space.used);
    }
    // With only used blocks wanted, the result is that of the read above. Otherwise `hr` is set
    // anew further down, so a failed used-block read does not end the work.
    if (!wantFree && !wantCapacity) return hr;

    IEngineDiscStatus* status = nullptr;
    // Without this interface capacity stays 0, which sends the work to AskRecorder below.
    if (SUCCEEDED(device->QueryInterface(IID_IEngineDiscStatus, (void**)&status)) && status) {
        DWORD discStatus = 0, free = 0, capacityA = 0, capacityB = 0;
        hr = status->GetDiscStatus(&discStatus, &free, &capacityA, &capacityB);
        IEngineDiscAnalysis* analysis = nullptr;
        if (SUCCEEDED(hr))
            hr = CoCreateInstance(CLSID_EngineDiscAnalysis, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDiscAnalysis, (void**)&analysis);
        if (SUCCEEDED(hr)) {
            DWORD analysed = 0;
            analysis->Analyse(status, &analysed);
            analysis->Release();
            space.capacity = ((discStatus & 0x10) || (analysed & 0x10000000)) ? capacityB
                                                                              : capacityA;
        }
        status->Release();
        if (FAILED(hr)) return hr;
    }

    // The mapped flags also decide whether free space is reported at the end: with capacity 1000
    // and used 400, flags 0x1 give 600 free blocks and flags 0x10 give 0.
    DWORD flags = 0;
    hr = GetMappedDiscFlags(device, &flags);
    if (FAILED(hr)) return hr;

    // A used count of 0 is accepted for a disc with flag 0x1 or a bit of 0x648; without them, and
    // with free space wanted, the recorder is asked.
    if (space.capacity == 0 ||
        (wantFree && space.used == 0 && !(flags & 0x1) && !(flags & 0x648))) {
        DWORD capacityFromRecorder = 0;
        hr = AskRecorder(manager, index, device, space, &capacityFromRecorder);
        if (FAILED(hr)) return hr;
    }

    // Only a disc that can take more data has free blocks; never below 0.
    if ((flags & 0x1429) && space.capacity > space.used)
        space.freeBlocks = space.capacity - space.used;
    else
        space.freeBlocks = 0;
    return hr;
}

}  // namespace

HRESULT QueryDiscSpace(const CDeviceManager& manager, int index, bool wantCapacity,
                       bool wantFree, bool wantUsed, DiscSpace& space) {
    space = DiscSpace();
    // A negative index is outside the table as well.
    if (!manager.Engine() || index < 0 || index >= manager.GetTotalDevice()) return E_INVALIDARG;
    IUnknown* device = nullptr;
    HRESULT hr = manager.GetDeviceAt(index, &device);
    if (FAILED(hr)) return hr;
    // Give a drive that was just touched time to settle.
    Sleep(300);
    IEngineDeviceLock* lock = nullptr;
    // The lock is optional: a device without the interface is measured unlocked, but one whose
    // Lock fails is not measured at all.
    if (FAILED(device->QueryInterface(IID_IEngineDeviceLock, (void**)&lock))) lock = nullptr;
    if (lock) {
        hr = lock->Lock();
        if (SUCCEEDED(hr)) {
            hr = MeasureDisc(manager, index, device, wantCapacity, wantFree, wantUsed, space);
            lock->Unlock();
        }
        lock->Release();
    } else {
        hr = MeasureDisc(manager, index, device, wantCapacity, wantFree, wantUsed, space);
    }
    device->Release();
    return hr;
}
