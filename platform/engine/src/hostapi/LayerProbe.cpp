/*
 * Answers whether a recorder writes double-layer discs. LayerProbe must be initialised before it
 * hands out a LayerDevices object, which shares its world. SelectDevice then stores the recorder's
 * letter, and the later questions, those of the inherited disc-information face included, work on
 * that letter.
 */
#include "hostapi/LayerProbe.h"

#include <cstdio>
#include <new>

#include "Drive.h"
#include "hostapi/ActiveRecorder.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE LayerProbe::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineLayerProbe>(this, riid, IID_IEngineLayerProbe, ppv);
}

HRESULT STDMETHODCALLTYPE LayerProbe::Initialize(int option1, int option2, int option3, int option4, int option5,
                                                 HMODULE module1, HMODULE module2) {
    const int options[5] = {option1, option2, option3, option4, option5};
    for (int i = 0; i < 5; ++i) m_options[i] = options[i];
    m_modules[0] = module1;
    m_modules[1] = module2;
    // The flag is set after the options and modules are stored, so GetDeviceManager does not find
    // it set before they are in place.
    InterlockedExchange(&m_initialised, 1);
    char detail[48];
    std::snprintf(detail, sizeof detail, "%d,%d,%d,%d,%d", option1, option2, option3, option4, option5);
    m_world->log(0, "Initialize", detail, S_OK);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE LayerProbe::GetDeviceManager(IUnknown** manager) {
    if (!manager) return E_POINTER;
    *manager = nullptr;
    HRESULT hr = S_OK;
    if (!m_initialised) {
        hr = E_UNEXPECTED;
    } else {
        LayerDevices* devices = new (std::nothrow) LayerDevices(m_world);
        if (!devices) hr = E_OUTOFMEMORY;
        else *manager = static_cast<IEngineLayerDevices*>(devices);
    }
    m_world->log(0, "GetDeviceManager", "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE LayerDevices::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // The class inherits IUnknown through two interfaces, so a plain cast would be ambiguous.
    // IUnknown is answered through IEngineLayerDevices each time, because COM identity needs the
    // same pointer for the same object.
    if (answerInterface<IEngineLayerDevices>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineLayerDevices>(riid, IID_IEngineLayerDevices, this, ppv) ||
        answerInterface<IBurnDiscInfo>(riid, IID_IBurnDiscInfo, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE LayerDevices::SelectDevice(int address1, int address2) {
    char letter = 0;
    HRESULT hr = S_OK;
    {
        WorldSession session(*m_world);
        letter = letterForAddress(session, address1, address2);
        RecorderState r;
        hr = letter ? Drive(m_world, letter).findPresent(session, &r) : E_INVALIDARG;
    }
    // A failed selection clears the earlier choice as well, so later questions cannot be answered
    // for the wrong recorder.
    InterlockedExchange(&m_letter, SUCCEEDED(hr) ? letter : 0);
    char detail[32];
    std::snprintf(detail, sizeof detail, "%d,%d", address1, address2);
    m_world->log(letter, "SelectDevice", detail, hr);
    return hr;
}

BOOL STDMETHODCALLTYPE LayerDevices::IsDoubleLayerWriter() {
    // One copy of the letter serves the whole call, so a SelectDevice on another thread cannot
    // make the read and the log name different recorders.
    char letter = (char)m_letter;
    RecorderState r;
    BOOL writes = FALSE;
    HRESULT hr = letter ? Drive(m_world, letter).read(&r) : ENGINE_E_NOT_BOUND;
    // Either double-layer format is enough. A failed read also answers FALSE; only the log tells
    // the two cases apart.
    if (SUCCEEDED(hr)) writes = (r.doubleLayer & (ENGINE_DL_DVDPLUSR | ENGINE_DL_DVDR)) ? TRUE : FALSE;
    m_world->log(letter, "IsDoubleLayerWriter", writes ? "1" : "0", hr);
    return writes;
}

}  // namespace txengine
