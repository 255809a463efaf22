#pragma once
// The media the device controller's kind tests stand for (the table in
// engine/BurnEngineInterfaces.h) and the layer record of a DVD.

#include <engine/BurnEngineInterfaces.h>

#include "World.h"

namespace txengine {

// kind: '3', '4', '5', '7', '8', 'A' or 'B'.  FALSE without a disc.
bool isMediaKind(const RecorderState& r, char kind);
// The layer record of the disc in r (which holds one).
BURN_DVD_LAYERS layersOf(const RecorderState& r);

}  // namespace txengine
