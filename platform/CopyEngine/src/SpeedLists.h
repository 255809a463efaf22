#pragma once
// The read- and write-speed lists of the copy dialogs, from the engine's
// speed lists of the disc loaded.  Item data is the speed in KB/s; the
// first entry, "Maximum", has -1.  A choice still offered is kept.

#include "afx/Afx.h"

namespace copyengine {

// The KB/s of 1x of the lists' family (0 when the drive has no disc).
float FillReadSpeeds(int drive, CComboBox* list);
float FillWriteSpeeds(int drive, CComboBox* list);

}  // namespace copyengine
