// The library's file information and audio reading calls.

#include <windows.h>
#include <mmreg.h>
#include <string.h>

#include "LastError.h"
#include "MediaProbe.h"
#include "Q32VIDEO.h"
#include "VideoSource.h"

using namespace q32video;

namespace q32video {
// Tried before the file is opened as media: when it returns true, uVideoGetFileInfo reports
// success and leaves info as this call set it.
bool fillConversionInfo(const char* path, MEDIA_FILE_INFO* info);
}

namespace {

// Text too long for the field is cut to size - 1 characters and still ends in a NUL.
void copyText(char* to, size_t size, const std::string& from) { lstrcpynA(to, from.c_str(), (int)size); }

}  // namespace

// Fills info even when the file cannot be opened, as far as the description goes, and only then
// returns 0 with the reason stored as the last error.
int uVideoGetFileInfo(MEDIA_FILE_INFO* info) {
    if (!info) return 0;
    char path[MAX_PATH];
    lstrcpynA(path, info->szPath, MAX_PATH);
    if (fillConversionInfo(path, info)) return 1;
    MediaDescription found;
    std::string reason;
    std::unique_ptr<VideoSource> source = openVideoSource(path, &found, &reason);
    // Without a source the description is what openVideoSource put into found, so a refused MP4
    // file still reports its kind and stream format.
    const MediaDescription& d = source ? source->description() : found;
    SoundInfo sound;
    const bool hasSound = source && source->sound(&sound);
    const bool audioFile = d.kind == UVIDEO_KIND_WAV || d.kind == UVIDEO_KIND_MP3;
    if (audioFile) {
        info->dwKind = d.kind;
        info->dwFormatIndex = d.kind;
        info->dwStreamFormat = UVIDEO_SF_NONE;
        info->wHasVideo = 0;
        info->dwFrameCount = 0;
        info->dwFrameRate = 0;
        // One frame of an audio file is one sample, so a frame lasts 1/rate seconds, such as
        // 1/44100.
        info->dwDurationNum = 1;
        info->dwDurationDen = sound.rate;
        info->dwFlags = 0;
        info->dwAudioStreams = 1;
        info->dwAudioFormat = d.audioFormat;
    } else {
        fillVideoInfo(d, info);
    }
    info->wHasAudio = hasSound ? 1 : 0;
    info->dwSampleCount = hasSound ? sound.samples : 0;
    info->wChannels = (WORD)sound.channels;
    info->wBitsPerSample = (WORD)sound.bits;
    info->dwSampleRate = sound.rate;
    info->dwFormatTag = hasSound ? sound.formatTag : 0;
    info->dwBitRate = hasSound ? sound.bitRate : 0;
    if (!source) {
        setLastError(path, reason);
        return 0;
    }
    return 1;
}

// Releases just the reader that uVideoReadAudioBegin attached; the structure itself stays with the
// caller. Nothing happens when no reader is open.
void uVideoFreeFileInfo(MEDIA_FILE_INFO* info) {
    if (!info) return;
    uVideoReadAudioEnd(info, 0);
}

int uVideoGetFormatIndex(DWORD kind) {
    return kind == UVIDEO_KIND_WAV || kind == UVIDEO_KIND_MP3 || kind == UVIDEO_KIND_VIDEO ? (int)kind : -1;
}

int uVideoGetFileTags(const char* path, MEDIA_FILE_TAGS* tags) {
    if (!path || !tags) return 0;
    // Cleared before the file is touched, so a failure from here on leaves empty texts and track
    // 0.
    memset(tags, 0, sizeof(*tags));
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    std::vector<BYTE> data;
    // The whole file goes into memory, because tags sit at its start (ID3v2) and in its last 128
    // bytes (ID3v1). Files above 1 GiB are refused.
    bool ok = !high && size != INVALID_FILE_SIZE && size <= 0x40000000u;
    if (ok) {
        data.resize(size);
        DWORD got = 0;
        ok = size == 0 || (ReadFile(file, data.data(), size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    Mp3Tags t;
    if (!ok || !mp3ReadTags(data.data(), (DWORD)data.size(), &t)) return 0;
    copyText(tags->szTitle, sizeof(tags->szTitle), t.title);
    copyText(tags->szArtist, sizeof(tags->szArtist), t.artist);
    copyText(tags->szAlbum, sizeof(tags->szAlbum), t.album);
    copyText(tags->szYear, sizeof(tags->szYear), t.year);
    copyText(tags->szComment, sizeof(tags->szComment), t.comment);
    copyText(tags->szGenre, sizeof(tags->szGenre), t.genre);
    tags->nTrack = t.track;
    return 1;
}

int uVideoReadAudioBegin(MEDIA_FILE_INFO* info, DWORD) {
    // One info holds one reader at a time: a second call before uVideoReadAudioEnd returns 0.
    if (!info || info->pReader) return 0;
    char path[MAX_PATH];
    lstrcpynA(path, info->szPath, MAX_PATH);
    std::string reason;
    std::unique_ptr<AudioReader> reader = openSoundReader(path, &reason);
    if (!reader) {
        setLastError(path, reason);
        return 0;
    }
    // Ownership passes to info as a plain pointer; uVideoReadAudioEnd has to be called to delete
    // it.
    info->pReader = reader.release();
    return 1;
}

// Returns the bytes delivered, or 0 on failure. The data belongs to the reader and lasts until the
// next call or uVideoReadAudioEnd. Frames past the end count too, as silence: 1024 frames of
// 16-bit stereo give 4096 bytes wherever they start.
int uVideoReadAudio(MEDIA_FILE_INFO* info, DWORD start, DWORD count, void** data, DWORD) {
    if (!info || !info->pReader || !data || count == 0) return 0;
    AudioReader* reader = (AudioReader*)info->pReader;
    const unsigned long long bytes = (unsigned long long)count * reader->blockBytes;
    // The byte count is returned as an int, so it must fit one.
    if (bytes > 0x7FFFFFFF) return 0;
    // A failed allocation becomes a 0 result instead of an exception leaving the library call.
    try {
        reader->buffer.resize((size_t)bytes);
    } catch (...) {
        return 0;
    }
    if (!reader->read(start, count, reader->buffer.data())) return 0;
    *data = reader->buffer.data();
    return (int)bytes;
}

void uVideoReadAudioEnd(MEDIA_FILE_INFO* info, DWORD) {
    if (!info || !info->pReader) return;
    delete (AudioReader*)info->pReader;
    // Clearing the pointer makes a second call harmless and lets uVideoReadAudioBegin open a new
    // reader.
    info->pReader = nullptr;
}
