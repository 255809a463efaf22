/*
 * Asks the video library about a file with an MP3 name, accepts it only if it has audio of the
 * expected format, and turns its sample and frame counts into the text.
 */
#include "Mp3Length.h"

#include "FolderHelpers.h"
#include "Q32VIDEO.h"

CString gfnFormatMp3Length(DWORD duration, DWORD units, DWORD frames, DWORD rate) {
    CString text;
    // A damaged file may report no rate: nothing to divide by.
    if (!units) return text;
    if (!rate) {
        rate = 30000;
        frames = (DWORD)::MulDiv((int)duration, 30000, (int)(units * 1000));
    }
    // Whole seconds come from the samples, the part second from the frames left over. At 44100 a
    // second, 110250 samples without a rate give 75 frames, of which 60 belong to the 2 whole
    // seconds; the other 15 become 37 CD frames: 00:02:37.
    const DWORD seconds = duration / units;
    const BYTE rest = (BYTE)(frames - (DWORD)::MulDiv((int)(seconds * units), (int)rate, (int)(units * 1000)));
    const int cdFrames = (int)(rest * (1.0 / 30.0) * 75.0);
    text.Format("%02d:%02d:%02d", (int)((seconds / 60) % 256), (int)(seconds % 60), cdFrames);
    return text;
}

BOOL gfnGetMp3Length(const char* path, CString* text) {
    if (text) text->Empty();
    if (!path || !text || !gfnIsMp3File(path)) return FALSE;
    int index = uVideoGetFormatIndex(0x80000);
    if (index <= 0) index = uVideoGetFormatIndex(0x1000);
    if (index == -1) return FALSE;
    MEDIA_FILE_INFO info = {};
    info.cbSize = MEDIA_FILE_INFO_SIZE;
    lstrcpynA(info.szPath, path, sizeof info.szPath);
    if (!uVideoGetFileInfo(&info)) return TRUE;
    if (!info.wHasAudio || info.dwFormatIndex != (DWORD)index) {
        uVideoFreeFileInfo(&info);
        return FALSE;
    }
    const DWORD rate = info.dwFrameRate;
    *text = gfnFormatMp3Length(info.dwSampleCount, info.dwSampleRate, info.dwFrameCount, rate);
    uVideoFreeFileInfo(&info);
    return TRUE;
}
