#pragma once
// Number, date and name formatting, and dialog-unit scaling.

#include "afx/Afx.h"

// Local date (short form) and time (no seconds) separated by a blank.
void gfnFileTimeToString(const FILETIME* time, char* text);
// The 64-bit number with "," between groups of three digits; the text
// lives in a shared static buffer (not for several threads at once).
const char* gfnFormatThousands(DWORD* low, DWORD* high, char* text);
// "YYMMDD_NN" of today with a counter that runs from 1 to 99 and wraps.
void gfnMakeDatedName(char* name);
// The same for a given date (the counter is shared).
void gfnMakeDatedNameFor(const SYSTEMTIME& date, char* name);
// Window size scaled by 8 / the dialog base unit's width.
void gfnGetScaledWindowSize(int size[2], CWnd* wnd);
