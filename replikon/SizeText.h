#pragma once
// Byte counts as Replikon shows them.

#include "afx/Afx.h"

// The whole part of a non-negative value in groups of three digits
// separated by "," ("0" for 0).
CString FormatThousands(double value);
// The free space of a working folder: the bytes grouped, the bytes unit,
// then four blanks and the size in GB (two decimals) from 1 GB up, else in
// MB (two decimals below 1 MB, grouped whole megabytes above).
CString FormatFreeSpaceText(double freeBytes);
