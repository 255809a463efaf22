#pragma once
// Disc preparation: the blocks a layout takes on the disc in a given UDF
// format, measured by writing nothing.

#include <engine/EngineInterfaces.h>

#include <memory>

#include "ComBase.h"
#include "World.h"

namespace txengine {

class DiscPreparation : public ObjectBase, public IEngineDiscPreparation {
public:
    explicit DiscPreparation(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT
    // formatCode 2, 3, 4: UDF 1.50, 2.00, 2.01; second receives the free
    // blocks of the disc when discStatus is given.
    HRESULT STDMETHODCALLTYPE EstimateBlocks(IUnknown* discStatus, int formatCode, DWORD mode, IUnknown* rootFolder,
                                             DWORD* blocks, DWORD* second) override;

private:
    std::shared_ptr<World> m_world;
};

}  // namespace txengine
