#pragma once
// The disc-information face that the device controller and the dual-layer
// probe's device manager share: the layers and room of the disc in the
// recorder the object has chosen.

#include <engine/BurnEngineInterfaces.h>

#include <memory>

#include "World.h"

namespace txengine {

class DiscCapacityFace : public IBurnDiscInfo {
public:
    HRESULT STDMETHODCALLTYPE QueryDVDCapacity(DWORD* discFlags, BURN_DVD_LAYERS* layers, DWORD* usableBlocks,
                                               DWORD* capacityBlocks) override;
    HRESULT STDMETHODCALLTYPE QueryCDCapacity(DWORD* discFlags, DWORD* usableBlocks) override;

protected:
    // The world of the object and the letter of its recorder (0: none).
    virtual const std::shared_ptr<World>& faceWorld() const = 0;
    virtual char faceLetter() const = 0;

private:
    // The chosen recorder's disc, readable now.
    HRESULT readDisc(const char* op, RecorderState* r) const;
};

}  // namespace txengine
