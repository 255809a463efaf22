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

BOOL avHasSse() {
    // Asked of the system, which knows whether it keeps the SSE registers;
    // systems without the call predate SSE.
    typedef BOOL(WINAPI * FeatureFn)(DWORD);
    static const FeatureFn present =
        (FeatureFn)GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsProcessorFeaturePresent");
    static const BOOL sse = present && present(PF_XMMI_INSTRUCTIONS_AVAILABLE);
    return sse;
}
