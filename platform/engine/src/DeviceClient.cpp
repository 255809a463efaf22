#include "DeviceClient.h"

#include "RecorderClient.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE DeviceClient::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IEngineDeviceClient>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineDeviceClient>(riid, IID_IEngineDeviceClient, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE DeviceClient::Bind(IUnknown* deviceControl, IUnknown** bound) {
    if (!bound) return E_POINTER;
    *bound = nullptr;
    Drive* drive = driveOf(deviceControl);
    if (!drive) {
        m_world->log(0, "Bind", "", E_INVALIDARG);
        return E_INVALIDARG;
    }
    RecorderState r;
    HRESULT hr = drive->read(&r);
    if (SUCCEEDED(hr)) hr = drive->fault("Bind");
    if (SUCCEEDED(hr)) {
        // The client works in the world of the device it was bound to.
        RecorderClient* client = new (std::nothrow) RecorderClient(drive->world(), drive->letter());
        if (!client) hr = E_OUTOFMEMORY;
        else *bound = static_cast<IEngineRecorderClient*>(client);
    }
    drive->log("Bind", "", hr);
    return hr;
}

}  // namespace txengine
