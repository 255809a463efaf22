#pragma once
// Recorders in Replikon's lists: the default recorder for a purpose, the
// recorder lists, and asking for a disc with the tray open.

#include "afx/Afx.h"

// Capability masks of the lists: any recorder a copy can write to (with
// the image-file entry), any recorder a copy can read from, and the bit
// that adds the image-file entry.
#define REPLIKON_TARGET_CAPS 0xFF100000u
#define REPLIKON_SOURCE_CAPS 0xFF002000u
#define REPLIKON_IMAGE_ENTRY 0x00100000u

// The drive letter of the first recorder (device-manager order) whose
// capability flags share a bit with the mask; 0 when none, and always 0 for
// the image-file bit alone.
int FindFirstDriveByCaps(DWORD mask);
// Fills the list with the recorders matching the mask (name, or the letter
// alone, with the letter as item data) and, when the mask has the
// image-file bit, the image-file entry (item data 0); selects `wanted`,
// else the first entry.  The selected index; -1 for an empty list.
int FillDriveCombo(CComboBox* combo, int wanted, DWORD mask);
// Opens the drive's tray and asks; the answer, or -1 (and no question) for
// a drive not above 0.
int EjectAndAsk(int drive, LPCSTR text, UINT type);
