/*
 * Reads an audio file from its start up to a frame limit, in blocks of 4096 frames, and reports
 * how far it got rather than the samples.
 */
#include "AudioThrough.h"

#include <string.h>

AudioThrough readThrough(const std::string& path, DWORD maxFrames) {
    AudioThrough out;
    MEDIA_FILE_INFO& r = out.record;
    memset(&r, 0, sizeof r);
    r.cbSize = sizeof r;
    lstrcpynA(r.szPath, path.c_str(), MAX_PATH);
    out.info = uVideoGetFileInfo(&r);
    if (out.info != 1) return out;
    out.began = uVideoReadAudioBegin(&r, 0) == 1;
    const DWORD block = (DWORD)r.wChannels * r.wBitsPerSample / 8;
    const DWORD total = r.dwSampleCount < maxFrames ? r.dwSampleCount : maxFrames;
    for (DWORD at = 0; out.began && at < total;) {
        const DWORD n = total - at < 4096 ? total - at : 4096;
        void* data = nullptr;
        // A short read counts as a failure, and framesRead then keeps the total of the blocks
        // before it.
        if (uVideoReadAudio(&r, at, n, &data, 0) != (int)(n * block) || !data) {
            out.failed = true;
            break;
        }
        at += n;
        out.framesRead = at;
    }
    uVideoFreeFileInfo(&r);
    return out;
}
