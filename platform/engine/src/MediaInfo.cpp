/*
 * Answers questions about the disc in one drive of a virtual recorder. Open checks the path and
 * keeps the drive letter; every later query passes through current(), which reads the drive's
 * state afresh, so only the letter is carried from call to call. Queries clear their outputs
 * before they read, so a failed call leaves zeros or a null pointer behind.
 */
#include "MediaInfo.h"

#include "VRControl.h"

namespace txengine {

HRESULT STDMETHODCALLTYPE MediaInfo::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered through IEngineMediaInfo, because the object has two interface bases
    // and COM expects one and the same IUnknown pointer for its identity.
    if (answerInterface<IEngineMediaInfo>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineMediaInfo>(riid, IID_IEngineMediaInfo, this, ppv) ||
        answerInterface<IEngineMenuSpace>(riid, IID_IEngineMenuSpace, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// The order of the tests matters: a blank disc is reported as blank whatever its content text
// says, and a pressed medium never is. Except for an empty drive, the medium's bit is joined in,
// so a CD-R with unnamed content gives ENGINE_KIND_CD_DATA with ENGINE_KIND_MEDIUM_CDR.
DWORD MediaInfo::kindOf(const RecorderState& r) {
    if (!r.hasDisc()) return ENGINE_KIND_NO_DISC;
    DWORD bit = r.medium->kindBit;
    if (r.condition == DiscCondition::Blank && !r.medium->rom) return ENGINE_KIND_BLANK | bit;
    if (r.content == "audio") return ENGINE_KIND_CD_AUDIO | bit;
    if (r.content == "video") return ENGINE_KIND_DVD_VIDEO | bit;
    if (r.content == "vr") return ENGINE_KIND_VR | bit;
    return (r.medium->dvd ? ENGINE_KIND_DVD_DATA : ENGINE_KIND_CD_DATA) | bit;
}

// The gate before each query: the first failure wins, so a busy drive hides a fault set for op.
// The letter is copied once, so an Open on another thread cannot change the drive halfway through.
HRESULT MediaInfo::current(RecorderState* r, const char* op) {
    char letter = (char)m_letter;
    if (!letter) return E_UNEXPECTED;  // not opened
    Drive drive(m_world, letter);
    HRESULT hr = drive.read(r);
    if (SUCCEEDED(hr) && Drive::busy(*r)) hr = ENGINE_E_BUSY;
    if (SUCCEEDED(hr)) hr = drive.fault(op);
    return hr;
}

HRESULT STDMETHODCALLTYPE MediaInfo::Open(const char* path, int, int) {
    if (!path || !path[0]) return E_INVALIDARG;
    char letter = (char)toupper((unsigned char)path[0]);
    // Takes "E", "e:" and "E:\folder" alike, since nothing after the colon is looked at; "EX" is
    // refused.
    if (letter < 'A' || letter > 'Z' || (path[1] && path[1] != ':')) return E_INVALIDARG;
    Drive drive(m_world, letter);
    RecorderState r;
    HRESULT hr = drive.read(&r);
    if (SUCCEEDED(hr)) hr = drive.fault("OpenMedia");
    // Stored only on success, so a failed Open leaves an earlier drive selected.
    if (SUCCEEDED(hr)) InterlockedExchange(&m_letter, letter);
    m_world->log(letter, "OpenMedia", path, hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE MediaInfo::GetKind(DWORD* kind) {
    if (!kind) return E_POINTER;
    *kind = 0;
    RecorderState r;
    HRESULT hr = current(&r, "GetKind");
    // A unit that is not ready counts as no disc and the call still succeeds; GetVolume and
    // GetValue return the failure instead.
    if (SUCCEEDED(hr)) *kind = SUCCEEDED(Drive::unitState(r, nullptr)) ? kindOf(r) : ENGINE_KIND_NO_DISC;
    m_world->log((char)m_letter, "GetKind", std::to_string(*kind), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE MediaInfo::GetVolume(IUnknown** volume) {
    if (!volume) return E_POINTER;
    *volume = nullptr;
    RecorderState r;
    HRESULT hr = current(&r, "GetVolume");
    if (SUCCEEDED(hr)) hr = Drive::unitState(r, nullptr);
    if (SUCCEEDED(hr)) {
        // The volume keeps the block count of this moment and does not follow later recording.
        EngineVolume* v = new (std::nothrow) EngineVolume(r.used);
        if (!v) hr = E_OUTOFMEMORY;
        else *volume = static_cast<IEngineVolume*>(v);
    }
    m_world->log((char)m_letter, "GetVolume", "", hr);
    return hr;
}

// The value is the disc's track count.
HRESULT STDMETHODCALLTYPE MediaInfo::GetValue(int* value) {
    if (!value) return E_POINTER;
    *value = 0;
    RecorderState r;
    HRESULT hr = current(&r, "GetValue");
    if (SUCCEEDED(hr)) hr = Drive::unitState(r, nullptr);
    if (SUCCEEDED(hr)) *value = r.tracks;
    m_world->log((char)m_letter, "GetValue", std::to_string(*value), hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE MediaInfo::GetDiscFlags(DWORD* flags) {
    if (!flags) return E_POINTER;
    *flags = 0;
    RecorderState r;
    HRESULT hr = current(&r, "GetDiscFlags");
    // When the unit state fails, the flags stay 0 and the call still returns success.
    if (SUCCEEDED(hr) && SUCCEEDED(Drive::unitState(r, nullptr))) {
        *flags = Drive::rawFlags(r);
        // The recorded titles of a DVD+RW stay when the recorder can write
        // the disc in place.
        if ((r.medium->kindFlags & ENGINE_DISC_DVDPLUSRW) && Drive::canWrite(r) && VRControl::isVR(r) &&
            r.vrTitles > 0)
            *flags |= ENGINE_DISC_VR_KEEPABLE;
    }
    m_world->log((char)m_letter, "GetDiscFlags", std::to_string(*flags), hr);
    return hr;
}

// Either output may be null. reservedSectors is only ever set to 0, and state becomes
// ENGINE_MENU_SPACE_FREE only when every check has passed.
HRESULT STDMETHODCALLTYPE MediaInfo::GetMenuSpace(DWORD* state, DWORD* reservedSectors, int, int) {
    if (state) *state = 0;
    if (reservedSectors) *reservedSectors = 0;
    RecorderState r;
    HRESULT hr = current(&r, "GetMenuSpace");
    if (SUCCEEDED(hr)) hr = Drive::unitState(r, nullptr);
    // The engine does not record video-recording discs, so it keeps no menu
    // area on one either.
    if (SUCCEEDED(hr) && VRControl::isVR(r)) hr = ENGINE_E_PLUS_VR_REFUSED;
    if (SUCCEEDED(hr) && state) *state = ENGINE_MENU_SPACE_FREE;
    m_world->log((char)m_letter, "GetMenuSpace", state ? std::to_string(*state) : "", hr);
    return hr;
}

HRESULT STDMETHODCALLTYPE EngineVolume::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IEngineVolume>(this, riid, IID_IEngineVolume, ppv);
}

}  // namespace txengine
