#pragma once
// Workers that write an audio project (an AUDIO_BURN_REQUEST): an audio CD
// with CD-Text, an audio DVD with or without a menu, an image file of any
// of them, and such an image burned to discs.  Each runs under
// gfnRunWorkerThread; the outcome goes to the progress window as the final
// result and to the application's job flag.

#include "afx/Afx.h"

struct AUDIO_BURN_REQUEST;
struct IUnknown;

// Audio CD: 1 for no request or no recorder, else 0.
UINT gfnBurnAudioCDThreadProc(LPVOID request);

// Audio DVD without (kind 1) and with a menu (kind 2): 1 for no request
// or no recorder, else 0.
UINT gfnBurnAudioDVDThreadProc(LPVOID request);
UINT gfnBurnAudioDVDMenuThreadProc(LPVOID request);
// Writes one copy of a DVD folder (holding "VIDEO_TS" and "AUDIO_TS") to
// the disc in the recorder; direct writes without an image first.
HRESULT gfnBurnDVDFolder(int drive, const char* label, const char* folder, int speed, BOOL direct, BOOL testWrite,
                         BOOL burnProof);

// Image makers (audio CD, audio DVD, audio DVD with a menu): 1 for no
// request or a negative drive, else 0.  With drive 0 the image is the job
// and the maker reports it; with a recorder the burner that follows does.
UINT gfnMakeAudioCDImageThreadProc(LPVOID request);
UINT gfnMakeAudioDVDImageThreadProc(LPVOID request);
UINT gfnMakeAudioDVDMenuImageThreadProc(LPVOID request);
// Burns the image a maker wrote (bImageFirst, szImagePath) to nCopies
// discs: 1 unless both are set and there is a recorder, else 0.
UINT gfnBurnAudioImageThreadProc(LPVOID request);

// The engine track list of an audio project: settings, the disc's CD-Text
// (with bCdText), then one track per record with its source, ISRC and
// CD-Text.  `count` tracks are read from the records.  A catalogue number,
// when given, is set before anything else.  Decoded sources deliver `rate`
// (a CD's 44100, a DVD's 48000), so that a source is converted at most once.
HRESULT gfnBuildAudioTrackList(IUnknown* trackList, const AUDIO_BURN_REQUEST* request, int count, DWORD rate,
                               const char* catalog);
