#pragma once
// Whether a data or MP3 layout fits on the disc in the recorder: the disc's
// room for a file system, and the blocks a layout will take.  Sizes are in
// bytes; engine blocks are 2048 bytes.

#include <windows.h>
#include <objbase.h>

struct BURN_REQUEST;

// The room on the disc for a file-system code (-1: any), from the device
// list's disc state.  E_FAIL when the disc offers no room.
HRESULT gfnGetDiscFreeBytes(int drive, DWORD fileSystem, ULONGLONG* out);
// 1 when `bytes` do not fit, 0 when they do (and for no recorder), the
// failure code (negative) when the room cannot be read.
int gfnExceedsDiscSpace(int drive, DWORD fileSystem, ULONGLONG bytes);
// The request's layout against the disc: 1 does not fit, 0 fits, a negative
// failure code when it could not be checked; callers treat any nonzero
// answer as "cannot be written".
int gfnCheckLayoutSpace(const BURN_REQUEST* request);
// The bytes a detached layout image will take on the disc: through the
// engine's disc preparation for the UDF file systems of DVDs, else the
// image's size plus, while the disc stays open (closeFlag), the room of a
// further session.
HRESULT gfnEstimateLayoutBytes(IUnknown* image, int drive, DWORD fileSystem, DWORD closeFlag, BOOL closeDisc,
                               ULONGLONG* out);
