#pragma once
// The arithmetic of an audio compilation: a file's playing length in CD
// frames (75 a second), each track's start and end on the disc, and the
// space the whole project needs.

#include "afx/Afx.h"
#include "Q32VIDEO.h"

class CTrackEntryList;

// Disc kinds of an audio project.
#define AUDIO_DISC_CD 0
#define AUDIO_DISC_DVD 1
#define AUDIO_DISC_DVD_MENU 2

struct TRACK_TIME {
    WORD wMinutes, wSeconds, wFrames;
};

// The playing length of the file the record describes (filled by
// uVideoGetFileInfo; an audio-only record gets its frame fields here).  A
// DVD with a menu counts whole seconds.  FALSE when the record has no
// usable sample rate.
BOOL gfnComputeTrackLength(MEDIA_FILE_INFO* info, int discKind, BYTE* minutes, BYTE* seconds, BYTE* frames);

// What the track list shows and the burn needs of a list of tracks.
struct AUDIO_TOTALS {
    TRACK_TIME end;        // where the last track ends on the disc
    double dSizeMB;        // audio bytes / 1048576 (CD: with the gaps)
    double dDvdBytes;      // DVD kinds: bytes the disc needs
    double dTempBytes;     // bytes of temporary space the preparation needs
};

// Walks the entries in order; for each row the callback (when given)
// receives the row, its start and its end.  dvdBytes carries the last value
// for an audio CD, which does not compute it.
typedef void (*PFN_TRACK_ROW)(void* context, int row, const TRACK_TIME& start, const TRACK_TIME& end);
void gfnComputeAudioTotals(const CTrackEntryList* list, int discKind, BOOL pcmDecoding, int outputFormat,
                           AUDIO_TOTALS* totals, PFN_TRACK_ROW onRow, void* context);
