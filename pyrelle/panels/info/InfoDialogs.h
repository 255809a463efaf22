#pragma once
// Opening the device and disc information dialogs.

#include "afx/Afx.h"

// Mode 0 information, 1 choose the current recorder, 2 information with
// every drive listed.  FALSE without a drive (except in mode 1).
BOOL gfnShowDeviceInfo(int drive, CWnd* pParent, int mode);
// FALSE, after telling the user, when the drive holds no readable disc.
BOOL gfnShowDiscInfo(int drive, CWnd* pParent);
