#pragma once
// Write-speed arithmetic: the KB/s that make up one x for a measured speed,
// big-endian readers for drive answers and the distinct-speed list.
// Speeds are KB/s (1000 bytes); nominal 1x is 176 KB/s for a CD and
// 1385 KB/s for a DVD.

#include <windows.h>

// KB/s of 1x for a speed, after snapping the speed to the x steps drives use.
DWORD gfnGetKBpsPerX(BOOL isDVD, DWORD speed);

DWORD gfnReadBE32(const BYTE* bytes);
WORD gfnReadBE16(const BYTE* bytes);

// Appends speed to speeds[count] unless it is already there, not above
// step / 2, not below top + 2 * step, or the list holds capacity speeds.
// Returns the new count.
int gfnAddDistinctSpeed(DWORD speed, DWORD* speeds, int count, DWORD top, DWORD step, int capacity);
