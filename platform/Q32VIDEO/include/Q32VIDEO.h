#pragma once
// The maker's video library: start (with its 440-byte init record) and stop.

#include <windows.h>

#define UVIDEO_INIT_SIZE 440
#define UVIDEO_INIT_FLAGS_OFFSET 72
#define UVIDEO_INIT_FOLDER_OFFSET 80

// Nonzero when the library started: the record begins with its size (440)
// and carries its work folder at byte 80.
int uVideoInit2(void* pInitRecord);
void uVideoExit();
// TRUE between a successful uVideoInit2 and uVideoExit.
BOOL uVideoIsStarted();
// The library's temporary folder from now on (no trailing backslash);
// FALSE when the library is not started or the folder does not exist.
BOOL uVideoChangeTempDir(LPCSTR lpszFolder);
// The temporary folder the library uses now.
LPCSTR uVideoGetTempDir();
