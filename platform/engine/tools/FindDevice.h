#pragma once
// The device object of the recorder with a drive letter, found through the
// device manager's names as the engine's callers find it.  Shared by the
// engine's helper programs.

#include <engine/EngineInterfaces.h>

inline HRESULT findDevice(char letter, IEngineDevice** device) {
    *device = nullptr;
    IEngineDeviceManager* manager = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineDeviceManager, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IEngineDeviceManager, (void**)&manager);
    if (FAILED(hr)) return hr;
    int count = 0;
    manager->GetDeviceCount(&count);
    hr = E_INVALIDARG;
    for (int i = 0; i < count; ++i) {
        char* name = nullptr;
        if (manager->GetDeviceName(i, &name) != S_OK || !name || name[0] != '<' || name[1] != letter) continue;
        IUnknown* unk = nullptr;
        hr = manager->GetDevice(i, &unk);
        if (SUCCEEDED(hr)) {
            hr = unk->QueryInterface(IID_IEngineDevice, (void**)device);
            unk->Release();
        }
        break;
    }
    manager->Release();
    return hr;
}
