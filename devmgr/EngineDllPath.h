#pragma once
// File path of an engine class's in-process server, from the registry.

#include <windows.h>

// `path` holds 260 bytes.  S_FALSE when it is NULL.
HRESULT ReadEngineDllPath(const CLSID* clsid, char* path);
