#pragma once
// One running copy per program: the owned mutex named after the main
// window's class, the machine-wide mutex, and finding the running copy.

#include <windows.h>

// On Windows XP and later opens, or else creates, "Global\g" + name; other
// users may wait on it and query it.  NULL on older systems or failure.
HANDLE gfnCreateGlobalMutex(LPCSTR appName);
// Creates the owned mutex of the name.  TRUE (and the handle closed) when
// it already existed; FALSE with the handle in *mutex otherwise.
BOOL gfnIsAlreadyRunning(LPCSTR appName, HANDLE* mutex);
// Looks for the running copy's top-level window of the class: once at
// once, then up to `retries` more times after `pauseMs` each.  Found: it is
// restored when minimised, shown when hidden (see below), brought to the front and
// focused.  Returns the window, NULL when it never appeared.  A hidden
// window (a program's hidden frame that hands the activation on) stays
// hidden unless showWhenHidden is set.
HWND gfnActivateRunningInstance(LPCSTR className, int retries, DWORD pauseMs, BOOL showWhenHidden = TRUE);
