#pragma once
// The product's per-user registry key and the recorder last used, kept
// there as "DefaultDriveLetter".

#include <windows.h>

// "SOFTWARE\Talix Systems\" + product key name + "\" + product version of
// the module hInst (from q32Cfg); FALSE for a null `out` or a missing name.
BOOL gfnGetProductRegistryKey(HINSTANCE hInst, char* out);
// Writes the letter (one character, "0" for drive 0) as REG_SZ under
// HKEY_CURRENT_USER product key + "\" + module sub-key (or "COMMON" when
// that name is missing).  Failures are silent.
void gfnWriteDefaultDriveLetter(HINSTANCE hInst, int drive);
