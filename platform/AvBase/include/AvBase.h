#pragma once
// The maker's audio/video base library.

#include <windows.h>
#include <mmreg.h>

// Fills a PCM format record: tag 1, channels, bits, rate, block align and
// bytes per second.
void wfxPrepare(WAVEFORMATEX* format, int channels, int bits, int rate);

// TRUE when both the processor and the system support SSE (the system must
// save its registers on a thread switch).
BOOL avHasSse();
