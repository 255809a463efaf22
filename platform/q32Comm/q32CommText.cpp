// The library's own message texts, loaded from the module this code is in.

#include "q32Comm.h"

int q32LoadString(UINT nID, LPSTR lpszText, int cchText)
{
    if (!lpszText || cchText <= 0)
        return 0;
    lpszText[0] = 0;
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&q32LoadString), &self))
        return 0;
    // Only the library's own texts: an executable that links the static
    // library may have a string of the same number for another purpose.
    if (self == GetModuleHandleA(nullptr))
        return 0;
    return LoadStringA(self, nID, lpszText, cchText);
}
