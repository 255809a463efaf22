#pragma once
// The audio DVD writers of the device-client class: a track list, or menu
// records with one stream per title, built into a DVD-Video folder or an
// image file of one.

#include <engine/EngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "World.h"

namespace txengine {

class AudioDvdWriter : public ObjectBase, public IEngineAudioDvdWriter, public IEngineAudioDvdMenuWriter {
public:
    explicit AudioDvdWriter(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE WriteImage(IUnknown* trackList, const char* imagePath, const char* volumeLabel,
                                         const char* tempFolder, DWORD flags, int reserved,
                                         IUnknown* progress) override;
    HRESULT STDMETHODCALLTYPE WriteFolder(IUnknown* trackList, const char* folder, const char* tempFolder, int, int,
                                          IUnknown* progress) override;
    HRESULT STDMETHODCALLTYPE WriteImage(const AUDIO_DVD_MENU* menu, const char* imagePath, const char* volumeLabel,
                                         const char* tempFolder, int, int, IUnknown* progress) override;
    HRESULT STDMETHODCALLTYPE WriteFolder(const AUDIO_DVD_MENU* menu, const char* folder, const char* tempFolder, int,
                                          int, IUnknown* progress) override;

private:
    std::shared_ptr<World> m_world;
};

// Creation on the device-client class: the audio DVD writers for their
// interface ids, the device client for every other.
HRESULT MakeDeviceClientObject(const std::shared_ptr<World>& world, REFIID riid, void** ppv);

}  // namespace txengine
