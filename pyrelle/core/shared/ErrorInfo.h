#pragma once
// The module's last error as the maker's programs and libraries store it:
// a message by string id with numeric details, kept through q32Comm.

#include <windows.h>

extern "C" {
// For 30000 < id <= 40000 the text of string `id` of hRes (with the common
// library's own last error text appended when asked) is stored with code
// id - 10000 and `id` is returned; any other id is stored without a text and
// id - 19000 is returned.
__declspec(dllexport) int ktrSetError(HINSTANCE hRes, int id, int detail, int value, BOOL withLibraryInfo);
}
