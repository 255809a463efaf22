#pragma once
// Used blocks of a data disc read from its ISO 9660 primary volume
// descriptor, for when the engine cannot say how much of the disc is used.

#include <windows.h>
#include <objbase.h>

// `device` is an engine device object; `used` gets the volume space size
// of the last session's descriptor, 0 when none is found.
HRESULT ReadUsedBlocksFromVolumeDescriptor(IUnknown* device, DWORD* used);
