#pragma once
// The disc-data object: the data of the disc in the active recorder (the
// world's recorder used last): a state word the burns keep with it and the
// volume label of what the disc holds.

#include <engine/BurnEngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "World.h"

namespace txengine {

class DiscData : public ObjectBase, public IBurnDiscData {
public:
    explicit DiscData(std::shared_ptr<World> world) : m_world(std::move(world)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetDataState(DWORD* state) override;
    HRESULT STDMETHODCALLTYPE SetDataState(DWORD state) override;
    HRESULT STDMETHODCALLTYPE GetVolumeLabel(char* label) override;
    HRESULT STDMETHODCALLTYPE ResetData() override;

private:
    // Reads (and, with change, rewrites) the active recorder in one world
    // session.
    HRESULT withRecorder(const char* op, bool change, DWORD* state, DWORD newState);
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
