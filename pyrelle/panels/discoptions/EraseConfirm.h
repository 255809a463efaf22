#pragma once
// The question before an erase: a disc that can still be written needs no
// erase.  A quick erase of one is refused with a word to the user; a full
// erase is asked about.

#include <windows.h>

// TRUE when the erase of the disc in the drive with the mode (bit 0 a full
// erase) should go ahead.
BOOL gfnConfirmErase(int drive, DWORD mode);
