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
// Writes a text value (REG_SZ) under the same key; FALSE on failure.
BOOL gfnWriteModuleRegistryText(HINSTANCE hInst, LPCSTR valueName, LPCSTR text);
// A drive kept as the first character of a text value under that key: 0
// for "0", else the character (0 to 255, letters in upper case).  A
// missing key or value, or an empty text, gives `current`; a missing
// product key or module sub-key name gives 0.
int gfnReadModuleDriveValue(HINSTANCE hInst, LPCSTR valueName, int current);
