#pragma once
// Module-wide state of the engine DLL: its instance handle and the count of
// live objects and locks that DllCanUnloadNow looks at.

#include <windows.h>

namespace txengine {

extern HINSTANCE g_module;
void moduleAddRef();
void moduleRelease();
LONG moduleCount();

}  // namespace txengine
