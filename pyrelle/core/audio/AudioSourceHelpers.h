#pragma once
// Sample arithmetic of the audio sources, and how a source that fails tells
// the burn progress dialog which file it was.

#include <windows.h>

#include "Q32VIDEO.h"

// The audio sources' results: the file cannot be prepared or opened, or it
// is read (or placed) while not open, or its decoder fails.
#define AUDIO_E_SOURCE_OPEN ((HRESULT)0x8004138BL)
#define AUDIO_E_SOURCE_READ ((HRESULT)0x8004138DL)

class CBurnProgressDlg;

// The file's length in whole seconds, rounded up; 0 for NULL or a record
// without a rate.  An audio-only record first gets the frame rate 30000 and
// the frame count of its length at that rate.
DWORD gfnGetMediaDurationSeconds(MEDIA_FILE_INFO* info);
// Bytes of `samples` sample frames of that width and channel count.
ULONGLONG gfnSamplesToBytes(int bits, int channels, ULONGLONG samples);
// Source sample frames needed for `bytes` of output at `rate`, rounded up;
// 0 for a zero rate or frame size.
ULONGLONG gfnSourceSamplesFor(const MEDIA_FILE_INFO* info, DWORD rate, int bits, int channels, ULONGLONG bytes);

// The dialog that shows a failing source's file name (NULL: none).  The
// main window sets it while its burn progress dialog exists.
void gfnSetAudioSourceDialog(CBurnProgressDlg* dialog);
// Names the file in that dialog and returns `hr`.
HRESULT gfnAudioSourceFailed(HRESULT hr, const char* path);
