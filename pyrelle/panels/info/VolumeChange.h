#pragma once
// Reading a WM_DEVICECHANGE of a volume.

#include <windows.h>

// For a volume's arrival or removal: the drive ('A' + the lowest bit of the
// unit mask, 0 for an empty mask) and whether only its disc changed.  FALSE
// for every other device change.
BOOL gfnDecodeVolumeChange(WPARAM wParam, LPARAM lParam, int* drive, BOOL* media);
