#pragma once
// The engine's answer for a world it cannot use: a world.ini whose
// recorders contradict each other, or a recorder whose description names a
// disc or content file the engine refuses.  The call log (engine.log in the
// world folder) says which value and why.  A world folder that cannot be
// used answers the system's own error for the path (not found, not a
// folder, name too long).

#include <windows.h>

#define ENGINE_E_BAD_WORLD HRESULT_FROM_WIN32(ERROR_BAD_CONFIGURATION)
