#pragma once
// How the page writes and groups sizes: the size texts (strings 2002 and
// 2003 of the resource library), sizes normalised to the units disc makers
// count in, and the drive a path lies on.

#include "afx/Afx.h"

// The text of a size: up to 2^30 bytes string 2002 with the megabytes and
// two decimals, above it string 2003 with the gigabytes.  hResource NULL or
// a missing string: "%s MB" and "%s GB".
CString SpaceSizeText(HINSTANCE hResource, ULONGLONG bytes);

// Megabytes counted as 1,000,000 bytes, above 1000 of them scaled by
// 1024/1000, then given back as bytes of 2^20.
ULONGLONG SpaceNormalised(ULONGLONG bytes);

// The drive a path lies on: "X:" for a path that starts with a letter and a
// colon (or is a single letter); "\\server\share" for a network path;
// "C:" for anything else.
CString SpaceDriveOfPath(LPCTSTR path);

// The free bytes on a drive (as SpaceDriveOfPath gives it) the caller may
// use; 0 when they cannot be read.
ULONGLONG SpaceFreeBytes(const CString& drive);
