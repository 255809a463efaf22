#pragma once
// Capacity, used and free blocks and block size of the disc in a recorder.

#include <windows.h>

class CDeviceManager;

struct DiscSpace {
    DWORD capacity = 0;
    DWORD freeBlocks = 0;
    DWORD used = 0;
    DWORD blockSize = 2048;
};

// Fills `space` as far as it gets; `wantFree`, `wantUsed` and
// `wantCapacity` say which values the caller asks for.
HRESULT QueryDiscSpace(const CDeviceManager& manager, int index, bool wantCapacity,
                       bool wantFree, bool wantUsed, DiscSpace& space);
