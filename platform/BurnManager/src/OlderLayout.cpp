// The burn manager's members of the engine-client classes in the older
// layout (the picture-disc plug-in).
#include <burnmanager/BurnManagerOlder.h>

#define BURNMGR_OLDER_LAYOUT
#include "LayoutMembers.inl"
#undef BURNMGR_OLDER_LAYOUT
