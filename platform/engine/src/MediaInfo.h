#pragma once
// Media information for a drive path ("E:"): the kind of disc and its
// volume's size.

#include <engine/EngineInterfaces.h>

#include "ComBase.h"
#include "Drive.h"

namespace txengine {

class MediaInfo : public ObjectBase, public IEngineMediaInfo {
public:
    explicit MediaInfo(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE Open(const char* path, int, int) override;
    HRESULT STDMETHODCALLTYPE GetKind(DWORD* kind) override;
    HRESULT STDMETHODCALLTYPE GetVolume(IUnknown** volume) override;
    HRESULT STDMETHODCALLTYPE GetValue(int* value) override;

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
