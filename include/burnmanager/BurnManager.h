#pragma once
// The engine-client classes of the burn manager (BurnManager.dll): option
// set, progress callback, remaining-time estimator and map, data sources,
// recorder manager and burn-job factory, in their current layout.  The
// picture-disc plug-in uses the older layout (BurnManagerOlder.h); a
// translation unit includes one of the two.

#include <burnmanager/EngineClientBase.h>

inline namespace burnmgr_current {
#include <burnmanager/EngineClientClasses.inl>

static_assert(sizeof(CBurnDevUIParam) == 1016, "option set layout");
static_assert(sizeof(CBurnCallback) == 20, "callback layout: three faces, abort flag, window");
static_assert(sizeof(CDirectBurnSource) == 1128, "direct source layout");
static_assert(sizeof(CDiscImageSource) == 312, "image source layout");
}  // namespace burnmgr_current
