#pragma once
// The recorder settings dialog: what the selected recorder is and writes,
// its buffer, the disc in it and its write speeds; the speed chosen there
// becomes the job's.

#include "Recorders.h"

namespace jobs {

// Modal over owner; true when it was shown.  speed: the speed index, in
// and out.
bool ShowRecorderSettings(HWND owner, const Recorder& recorder, int* speed);

}  // namespace jobs
