#include "TrackTimes.h"

#include "TrackEntryList.h"

#include <math.h>

BOOL gfnComputeTrackLength(MEDIA_FILE_INFO* info, int discKind, BYTE* minutes, BYTE* seconds, BYTE* frames) {
    *minutes = *seconds = *frames = 0;
    if (!info || info->dwSampleRate == 0) return FALSE;
    if (discKind == AUDIO_DISC_CD && !info->wHasVideo && info->wHasAudio) {
        // The sectors (1/75 s) the track takes on the disc: a part of one is
        // a whole one there.
        const ULONGLONG sectors = ((ULONGLONG)info->dwSampleCount * 75 + info->dwSampleRate - 1) / info->dwSampleRate;
        if (sectors / 4500 > 255) return FALSE;
        *minutes = (BYTE)(sectors / 4500);
        *seconds = (BYTE)(sectors / 75 % 60);
        *frames = (BYTE)(sectors % 75);
        return TRUE;
    }
    if (!info->wHasVideo && info->wHasAudio && info->dwFrameRate == 0) {
        info->dwFrameRate = 30000;
        info->dwFrameCount = (DWORD)MulDiv((int)info->dwSampleCount, 30000, (int)(info->dwSampleRate * 1000));
    }
    if (info->dwFrameRate == 0) return FALSE;
    const DWORD whole = (DWORD)((double)info->dwSampleCount / (double)info->dwSampleRate);
    DWORD m = (DWORD)((float)whole * 0.016666668f);
    DWORD s = whole % 60;
    // What is left over the whole seconds, in the file's own frames; a frame
    // count below the whole seconds leaves nothing rather than wrapping.
    const int done = MulDiv((int)(info->dwSampleRate * whole), (int)info->dwFrameRate, (int)(info->dwSampleRate * 1000));
    int rest = (int)info->dwFrameCount - done;
    if (rest < 0) rest = 0;
    DWORD f = (DWORD)((double)rest * 75000.0 / (double)info->dwFrameRate);
    if (f >= 75) {
        s += f / 75;
        f %= 75;
        m += s / 60;
        s %= 60;
    }
    if (discKind == AUDIO_DISC_DVD_MENU && f) {
        f = 0;
        if (++s >= 60) {
            m += s / 60;
            s %= 60;
        }
    }
    if (m > 255) return FALSE;
    *minutes = (BYTE)m;
    *seconds = (BYTE)s;
    *frames = (BYTE)f;
    return TRUE;
}

namespace {

void carry(TRACK_TIME* t) {
    if (t->wFrames >= 75) {
        t->wSeconds += t->wFrames / 75;
        t->wFrames %= 75;
    }
    if (t->wSeconds >= 60) {
        t->wMinutes += t->wSeconds / 60;
        t->wSeconds %= 60;
    }
}

}  // namespace

void gfnComputeAudioTotals(const CTrackEntryList* list, int discKind, BOOL pcmDecoding, int outputFormat,
                           AUDIO_TOTALS* totals, PFN_TRACK_ROW onRow, void* context) {
    // Times are where the disc's table of contents puts each track: a CD's
    // first track at 00:02 (the two seconds before it are the disc's own),
    // each further track where the one before it ends, as the recorder
    // writes them.
    TRACK_TIME t = {0, (WORD)(discKind == AUDIO_DISC_CD ? 2 : 0), 0};
    double bytes = 0.0;
    double estimate = 0.0;
    const int count = list ? list->GetCount() : 0;
    TRACK_TIME end = t;
    for (int i = 0; i < count; ++i) {
        TRACK_ENTRY e;
        list->GetAt(&e, i);
        const TRACK_TIME start = t;
        t.wFrames += e.bFrames;
        carry(&t);
        t.wSeconds += e.bSeconds;
        carry(&t);
        t.wMinutes += e.bMinutes;
        end = t;
        if (onRow) onRow(context, i, start, t);
        const double b = 2352.0 * ((60.0 * e.bMinutes + e.bSeconds) * 75.0 + e.bFrames);
        bytes += b;
        if (discKind == AUDIO_DISC_CD)
            estimate += b;
        else
            estimate += discKind == AUDIO_DISC_DVD ? 1.03 * b : 1.15 * b;
    }
    totals->end = end;
    totals->dSizeMB = bytes / 1048576.0;
    double temp = pcmDecoding ? 0.0 : estimate;
    if (discKind != AUDIO_DISC_CD) {
        if (outputFormat == 1) {
            estimate *= 0.15;
            temp *= 0.15;
        }
        totals->dDvdBytes = estimate + 0.5 * 1048576.0;
        if (discKind == AUDIO_DISC_DVD_MENU) {
            totals->dDvdBytes += count * 1.19 * 1048576.0;
            temp += count * 1.19 * 1048576.0;
        }
    }
    totals->dTempBytes = temp;
}
