/*
 * Connects a drive to a new recorder client and turns audio track lists into image files or burned
 * CDs. The client creates its own track list on first request and keeps one reference to it until
 * it is destroyed. A burn runs in two stages: the list is written to a temporary image, then that
 * image goes through Burn to the recorder. Callers pass interface pointers, which driveOf and
 * AudioTrackList::from turn back into engine objects before use.
 */
#include "DeviceClient.h"

#include <new>

#include "AudioTracks.h"
#include "LayoutDocument.h"
#include "ProgressSpan.h"
#include "RecorderClient.h"

namespace txengine {

// IUnknown is answered through IEngineDeviceClient, so that asking for it always yields the same
// pointer, as COM identity requires.
HRESULT STDMETHODCALLTYPE DeviceClient::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (answerInterface<IEngineDeviceClient>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineDeviceClient>(riid, IID_IEngineDeviceClient, this, ppv) ||
        answerInterface<IEngineImageBurner>(riid, IID_IEngineImageBurner, this, ppv) ||
        answerInterface<IEngineTrackListHolder>(riid, IID_IEngineTrackListHolder, this, ppv) ||
        answerInterface<IEngineCdImageWriter>(riid, IID_IEngineCdImageWriter, this, ppv) ||
        answerInterface<IEngineAudioCdWriter>(riid, IID_IEngineAudioCdWriter, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// On failure bound stays null. An object with no drive behind it is logged in this client's own
// world, under letter 0, because there is no drive to log to.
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
    // The fault is asked for only after a successful read, so a real read error takes precedence.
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

DeviceClient::~DeviceClient() {
    if (m_trackList) static_cast<IEngineTrackList*>(m_trackList)->Release();
}

// The list is made on the first call; later calls return the same object, with one more reference
// for the caller.
HRESULT STDMETHODCALLTYPE DeviceClient::GetTrackList(IUnknown** list) {
    if (!list) return E_POINTER;
    *list = nullptr;
    if (!m_trackList) {
        AudioTrackList* made = new (std::nothrow) AudioTrackList();
        if (!made) return E_OUTOFMEMORY;
        // Two threads may both find no list and make one. The exchange stores a list only while
        // the member is still null, so the losing thread releases its own and both go on with the
        // winner's.
        if (InterlockedCompareExchangePointer((void**)&m_trackList, made, nullptr) != nullptr)
            static_cast<IEngineTrackList*>(made)->Release();
    }
    static_cast<IEngineTrackList*>(m_trackList)->AddRef();
    *list = static_cast<IEngineTrackList*>(m_trackList);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DeviceClient::WriteImage(IUnknown* trackList, const char* imagePath, IUnknown* progress,
                                                   const char*, DWORD, int) {
    AudioTrackList* list = AudioTrackList::from(trackList);
    if (!list || !imagePath) return E_INVALIDARG;
    HRESULT hr = list->writeImage(toWide(imagePath), progress);
    m_world->log(0, "WriteAudioImage", imagePath, hr);
    return hr;
}

// Needs a list from this engine and a recorder with a drive behind it; both are checked before any
// file is created.
HRESULT STDMETHODCALLTYPE DeviceClient::Write(IUnknown* trackList, IUnknown* recorderControl, IUnknown* progress,
                                              DWORD flags, int) {
    AudioTrackList* list = AudioTrackList::from(trackList);
    if (!list || !driveOf(recorderControl)) return E_INVALIDARG;
    // The tracks become an audio CD image first, which is then burned.
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder)) return HRESULT_FROM_WIN32(GetLastError());
    // Process id, tick count and object address form the name, so clients in different processes,
    // or living side by side in one, do not share a file.
    std::wstring image = std::wstring(folder) + L"txaudio-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                         std::to_wstring(GetTickCount()) + L"-" + std::to_wstring((uintptr_t)this) + L".ixb";
    // Building the image and burning it handle the same bytes: each is
    // half of the call's one rise from 0 to 100.
    ProgressSpan span(progress);
    span.part(0, 50);
    HRESULT hr = list->writeImage(image, span.run());
    span.part(50, 100);
    if (SUCCEEDED(hr)) hr = Burn(toAnsi(image).c_str(), recorderControl, span.run(), flags, 0);
    // Runs whether or not the build or the burn succeeded, so a failed call does not leave its
    // image behind.
    DeleteFileW(image.c_str());
    return hr;
}

}  // namespace txengine
