#pragma once
// The engine-client classes of the burn manager in the older layout that the
// picture-disc plug-in is built against: 44 option operations, a data source
// without RunEscapeCode, no disc-copy source, a 10-word burn record.  A
// translation unit includes this header or BurnManager.h, not both.

#include <burnmanager/EngineClientBase.h>

inline namespace burnmgr_older {
#define BURNMGR_OLDER_LAYOUT
#include <burnmanager/EngineClientClasses.inl>
#undef BURNMGR_OLDER_LAYOUT

static_assert(sizeof(CBurnDevUIParam) == 984, "older option set layout");
static_assert(sizeof(CBurnCallback) == 20, "callback layout: three faces, abort flag, window");
static_assert(sizeof(CDirectBurnSource) == 316, "older direct source layout: ends after the image builder");
}  // namespace burnmgr_older
