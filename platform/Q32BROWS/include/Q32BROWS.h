#pragma once
// Q32BROWS.dll: the folder browser of the host libraries, loaded by name
// and called by ordinal.

#include <windows.h>

// Ordinal 1: the folder browser owned by a window, starting at a folder.
// S_OK with the chosen folder in `chosen` (MAX_PATH characters), S_FALSE
// when the user cancelled, E_INVALIDARG without a buffer.
#define Q32BROWS_ORD_BROWSE_FOR_FOLDER 1
typedef HRESULT(WINAPI* PFN_Q32BROWS_BROWSE_FOR_FOLDER)(HWND owner, LPCSTR startFolder, LPSTR chosen);

// Ordinal 3: the same over one buffer of 260 characters that holds the
// start folder and gets the chosen one; the first argument (an owner
// object) is not used.  Non-zero when the user chose a folder.
#define Q32BROWS_ORD_BROWSE_FOLDER 3
typedef int(WINAPI* PFN_Q32BROWS_BROWSE_FOLDER)(void* ownerObject, HWND owner, LPSTR folder);

// The title the browser shows.
#define Q32BROWS_TITLE "Choose a folder"
