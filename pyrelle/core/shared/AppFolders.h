#pragma once
// The folders a program of the suite starts from: its own folder, the
// user's My Documents, and the user data folder that holds its profile.

#include <windows.h>

// Folder of a module with a trailing backslash (MAX_PATH); FALSE when the
// path does not fit.
BOOL gfnGetModuleFolder(HINSTANCE module, char* folder);
// A system library by its full path in the system folder (never from the
// search path); NULL when it cannot be loaded.
HMODULE gfnLoadSystemLibrary(const char* name);
// A library from the program's own folder only (never from the search
// path); NULL when it is missing there.
HMODULE gfnLoadProgramLibrary(HINSTANCE program, const char* name);
// The user's My Documents folder (MAX_PATH), asked of the shell library's
// newer and then older call, then of shfolder.dll; empty when unknown.
void gfnGetMyDocumentsFolder(char* folder);
// The folder for the program's profile (MAX_PATH, trailing backslash):
// on the systems where q32Comm's OS kind is 6 or 8 the user's own
// application-data folder; elsewhere a folder beside the program named
// after the shared application-data folder, made when missing.  FALSE when
// it cannot be had: `folder` then holds the program's own folder.
// *usesAppData (may be null) tells which of the two it is.
BOOL gfnSetupUserDataFolder(HINSTANCE module, char* folder, BOOL* usesAppData);
