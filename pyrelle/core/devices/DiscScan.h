#pragma once
// The engine's disc scan of a rewritable disc that holds a continuable UDF
// file system.

#include "afx/Afx.h"

// TRUE when the disc in the recorder can be scanned.  discFlags gets the
// disc-state flags, messageId the low 16 bits of the last engine result (a
// message id when a step failed, else 0); either may be NULL.
BOOL gfnCanScanDisc(int letter, DWORD* discFlags, int* messageId);
// Runs the scan (the engine's result), or tells the user why it cannot run:
// 0x80041454 when the recorder is in use, S_FALSE when the disc does not
// qualify.
HRESULT gfnScanDisc(int letter, CWnd* parent);
