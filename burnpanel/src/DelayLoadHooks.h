#pragma once
// The host's hook table, as published in GLOBAL_HOOK_ENVIRONMENT_STRING.

#include "burnpanel/BurnPage.h"

// Reads the variable anew: decimal digits only, naming a table that lies in
// the program's own image whose hooks (each may be NULL) point into the
// program's code.  FALSE (no table) for a missing, empty, zero or refused
// value.
BOOL BurnPageHookTable(BURNPAGE_HOOK_TABLE* table);

// The same check on a text and an image: the table's address when it is
// valid for that image, else 0.
ULONG_PTR BurnPageParseHookAddress(LPCSTR text, HMODULE image);
