/*
 * Converts between sample counts, bytes and seconds with integer arithmetic, and passes a failing
 * source's path to the registered burn dialog.
 */
#include "AudioSourceHelpers.h"

#include "ProgressDialog.h"

namespace {
CBurnProgressDlg* volatile g_sourceDialog = nullptr;
}

DWORD gfnGetMediaDurationSeconds(MEDIA_FILE_INFO* info) {
    if (!info || info->dwSampleRate == 0) return 0;
    if (!info->wHasVideo && info->wHasAudio && info->dwFrameRate == 0) {
        info->dwFrameRate = 30000;
        // The rate is in thousandths, so one second of 44100 samples at 44100 Hz becomes 44100 *
        // 30000 / 44100000 = 30 frames.
        info->dwFrameCount = (DWORD)MulDiv((int)info->dwSampleCount, 30000, (int)(info->dwSampleRate * 1000));
    }
    return (DWORD)(((ULONGLONG)info->dwSampleCount + info->dwSampleRate - 1) / info->dwSampleRate);
}

ULONGLONG gfnSamplesToBytes(int bits, int channels, ULONGLONG samples) {
    if (bits <= 0 || channels <= 0) return 0;
    return samples * (ULONGLONG)(channels * bits / 8);
}

ULONGLONG gfnSourceSamplesFor(const MEDIA_FILE_INFO* info, DWORD rate, int bits, int channels, ULONGLONG bytes) {
    const ULONGLONG frameBytes = gfnSamplesToBytes(bits, channels, 1);
    if (!info || rate == 0 || frameBytes == 0) return 0;
    // An incomplete frame at the end of `bytes` is dropped here; the next line then rounds the
    // converted count up.
    const ULONGLONG frames = bytes / frameBytes;
    return (frames * info->dwSampleRate + rate - 1) / rate;
}

void gfnSetAudioSourceDialog(CBurnProgressDlg* dialog) { g_sourceDialog = dialog; }

HRESULT gfnAudioSourceFailed(HRESULT hr, const char* path) {
    // The engine's threads call this: the dialog guards its item name.
    CBurnProgressDlg* dialog = g_sourceDialog;
    if (dialog) dialog->SetItemName(path);
    return hr;
}
