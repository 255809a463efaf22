#pragma once
// The engine's command buffer, which drive replies are written into.

#include <windows.h>

struct IEngineDeviceControl;

// The buffer when the engine offers one of at least `needed` bytes, else
// NULL: a reply is never written past the size the engine reports.
BYTE* CommandBufferFor(IEngineDeviceControl* control, int needed);
