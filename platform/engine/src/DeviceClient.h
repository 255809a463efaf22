#pragma once
// The device-client class: binds a device's command interface to a new
// recorder client; holds a track list and writes it as an audio CD image or
// to a disc; burns image files.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include <memory>

#include "World.h"

namespace txengine {

class AudioTrackList;

class DeviceClient : public ObjectBase,
                     public IEngineDeviceClient,
                     public IEngineImageBurner,
                     public IEngineTrackListHolder,
                     public IEngineCdImageWriter,
                     public IEngineAudioCdWriter {
public:
    explicit DeviceClient(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    ~DeviceClient() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Bind(IUnknown* deviceControl, IUnknown** bound) override;
    // ImageBurner.cpp
    HRESULT STDMETHODCALLTYPE Burn(const char* imagePath, IUnknown* recorderControl, IUnknown* progress, DWORD flags,
                                   int reserved) override;
    HRESULT STDMETHODCALLTYPE GetTrackList(IUnknown** list) override;
    HRESULT STDMETHODCALLTYPE WriteImage(IUnknown* trackList, const char* imagePath, IUnknown* progress,
                                         const char* tempFolder, DWORD flags, int reserved) override;
    HRESULT STDMETHODCALLTYPE Write(IUnknown* trackList, IUnknown* recorderControl, IUnknown* progress, DWORD flags,
                                    int reserved) override;

private:
    std::shared_ptr<World> m_world;
    AudioTrackList* m_trackList = nullptr;  // made on first use
};

}  // namespace txengine
