/*
 * Answers questions about the video-recording disc in a recorder chosen by index. SelectDevice
 * turns the index into a drive letter kept in m_letter; later calls start from that letter and
 * read the recorder's state again. The disc queries share vrDisc, which answers S_FALSE for a disc
 * that is not a video-recording one, and their counts and codes then stay at 0.
 */
#include "VRControl.h"

namespace txengine {

namespace {
const int kStateNone = 0, kStateNoDisc = 1, kStateOther = 2, kStateVR = 5;
const int kFormatVR = 0x10;
const int kModeVR = 3, kModeVRFinalised = 4;
}  // namespace

HRESULT STDMETHODCALLTYPE VRControl::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IEngineVRControl>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineVRControl>(riid, IID_IEngineVRControl, this, ppv) ||
        answerInterface<IEngineVRDisc>(riid, IID_IEngineVRDisc, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// The index counts present recorders only: with E marked removed and F present, index 0 selects F.
HRESULT STDMETHODCALLTYPE VRControl::SelectDevice(int index) {
    HRESULT hr = E_INVALIDARG;
    char letter = 0;
    {
        WorldSession session(*m_world);
        int i = 0;
        for (const RecorderState& r : session.recorders()) {
            if (!r.present) continue;
            if (i++ == index) {
                letter = r.letter;
                hr = S_OK;
                break;
            }
        }
    }
    // An index that matches nothing arrives here with letter 0, so a failed selection also drops
    // the previous one.
    InterlockedExchange(&m_letter, letter);
    m_world->log(letter, "SelectDevice", std::to_string(index), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE VRControl::Close() {
    InterlockedExchange(&m_letter, 0);
    return S_OK;
}

// S_FALSE is a success code, so callers must compare with S_OK, not use SUCCEEDED, before they
// report values from r.
HRESULT VRControl::vrDisc(RecorderState* r, const char* op) {
    char letter = (char)m_letter;
    if (!letter) return E_UNEXPECTED;
    Drive drive(m_world, letter);
    HRESULT hr = drive.readDisc(r);
    if (SUCCEEDED(hr)) hr = drive.fault(op);
    if (SUCCEEDED(hr) && !isVR(*r)) hr = S_FALSE;
    return hr;
}

// Having no selection is no error here, unlike in vrDisc: the answer is S_OK with state 0.
HRESULT STDMETHODCALLTYPE VRControl::GetState(int* state) {
    if (!state) return E_POINTER;
    *state = kStateNone;
    char letter = (char)m_letter;
    if (!letter) return S_OK;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.read(&r);
    if (SUCCEEDED(hr)) {
        if (FAILED(Drive::unitState(r, nullptr))) *state = kStateNoDisc;
        else *state = isVR(r) ? kStateVR : kStateOther;
    }
    m_world->log(letter, "GetState", std::to_string(*state), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE VRControl::GetValue(int* value) {
    if (!value) return E_POINTER;
    *value = 0;
    RecorderState r;
    HRESULT hr = vrDisc(&r, "GetVRValue");
    if (hr == S_OK) *value = r.vrTitles;
    return hr;
}

HRESULT STDMETHODCALLTYPE VRControl::GetFormat(int* format, int* reserved, int* mode) {
    if (format) *format = 0;
    if (reserved) *reserved = 0;
    if (mode) *mode = 0;
    RecorderState r;
    HRESULT hr = vrDisc(&r, "GetFormat");
    if (hr == S_OK) {
        if (format) *format = kFormatVR;
        if (mode) *mode = r.condition == DiscCondition::Closed ? kModeVRFinalised : kModeVR;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE VRControl::GetBlocks(DWORD* count, DWORD* blockSize) {
    if (count) *count = 0;
    if (blockSize) *blockSize = 2048;
    RecorderState r;
    HRESULT hr = vrDisc(&r, "GetBlocks");
    if (hr == S_OK && count) *count = r.used;
    return hr;
}

HRESULT STDMETHODCALLTYPE VRControl::GetRecordedBytes(ULONGLONG* bytes) {
    if (!bytes) return E_POINTER;
    *bytes = 0;
    RecorderState r;
    HRESULT hr = vrDisc(&r, "GetRecordedBytes");
    // Widened before the product: 2295104 blocks give 4700372992 bytes, which a DWORD cannot hold.
    if (hr == S_OK) *bytes = (ULONGLONG)r.used * 2048;
    return hr;
}

}  // namespace txengine
