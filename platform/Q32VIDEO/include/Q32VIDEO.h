#pragma once
// The maker's video library: start (with its 440-byte init record) and stop,
// the file information of a media file, and reading a file's audio as PCM.

#include <windows.h>

#include <stddef.h>

// The calls are plain C and exported by name from Q32VIDEO.dll.
#ifdef __cplusplus
extern "C" {
#endif

#define UVIDEO_INIT_SIZE 440
#define UVIDEO_INIT_FLAGS_OFFSET 72
#define UVIDEO_INIT_FOLDER_OFFSET 80

// Nonzero when the library started: the record begins with its size (440)
// and carries its work folder at byte 80.
int uVideoInit2(void* pInitRecord);
void uVideoExit();
// TRUE between a successful uVideoInit2 and uVideoExit.
BOOL uVideoIsStarted();

// Kinds of media files, also their format indexes.
#define UVIDEO_KIND_WAV 0x100
#define UVIDEO_KIND_MP3 0x80000
#define UVIDEO_KIND_NEEDS_CONVERSION 0x10000000

#define MEDIA_FILE_INFO_SIZE 424

// The file information record (zero-filled by the caller, size and path set).
struct MEDIA_FILE_INFO {
    DWORD cbSize;           // 0: 424
    char szPath[260];       // 4: the file (in)
    DWORD dwFormatIndex;    // 264: format index of the file's kind
    DWORD dwKind;           // 268: UVIDEO_KIND_*
    DWORD dwReserved272;    // 272
    WORD wHasVideo;         // 276
    WORD wHasAudio;         // 278
    DWORD dwFrameCount;     // 280
    DWORD dwReserved284[2]; // 284
    DWORD dwFrameRate;      // 292: frame rate x 1000, 0 for audio-only files
    DWORD dwReserved296[2]; // 296
    DWORD dwSampleCount;    // 304: audio sample frames the reader delivers
    WORD wChannels;         // 308
    WORD wBitsPerSample;    // 310: of the PCM the reader delivers
    DWORD dwSampleRate;     // 312
    DWORD dwFormatTag;      // 316: the file's own audio format tag (1 = PCM)
    DWORD dwFlags;          // 320
    DWORD dwBitRate;        // 324: average bit rate of the file's audio, bit/s
    DWORD dwReserved328[16];// 328
    DWORD dwPlayValue[2];   // 392: for the player
    void* pReader;          // 400: open audio reader (uVideoReadAudioBegin)
    BYTE reserved[20];      // 404
};
static_assert(sizeof(MEDIA_FILE_INFO) == 424, "MEDIA_FILE_INFO is 424 bytes");
static_assert(offsetof(MEDIA_FILE_INFO, szPath) == 4, "path");
static_assert(offsetof(MEDIA_FILE_INFO, dwFormatIndex) == 264, "format index");
static_assert(offsetof(MEDIA_FILE_INFO, dwKind) == 268, "kind");
static_assert(offsetof(MEDIA_FILE_INFO, wHasVideo) == 276, "video");
static_assert(offsetof(MEDIA_FILE_INFO, wHasAudio) == 278, "audio");
static_assert(offsetof(MEDIA_FILE_INFO, dwFrameCount) == 280, "frame count");
static_assert(offsetof(MEDIA_FILE_INFO, dwFrameRate) == 292, "frame rate");
static_assert(offsetof(MEDIA_FILE_INFO, dwSampleCount) == 304, "sample count");
static_assert(offsetof(MEDIA_FILE_INFO, wChannels) == 308, "channels");
static_assert(offsetof(MEDIA_FILE_INFO, wBitsPerSample) == 310, "bits");
static_assert(offsetof(MEDIA_FILE_INFO, dwSampleRate) == 312, "rate");
static_assert(offsetof(MEDIA_FILE_INFO, dwFormatTag) == 316, "format tag");
static_assert(offsetof(MEDIA_FILE_INFO, dwFlags) == 320, "flags");
static_assert(offsetof(MEDIA_FILE_INFO, dwPlayValue) == 392, "player values");

// Text tags of a media file (ID3v2 before ID3v1 for MP3), ANSI strings.
struct MEDIA_FILE_TAGS {
    char szTitle[256];
    char szArtist[256];
    char szAlbum[256];
    char szYear[16];
    char szComment[256];
    char szGenre[64];
    int nTrack;  // 0 when not given
};

// Fills the record from the file named at szPath: kind and format index,
// audio present, sample count, channels, bits, rate, format tag and bit
// rate.  WAV (PCM 8/16/24/32 bits, IEEE float, other codecs through the
// system's ACM) and MPEG audio layer III.  Returns 1, or 0 when the file
// cannot be read, is damaged or is of no known kind.
int uVideoGetFileInfo(MEDIA_FILE_INFO* info);
// Ends an open reader of the record and clears what the library filled.
void uVideoFreeFileInfo(MEDIA_FILE_INFO* info);
// The format index of a kind, -1 for a kind the library does not write.
int uVideoGetFormatIndex(DWORD kind);
// Reads the text tags of a file; 1 when the file has any, else 0.
int uVideoGetFileTags(const char* path, MEDIA_FILE_TAGS* tags);

// Opens the record's audio for reading (the record must have been filled by
// uVideoGetFileInfo).  1 on success, 0 on failure.
int uVideoReadAudioBegin(MEDIA_FILE_INFO* info, DWORD reserved);
// Decodes count sample frames from sample frame `start` into a buffer of the
// library, valid until the next call on the record, in the record's PCM
// format (channels, bits, rate); frames past the end are silence.  Returns
// the bytes delivered, or 0 when the file cannot be decoded there.
int uVideoReadAudio(MEDIA_FILE_INFO* info, DWORD start, DWORD count, void** data, DWORD reserved);
void uVideoReadAudioEnd(MEDIA_FILE_INFO* info, DWORD reserved);

// The library's temporary folder from now on (no trailing backslash);
// FALSE when the library is not started or the folder does not exist.
BOOL uVideoChangeTempDir(LPCSTR lpszFolder);
// The temporary folder the library uses now.
LPCSTR uVideoGetTempDir();

// Playing a file's audio (the record filled by uVideoGetFileInfo) through
// the system's wave output.  Begin prepares it (1, or 0 when the audio
// cannot be read); actions: 1 play from sample frame p3, answers 1 when it
// plays; 3 pause, answers 1 when paused; 5 writes the play position in
// sample frames to *(int*)p1.  End stops and releases it.  Without a wave
// device the position still runs with the clock, so a caller sees the same
// states.
int uVideoPlayBegin(MEDIA_FILE_INFO* info, HWND hwndVideo, HWND hwndNotify);
int uVideoPlayAction(MEDIA_FILE_INFO* info, int action, DWORD_PTR p1, DWORD_PTR p2, DWORD_PTR p3, DWORD_PTR p4);
void uVideoPlayEnd(MEDIA_FILE_INFO* info, DWORD reserved);
// Shows what the library knows of a file (kind, length, channels, rate,
// bits) in a small window owned by hwndParent.
void uVideoShowFileInfo(MEDIA_FILE_INFO* info, HWND hwndParent);

#ifdef __cplusplus
}
#endif
