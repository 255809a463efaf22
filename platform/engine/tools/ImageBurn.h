#pragma once
// Burning an image file to a recorder's blank disc through the engine's
// image burner, with a progress sink that can cancel at a percentage.
// Shared by the engine's helper programs.

#include <engine/EngineInterfaces.h>

#include "FindDevice.h"

// Progress of an engine operation, cancelling when it reaches cancelAt
// percent (never when cancelAt is negative).
class CancelAtProgress : public IEngineProgressEvents2 {
public:
    explicit CancelAtProgress(int cancelAt) : m_cancelAt(cancelAt) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEngineProgressEvents2)) return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override {
        if (cancel) *cancel = m_cancelAt >= 0 && percent >= m_cancelAt;
        return S_OK;
    }

private:
    int m_cancelAt;
};

// Burns `image` (".iso", ".ixb" or ".ixa") to the blank disc of recorder `letter`.
inline HRESULT burnImage(const char* image, char letter, IUnknown* progress) {
    IEngineDevice* device = nullptr;
    HRESULT hr = findDevice(letter, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    IEngineImageBurner* burner = nullptr;
    hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                              (void**)&burner);
    if (SUCCEEDED(hr)) hr = burner->Burn(image, control, progress, 0x4, 0);
    if (burner) burner->Release();
    if (control) control->Release();
    device->Release();
    return hr;
}
