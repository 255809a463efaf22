#pragma once
// The maker's address service: builds the address of a product page from
// the product's key name, version, page code and the base address.

#include <windows.h>

// Nonzero with the address in lpszUrl (MAX_PATH characters); 0 when an
// argument is missing or the address does not fit.
int snGetPushURL(LPCSTR lpszKeyName, LPCSTR lpszVersion, LPCSTR lpszCode, LPCSTR lpszBase, LPSTR lpszUrl);
