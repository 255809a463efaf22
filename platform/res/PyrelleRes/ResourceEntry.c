/* The library holds resources only: its entry point does nothing. */
#include <windows.h>

BOOL WINAPI ResourceEntry(HINSTANCE hInst, DWORD reason, LPVOID reserved)
{
    (void)hInst;
    (void)reason;
    (void)reserved;
    return TRUE;
}
