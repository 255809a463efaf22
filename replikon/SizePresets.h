#pragma once
// Target-size presets: INI files with section "TargetSize" (key
// "ItemCount") and sections "TargetSize_0" ... each with "Desc" (the text
// shown, at most 99 characters; the section name when missing) and "Size"
// (decimal megabytes).  DSS.dat beside the program holds the fixed ones,
// DSSCUST.dat in the user data folder the user's own.

#include "afx/Afx.h"

#include <vector>

struct SizePreset {
    CString text;
    int size;
};

#define REPLIKON_FIXED_PRESETS "DSS.dat"
#define REPLIKON_CUSTOM_PRESETS "DSSCUST.dat"

// Where the two files are: beside the program, and in the application's
// user data folder (the program's folder when it has none).
CString GetFixedPresetsPath();
CString GetCustomPresetsPath();

// At most this many presets are read from one file.
const size_t kMaxSizePresets = 1000;

// The presets of a file in file order: those with a size above 0 and,
// with textRequired, a non-empty text; only sections the file holds are
// read, whatever "ItemCount" claims.  None for a missing file.
std::vector<SizePreset> ReadSizePresets(LPCSTR path, BOOL textRequired);
// Writes "ItemCount" and one section per preset; the first failed write
// stops and FALSE is returned.
BOOL WriteSizePresets(LPCSTR path, const std::vector<SizePreset>& presets);
