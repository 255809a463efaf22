// The engine's jobs on a recorder named by its drive letter: erase a disc,
// record an image file.
#include <engine/EngineInterfaces.h>

#include <cctype>

#include "BuildCore.h"
#include "StageProgress.h"

namespace btcore {

namespace {

// Matches the second character of names that start with '<', ignoring case, so 'e' finds "<E...".
// On success the caller owns the reference in *device and must release it.
HRESULT FindDevice(char letter, IEngineDevice** device) {
    *device = nullptr;
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineDeviceManager,
                                  (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    // Stands as the result when no name matches, also when the count stays 0; WaitForBlankDisc
    // relies on this code to tell a missing drive from other failures.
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
        // The first match ends the search even if opening it failed, so the caller gets that
        // error.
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
    // The engine may return success after a cancel; turning it into E_ABORT keeps kPhaseRecorded
    // from being reported. A real engine error is kept.
    if (stages.Cancelled() && SUCCEEDED(hr)) hr = E_ABORT;
    if (SUCCEEDED(hr)) hooks.Phase(kPhaseRecorded);
    return hr;
}

HRESULT RecordImage(const std::string& image, char drive, CoreHooks& hooks, int from, int to, bool simulate,
                    const RecordSettings& settings) {
    IEngineDevice* device = nullptr;
    HRESULT hr = FindDevice(drive, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    IEngineImageBurner* burner = nullptr;
    IEngineSpeed* speed = nullptr;
    // Speed choice is optional: a device without this interface still records.
    if (SUCCEEDED(device->QueryInterface(IID_IEngineSpeed, (void**)&speed))) {
        if (settings.speedKBps > 0) speed->SelectSpeed((int)settings.speedKBps);
        else speed->SelectMaxSpeed(-1);
        speed->Release();
    }
    device->SetBurnProof(settings.burnProof ? 1 : 0);
    hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                              (void**)&burner);
    if (SUCCEEDED(hr)) {
        Stages stages(hooks);
        // The three weights add up to 100: from 40 and to 90 give 40, 50 and 10, and the sink
        // feeds the middle one.
        stages.Add(kConvert, from);
        stages.Add(kRecord, to - from);
        stages.Add(kImage, 100 - to);
        StageSink sink(stages, kRecord);
        hr = burner->Burn(image.c_str(), control, &sink, simulate ? ENGINE_BURN_SIMULATE : 0, 0);
        if (stages.Cancelled() && SUCCEEDED(hr)) hr = E_ABORT;
    }
    // Both pointers are still null if their step was not reached, so every outcome shares this
    // cleanup.
    if (burner) burner->Release();
    if (control) control->Release();
    device->Release();
    return hr;
}

HRESULT SetTray(char drive, bool open) {
    IEngineDevice* device = nullptr;
    HRESULT hr = FindDevice(drive, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr)) {
        hr = control->SetTray(open ? 1 : 0);
        control->Release();
    }
    device->Release();
    return hr;
}

HRESULT WaitForBlankDisc(char drive, CoreHooks& hooks) {
    // The result is ignored, so the wait goes on even if the tray did not open.
    SetTray(drive, true);
    hooks.Status("Insert a blank disc for the next copy");
    hooks.Log("Waiting for a blank disc");
    // A drive that stays gone for 5 s ends the wait.
    for (int gone = 0;;) {
        if (hooks.Progress(-1)) return E_ABORT;
        IEngineDevice* device = nullptr;
        // Looking the drive up afresh each round lets one that vanished and came back be found
        // again.
        HRESULT hr = FindDevice(drive, &device);
        DWORD flags = 0;
        if (SUCCEEDED(hr)) {
            hr = device->GetDiscFlags(&flags, nullptr);
            device->Release();
        }
        // Only misses in a row count, as any other result resets to 0; the 51st, after 50 sleeps
        // of 100 ms, returns the device-gone code.
        gone = hr == ENGINE_E_DEVICE_GONE ? gone + 1 : 0;
        if (gone > 50) return hr;
        // Other failures and unsuitable discs just lead to another round, with no time limit but
        // the user's cancel.
        if (SUCCEEDED(hr) && (flags & ENGINE_DISC_WRITABLE) && !(flags & ENGINE_DISC_HOLDS_DATA) &&
            !(flags & ENGINE_DISC_NOT_WRITABLE_HERE))
            return S_OK;
        Sleep(100);
    }
}

}  // namespace btcore
