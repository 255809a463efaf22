#pragma once
// Audio track lists: the tracks of an audio CD with their sources, CD-Text
// and catalogue number, and writing them as an audio CD image.

#include <engine/EngineInterfaces.h>

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ComBase.h"

namespace txengine {

class AudioTrack : public ObjectBase, public IEngineTrack {
public:
    AudioTrack() {}
    ~AudioTrack() override;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE SetSourceStream(IUnknown* stream) override;
    HRESULT STDMETHODCALLTYPE SetSourceFile(const char* path, int, int) override;
    HRESULT STDMETHODCALLTYPE SetIsrc(const char* isrc) override;
    HRESULT STDMETHODCALLTYPE SetOption20(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOption22(int) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetOption24(int) override { return S_OK; }

    // The caller's stream (kept with one reference) or a WAV file.
    IAudioSourceStream* stream = nullptr;
    std::string file;
    std::string isrc;
};

class AudioTrackList : public ObjectBase, public IEngineTrackList, public IEngineTrackListSettings {
public:
    AudioTrackList() {}
    ~AudioTrackList() override;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE AddTrack(IUnknown** track) override;
    HRESULT STDMETHODCALLTYPE SetCatalog(const char* catalog) override;
    HRESULT STDMETHODCALLTYPE SetCdText(int track, int packType, int, const char* text) override;
    HRESULT STDMETHODCALLTYPE SetCdTextLanguage(int, int language) override;
    HRESULT STDMETHODCALLTYPE SetTrackModeA(int value) override { return keep(4, value); }
    HRESULT STDMETHODCALLTYPE SetOption6(int value) override { return keep(6, value); }
    HRESULT STDMETHODCALLTYPE SetTrackModeB(int value) override { return keep(7, value); }
    HRESULT STDMETHODCALLTYPE SetOption11(int value) override { return keep(11, value); }
    HRESULT STDMETHODCALLTYPE SetOption13(int value) override { return keep(13, value); }

    // Writes the list as an ".ixb" or ".ixa" audio CD image; progress as
    // the image objects report it.
    HRESULT writeImage(const std::wstring& path, IUnknown* progress);

    // The list behind an interface pointer the engine handed out, or NULL.
    static AudioTrackList* from(IUnknown* obj);
    // The tracks in order, one reference each for the caller.
    std::vector<AudioTrack*> tracks();

private:
    HRESULT keep(int slot, int value);

    std::mutex m_lock;
    std::vector<AudioTrack*> m_tracks;  // one reference each
    std::string m_catalog;
    std::map<std::pair<int, int>, std::string> m_cdText;  // (track, pack) -> text
    int m_language = 0;
    std::map<int, int> m_settings;
};

}  // namespace txengine
