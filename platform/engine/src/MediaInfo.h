#pragma once
// Media information for a drive path ("E:"): the kind of disc, its
// volume's size, its flag word and the menu space of a video-recording disc.

#include <engine/BurnEngineInterfaces.h>

#include "ComBase.h"
#include "Drive.h"

namespace txengine {

class MediaInfo : public ObjectBase, public IEngineMediaInfo, public IEngineMenuSpace {
public:
    explicit MediaInfo(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    // IEngineMediaInfo and IEngineMenuSpace
    HRESULT STDMETHODCALLTYPE Open(const char* path, int, int) override;
    // IEngineMediaInfo
    HRESULT STDMETHODCALLTYPE GetKind(DWORD* kind) override;
    HRESULT STDMETHODCALLTYPE GetVolume(IUnknown** volume) override;
    HRESULT STDMETHODCALLTYPE GetValue(int* value) override;
    HRESULT STDMETHODCALLTYPE GetDiscFlags(DWORD* flags) override;
    // IEngineMenuSpace
    HRESULT STDMETHODCALLTYPE GetMenuSpace(DWORD* state, DWORD* reservedSectors, int, int) override;

    // Kind word of a recorder's disc (ENGINE_KIND_*).
    static DWORD kindOf(const RecorderState& r);

private:
    HRESULT current(RecorderState* r, const char* op);
    std::shared_ptr<World> m_world;
    volatile LONG m_letter = 0;
};

// The volume of a disc: its recorded blocks.
class EngineVolume : public ObjectBase, public IEngineVolume {
public:
    explicit EngineVolume(DWORD blocks) : m_blocks(blocks) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    DWORD STDMETHODCALLTYPE GetBlockCount() override { return m_blocks; }

private:
    DWORD m_blocks;
};

}  // namespace txengine
