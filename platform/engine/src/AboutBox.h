#pragma once
// The engine's about box: a small modal dialog built in memory.

#include <windows.h>

namespace txengine {

// Shows the about box over parent until the user closes it.
HRESULT showAboutBox(HWND parent, int recorderCount);

}  // namespace txengine
