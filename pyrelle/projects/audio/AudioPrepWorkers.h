#pragma once
// The preparation before an audio project is burned: every track's source
// is checked with the video library, and the files the burn workers read
// are noted in the track records and the prepared-files list.

#include "afx/Afx.h"

class CAudioClientDlg;

struct AUDIO_PREP_REQUEST {
    int cbSize;               // 20
    int nReserved;
    CAudioClientDlg* pPage;
    HRESULT hrResult;         // written by the worker
    void* pScope;             // a progress scope to report to, or NULL
};
static_assert(sizeof(AUDIO_PREP_REQUEST) == 20, "AUDIO_PREP_REQUEST is 20 bytes");

// Leaves each track's own source file for burn workers that decode it
// themselves.  0 success, 1 without a request; the page reads hrResult.
UINT gfnPrepareAudioTracksThreadProc(LPVOID request);

// One converted file per track (WAV or AC3 by the output format) in the
// work temporary folder, unless the source already has the target format;
// a conversion made by an earlier run is reused.
UINT gfnConvertAudioTracksThreadProc(LPVOID request);
// One file per block of 99 tracks: the tracks one after the other, each
// padded with silence to its slot (AC3 on an audio DVD with a menu).
UINT gfnConvertAudioBlocksThreadProc(LPVOID request);
