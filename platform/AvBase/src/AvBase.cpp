#include "AvBase.h"

#include <string.h>

void wfxPrepare(WAVEFORMATEX* format, int channels, int bits, int rate) {
    if (!format) return;
    memset(format, 0, sizeof(*format));
    format->wFormatTag = WAVE_FORMAT_PCM;
    format->nChannels = (WORD)channels;
    format->wBitsPerSample = (WORD)bits;
    format->nSamplesPerSec = (DWORD)rate;
    format->nBlockAlign = (WORD)(channels * bits / 8);
    format->nAvgBytesPerSec = (DWORD)rate * format->nBlockAlign;
}
