#pragma once
// What the erase and format option dialogs share: the current recorder,
// the disc flags they follow, the check at OK and the device-change rule.

#include "afx/Afx.h"

// The application's current recorder (0 when none).
int gfnCurrentRecorder();
// The disc flags of the recorder from the device list's cache; FALSE when
// the recorder is no longer in the list.
BOOL gfnOptionDiscFlags(int drive, DWORD* flags);
// The check at OK: the recorder free and the disc suitable (it has a bit of
// needed, and none of 0xC0000); otherwise the message and FALSE.
BOOL gfnCheckOptionDisc(int drive, DWORD needed, UINT unsuitableMessage);
