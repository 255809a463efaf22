#pragma once
// The last error as the maker's programs and libraries store it: a message
// by string id with numeric details, kept in q32Comm's error store.
//
// Pyrelle and Replikon link it statically (target ktrerror).  The libraries
// that host programs load export it under its own name (target ktrerror_dll,
// which links its object into the library and exports ktrSetError).

#include <windows.h>

#if defined(KTRERROR_EXPORTS)
#define KTRERROR_API __declspec(dllexport)
#else
#define KTRERROR_API
#endif

extern "C" {
// For 30000 < id <= 40000 the text of string `id` of hRes (at most 768
// characters, with q32Comm's own last error text appended after a blank line
// when asked and that error's code is neither 0 nor 5200) is stored with
// code id - 10000 and `id` is returned; any other id is stored without a
// text, with code id, and id - 19000 is returned.  The details stored are
// `detail`, value / 100 and value % 100.
KTRERROR_API int ktrSetError(HINSTANCE hRes, int id, int detail, int value, BOOL withLibraryInfo);
}
