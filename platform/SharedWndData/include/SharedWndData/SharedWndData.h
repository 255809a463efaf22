#pragma once
// SharedWndData.dll: the host's window record, shared by the host and every
// library it loads (owner of their messages, parent of their pages).

#include <windows.h>

class CWnd;

struct CWndDataType {
    DWORD cbSize;            // sizeof(CWndDataType)
    CWnd* pMainWnd;          // the host's frame: owner of messages and dialogs
    CWnd* pPageHost;         // the window the pages are children of
    HINSTANCE hHostInstance; // the host program
};

extern "C" {
// The host's record, or NULL when no host gave one (or it took it back).
CWndDataType* GetCWndDataType();
// The host gives its record (kept by address until it gives NULL).
void SetCWndDataType(CWndDataType* pData);
}
