#pragma once
// What the disc models' size estimates count by disc format: the bytes a
// second of converted video takes, a menu page and the disc's own capacity.

#include <windows.h>

// Bytes a second of picture and sound converted for the format: DVD 6
// Mbit/s video and 192 kbit/s MPEG audio, Video CD 75 sectors of 2324
// bytes, Super Video CD 2.5 Mbit/s and 224 kbit/s; each with the program
// stream's packet headers (2 %).
ULONGLONG DiscBytesPerSecond(int nDiscFormat);
// Bytes one menu page takes (a still picture with its buttons and sound).
ULONGLONG DiscMenuPageBytes(int nDiscFormat);
// Capacity in MB of a single disc of the format (4482 DVD, 700 CD).
DWORD DiscCapacityMB(int nDiscFormat);
// Buttons a menu page holds.
#define DISC_MENU_BUTTONS_PER_PAGE 6
