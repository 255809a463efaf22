#include "DeviceClient.h"

#include "RecorderClient.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE DeviceClient::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineDeviceClient>(this, riid, IID_IEngineDeviceClient, ppv);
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
