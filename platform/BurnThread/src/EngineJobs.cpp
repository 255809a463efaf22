// The engine's jobs on a recorder named by its drive letter: erase a disc,
// record an image file.
#include <engine/EngineInterfaces.h>

#include <cctype>

#include "BuildCore.h"
#include "StageProgress.h"

namespace btcore {

namespace {

HRESULT FindDevice(char letter, IEngineDevice** device) {
    *device = nullptr;
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDeviceManager,
                                  (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    hr = ENGINE_E_DEVICE_GONE;
    letter = (char)toupper((unsigned char)letter);
    for (int i = 0; i < count; ++i) {
        char* name = nullptr;
        if (manager->GetDeviceName(i, &name) != S_OK || !name || name[0] != '<' ||
            toupper((unsigned char)name[1]) != letter)
            continue;
        IUnknown* unknown = nullptr;
        hr = manager->GetDevice(i, &unknown);
        if (SUCCEEDED(hr)) {
            hr = unknown->QueryInterface(IID_IEngineDevice, (void**)device);
            unknown->Release();
        }
        break;
    }
    manager->Release();
    return hr;
}

}  // namespace

HRESULT EraseDisc(char drive, bool full, CoreHooks& hooks) {
    IEngineDevice* device = nullptr;
    HRESULT hr = FindDevice(drive, &device);
    if (FAILED(hr)) return hr;
    Stages stages(hooks);
    stages.Add(kRecord, 1);
    StageSink sink(stages, kRecord);
    hooks.Phase(kPhaseRecording);
    hooks.Status("Erasing the disc");
    hr = device->Erase(full ? (int)ENGINE_ERASE_FULL : 0, &sink);
    device->Release();
    if (stages.Cancelled() && SUCCEEDED(hr)) hr = E_ABORT;
    if (SUCCEEDED(hr)) hooks.Phase(kPhaseRecorded);
    return hr;
}

HRESULT RecordImage(const std::string& image, char drive, CoreHooks& hooks, int from, int to, bool simulate) {
    IEngineDevice* device = nullptr;
    HRESULT hr = FindDevice(drive, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    IEngineImageBurner* burner = nullptr;
    hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                              (void**)&burner);
    if (SUCCEEDED(hr)) {
        Stages stages(hooks);
        stages.Add(kConvert, from);
        stages.Add(kRecord, to - from);
        stages.Add(kImage, 100 - to);
        StageSink sink(stages, kRecord);
        hr = burner->Burn(image.c_str(), control, &sink, simulate ? ENGINE_BURN_SIMULATE : 0, 0);
        if (stages.Cancelled() && SUCCEEDED(hr)) hr = E_ABORT;
    }
    if (burner) burner->Release();
    if (control) control->Release();
    device->Release();
    return hr;
}

}  // namespace btcore
