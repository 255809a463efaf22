#pragma once
// The program's help file in the system's help viewer.

#include <windows.h>

// Brings forward the help viewer ("HH Parent") titled viewerTitle when it
// runs; otherwise opens the help file, unless it was opened less than a
// second ago, in which case the viewer is waited for once (1.5 s).  FALSE
// only when the help file could not be opened.
BOOL gfnShowHelpViewer(LPCSTR helpFile, LPCSTR viewerTitle);
