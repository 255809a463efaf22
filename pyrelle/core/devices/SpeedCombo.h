#pragma once
// Fills the write-speed lists of the burn-settings dialogs: from the
// engine's speed list, or from the drive probe when the engine has none.
// Item data is the speed in KB/s.

#include "afx/Afx.h"

// Keeps the previous choice when it is offered again; returns the KB/s of
// 1x of the last entry (0 when none).  Without entries the list holds only
// "Maximum speed" with item data -1.
DWORD gfnFillWriteSpeedCombo(int drive, CComboBox* combo);

// One entry per whole x the drive reports, "Maximum speed" first.
void gfnFillDriveSpeedCombo(int drive, CComboBox* combo);
