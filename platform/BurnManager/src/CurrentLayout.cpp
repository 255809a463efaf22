// The burn manager's members of the engine-client classes in their current
// layout (the wizard burn pages and the wizard task).
#include <burnmanager/BurnManager.h>

#include "LayoutMembers.inl"
