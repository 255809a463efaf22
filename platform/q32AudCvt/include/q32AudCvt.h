#pragma once
// The maker's audio conversion library: start, stop, and its two modal
// dialogs, which use the given folder as scratch space only.

#include <windows.h>

int uacInit();
void uacUnInit();
int uacShowConvertDlg(HWND hParent, LPCSTR lpszWorkFolder);
int uacShowRipCDADlg(HWND hParent, LPCSTR lpszWorkFolder);
