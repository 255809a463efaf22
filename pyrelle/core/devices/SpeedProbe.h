#pragma once
// Write speeds of a recorder: from the engine's write-speed list, or probed
// from the drive itself (capabilities mode page and performance data) when
// the engine offers no list.

#include <windows.h>

struct IUnknown;
struct IEngineDeviceControl;

// Speeds (KB/s) the drive reports, highest first, at most capacity of them;
// returns their count (0 for a null control or a busy drive).
int gfnProbeDriveSpeeds(IEngineDeviceControl* control, BOOL isDVD, DWORD* speeds, int capacity);

// Highest write speed of the inserted disc from the drive probe; perX gets
// the KB/s of 1x.  out = 0 and perX = 1 when no speed is found (FALSE).
BOOL gfnGetDriveMaxWriteSpeed(IUnknown* device, DWORD* out, DWORD* perX);

// The same from the engine's write-speed list.
BOOL gfnGetMaxWriteSpeed(IUnknown* device, DWORD* out, DWORD* perX);
