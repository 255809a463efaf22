#pragma once
// Names of media kinds for display, from the resource library's texts.
// Shared by Pyrelle and Replikon.

#include "afx/Afx.h"

// The medium named by disc-state flags (TXDEVMGR's flag words) or by
// capability-style kind bits; a double-layer medium (0x800000) gets " DL".
// Empty when the flags name no single known medium.
void gfnGetMediaCapsName(DWORD flags, CString* name);

// The disc type named by book-type flags; " DL" for two layers
// (0x10000000).  Empty for an unknown type.
void gfnGetDiscTypeName(DWORD bookFlags, CString* name);
