#pragma once
// The playing length of an MP3 file as the MP3 list shows it:
// "minutes:seconds:CD frames" (75 frames a second).

#include "afx/Afx.h"

// FALSE for a missing argument, a name without the extension ".MP3", or a
// file the video library reports as something else; TRUE with an empty
// text when the library cannot read the file.
BOOL gfnGetMp3Length(const char* path, CString* text);

// The text of a length given as a sample count at a rate: the video
// library's own record fields.  Empty for a rate of 0.
CString gfnFormatMp3Length(DWORD samples, DWORD unitsPerSecond, DWORD frameCount, DWORD frameRate);
