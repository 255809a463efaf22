#pragma once
// The maker's audio/video base library.

#include <windows.h>
#include <mmreg.h>

// Fills a PCM format record: tag 1, channels, bits, rate, block align and
// bytes per second.
void wfxPrepare(WAVEFORMATEX* format, int channels, int bits, int rate);
