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
#define UVIDEO_KIND_VIDEO 0x800         // MPEG-1/2 video, VOB, AVI and the like; as a format index written: AC3
#define UVIDEO_KIND_MP3 0x80000
#define UVIDEO_KIND_PICTURE 0x200000    // a still picture, read as one frame
#define UVIDEO_KIND_NEEDS_CONVERSION 0x10000000

// Stream formats: what a file holds, as far as it could be told, also for
// files the library refuses.  Codes 2, 8, 9, 11, 12 and 13 are the kinds a
// plain PC viewer does not play.
#define UVIDEO_SF_NONE 0                // no video (an audio file)
#define UVIDEO_SF_MPEG1_SYSTEM 1        // MPEG-1 video in a system or program stream
#define UVIDEO_SF_MPEG2_PROGRAM 2       // MPEG-2 video in a program or system stream
#define UVIDEO_SF_MPEG1_VIDEO 3         // MPEG-1 video elementary stream
#define UVIDEO_SF_AVI 4                 // AVI
#define UVIDEO_SF_PICTURE 5             // BMP, PNG, JPEG, GIF or TIFF picture
#define UVIDEO_SF_MPEG2_VIDEO 8         // MPEG-2 video elementary stream
#define UVIDEO_SF_DVD_VOB 9             // DVD-Video VOB (with navigation packs)
#define UVIDEO_SF_MPEG_TRANSPORT 11     // MPEG transport stream
#define UVIDEO_SF_MP4 12                // MP4, QuickTime and 3GP files
#define UVIDEO_SF_OTHER 13              // other containers (Matroska, ASF, FLV, Ogg, ...)

// Video codings.
#define UVIDEO_VCODEC_NONE 0
#define UVIDEO_VCODEC_MPEG1 1
#define UVIDEO_VCODEC_MPEG2 2
#define UVIDEO_VCODEC_AVI 3             // an AVI codec: its FOURCC (0 = uncompressed) beside
#define UVIDEO_VCODEC_PICTURE 4

// Audio codings (of the file's first audio stream).
#define UVIDEO_AUDIO_NONE 0
#define UVIDEO_AUDIO_PCM 1              // PCM (WAV, AVI) or LPCM (DVD)
#define UVIDEO_AUDIO_MPEG_L1 2
#define UVIDEO_AUDIO_MPEG_L2 3
#define UVIDEO_AUDIO_MPEG_L3 4
#define UVIDEO_AUDIO_AC3 5
#define UVIDEO_AUDIO_DTS 6
#define UVIDEO_AUDIO_OTHER 7            // a codec of a WAV or AVI file (its format tag tells)

// Frame flags.
#define UVIDEO_FLAG_TOP_FIELD_FIRST 0x08     // interlaced, top field first
#define UVIDEO_FLAG_BOTTOM_FIELD_FIRST 0x10  // interlaced, bottom field first
#define UVIDEO_FLAG_CLOSED_GOPS 0x20         // every group of pictures is closed
#define UVIDEO_FLAG_PULLDOWN 0x40            // pictures repeat fields (3:2 pull-down)

#define MEDIA_FILE_INFO_SIZE 424

// The file information record (zero-filled by the caller, size and path set).
struct MEDIA_FILE_INFO {
    DWORD cbSize;           // 0: 424
    char szPath[260];       // 4: the file (in)
    DWORD dwFormatIndex;    // 264: format index of the file's kind
    DWORD dwKind;           // 268: UVIDEO_KIND_*
    DWORD dwStreamFormat;   // 272: UVIDEO_SF_*
    WORD wHasVideo;         // 276
    WORD wHasAudio;         // 278: the file has sound the reader decodes
    DWORD dwFrameCount;     // 280: video frames (a picture: 1)
    DWORD dwWidth;          // 284: picture size
    DWORD dwHeight;         // 288
    DWORD dwFrameRate;      // 292: frame rate x 1000, 0 for audio-only files
    DWORD dwDurationNum;    // 296: one frame lasts num / den seconds (audio
    DWORD dwDurationDen;    // 300:   files: one sample, 1 / rate)
    DWORD dwSampleCount;    // 304: audio sample frames the reader delivers
    WORD wChannels;         // 308
    WORD wBitsPerSample;    // 310: of the PCM the reader delivers
    DWORD dwSampleRate;     // 312
    DWORD dwFormatTag;      // 316: the file's own audio format tag (1 = PCM)
    DWORD dwFlags;          // 320: UVIDEO_FLAG_*
    DWORD dwBitRate;        // 324: average bit rate of the file's audio, bit/s
    DWORD dwAudioStreams;   // 328: audio streams, decoded or not
    DWORD dwAudioFormat;    // 332: UVIDEO_AUDIO_* of the first audio stream
    DWORD dwVideoCodec;     // 336: UVIDEO_VCODEC_*
    DWORD dwVideoBitRate;   // 340: the video's nominal bit rate, bit/s (0: variable or not said)
    DWORD dwAverageBitRate; // 344: the whole file's bits per second of playing time
    DWORD dwAspectX;        // 348: display aspect ratio, x : y
    DWORD dwAspectY;        // 352
    DWORD dwGopLength;      // 356: pictures in the longest group of pictures
    DWORD dwReserved360[8]; // 360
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
static_assert(offsetof(MEDIA_FILE_INFO, dwGopLength) == 356, "GOP length");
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
// The format index of a kind, -1 for a kind the library does not write
// (0x800 is written as AC3).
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

// The text of the last failure of a call on this thread (it names the file
// and says why); "" when none failed yet.
LPCSTR uVideoGetLastError();

// ---- Video files ----

typedef struct VIDEO_FILE_T* HVIDEOFILE;

// The description of an open file: a video, a picture (one frame) or an
// audio file (a frame is one sample: its frame count is the sample count and
// a frame lasts 1 / rate).  A file that opens has at least one frame and a
// frame duration that is not zero.
struct VIDDATA {
    DWORD cbSize;            // 0: sizeof(VIDDATA), set by the caller
    DWORD dwKind;            // 4: UVIDEO_KIND_*
    DWORD dwStreamFormat;    // 8: UVIDEO_SF_*
    DWORD dwWidth;           // 12
    DWORD dwHeight;          // 16
    DWORD dwBitCount;        // 20: of the frames the reader delivers (24)
    DWORD dwFrameCount;      // 24
    DWORD dwFrameRate;       // 28: frames per second x 1000
    DWORD dwDurationNum;     // 32: one frame lasts num / den seconds
    DWORD dwDurationDen;     // 36
    DWORD dwFlags;           // 40: UVIDEO_FLAG_*
    DWORD dwAudioStreams;    // 44: audio streams, decoded or not
    DWORD dwAudioFormat;     // 48: UVIDEO_AUDIO_* of the first audio stream
    DWORD dwAudioRate;       // 52
    DWORD dwAudioChannels;   // 56
    DWORD dwAudioBitRate;    // 60: bit/s
    DWORD dwVideoCodec;      // 64: UVIDEO_VCODEC_*
    DWORD dwFourCC;          // 68: an AVI's codec (0: uncompressed)
    DWORD dwVideoBitRate;    // 72: nominal, bit/s (0: variable or not said)
    DWORD dwAverageBitRate;  // 76: the whole file's bits per second of playing time
    DWORD dwAspectX;         // 80: display aspect ratio, x : y
    DWORD dwAspectY;         // 84
    DWORD dwAspectCode;      // 88: the stream's own code (MPEG-1: pel aspect ratio)
    DWORD dwGopLength;       // 92: pictures in the longest group of pictures
    DWORD dwProfileLevel;    // 96: MPEG-2 profile_and_level_indication, else 0
    DWORD dwVbvBufferSize;   // 100: bits
    DWORD dwMuxRate;         // 104: bit/s of a system or program stream
    DWORD dwReserved[5];     // 108
};
static_assert(sizeof(VIDDATA) == 128, "VIDDATA is 128 bytes");

// Opens a file for reading its frames and fills *data (its cbSize set):
// MPEG-1 and MPEG-2 video (elementary, system and program streams, VOBs;
// the title VOBs of a DVD title set are read as one from the file named on),
// AVI, pictures and audio files.  NULL when the file cannot be read; the
// reason is uVideoGetLastError's, and *data still gives its kind and stream
// format when they could be told.
HVIDEOFILE uVideoOpenFile(LPCSTR path, VIDDATA* data);
void uVideoCloseFile(HVIDEOFILE file);

typedef struct VIDEO_READ_T* HVIDEOREAD;

// Read modes: frames as packed DIBs (a BITMAPINFOHEADER followed by the
// pixels), and with 7 a second DIB beside each: the frame as its later
// field shows it (that field's lines kept, the other field's lines made
// from their neighbours; a progressive frame is itself again).
#define UVIDEO_READ_FRAMES 3
#define UVIDEO_READ_FRAMES_AND_FIELD 7
// The planar YUV 4:2:0 format a read may ask for instead of 24-bit RGB
// (biCompression, with biBitCount 12): Y, then Cb, then Cr.
#define UVIDEO_FOURCC_I420 MAKEFOURCC('I', '4', '2', '0')

// Begins reading frames in `format` (a 40-byte header: the file's width
// and height, or 0 for them, and 24 bits BI_RGB or 12 bits I420; a
// negative height asks for rows from the top; RGB is converted from the
// video's YUV with BT.601).  Several reads of one file may run at once.
HVIDEOREAD uVideoReadVideoBegin(HVIDEOFILE file, const BITMAPINFOHEADER* format, DWORD mode);
// Frame `frame` (0-based, in the order frames are shown; any order of
// reads gives the same frames) into DIBs of the library, valid until the
// next read or the end of the read; `second` (may be NULL) gets the
// second DIB of mode 7.  1, or 0 when the frame cannot be read.
int uVideoReadVideo(HVIDEOREAD read, DWORD frame, BITMAPINFOHEADER** dib, BITMAPINFOHEADER** second);
void uVideoReadVideoEnd(HVIDEOREAD read);

// A recording spread over several files: the files read as one with `path`
// (itself first), each with the frames it holds (groups of pictures are
// counted in the file they begin in).
struct VIDEO_LINKED_FILE {
    char szPath[MAX_PATH];
    DWORD dwFirstFrame;
    DWORD dwFrameCount;
};
// The number of files (at most `max` are written; files may be NULL to ask
// for the number), 0 when the file cannot be read.
int uVideoGetLinkedFiles(LPCSTR path, VIDEO_LINKED_FILE* files, int max);

// ---- Streams of MPEG files, for copying them ----

typedef struct VIDEO_DEMUX_T* HVIDEODEMUX;

#define UVIDEO_STREAM_OTHER 0
#define UVIDEO_STREAM_VIDEO 1
#define UVIDEO_STREAM_AUDIO 2
#define UVIDEO_STREAM_SUBPICTURE 3

// One elementary stream of a file.
struct VIDEO_STREAM_DESC {
    DWORD dwStreamId;        // 0: 0xE0-0xEF video, 0xC0-0xDF MPEG audio, 0xBD private stream 1
    DWORD dwSubId;           // 4: private stream 1's sub-stream (0x80 AC3, 0x88 DTS, 0xA0 LPCM, 0x20 sub-picture)
    DWORD dwType;            // 8: UVIDEO_STREAM_*
    DWORD dwCodec;           // 12: video UVIDEO_VCODEC_*, audio UVIDEO_AUDIO_*
    DWORD dwBitRate;         // 16: nominal bit/s
    DWORD dwSampleRate;      // 20: audio
    DWORD dwChannels;        // 24
    DWORD dwBitsPerSample;   // 28: LPCM
    DWORD dwPackets;         // 32
    DWORD dwFlags;           // 36: UVIDEO_PACKET_PTS when qwFirstPts is known
    ULONGLONG qwBytes;       // 40: elementary stream bytes
    ULONGLONG qwFirstPts;    // 48: 90 kHz
};
static_assert(sizeof(VIDEO_STREAM_DESC) == 56, "VIDEO_STREAM_DESC is 56 bytes");

#define UVIDEO_PACKET_PTS 1
#define UVIDEO_PACKET_DTS 2

// One packet of an elementary stream, in file order.
struct VIDEO_PACKET {
    DWORD dwStreamId;        // 0
    DWORD dwSubId;           // 4
    DWORD dwFlags;           // 8: UVIDEO_PACKET_*
    DWORD cbData;            // 12
    ULONGLONG qwPts;         // 16: 90 kHz, of the first access unit that begins in the packet
    ULONGLONG qwDts;         // 24
    ULONGLONG qwOffset;      // 32: where the packet begins in the file (a linked set: in the set)
    const BYTE* pData;       // 40: the elementary stream's bytes, valid until the next read
    DWORD cbPrivate;         // 44: private stream 1's header bytes after the sub-stream id
    BYTE abPrivate[8];       // 48: (frame count and first access unit; LPCM: its header too)
};
static_assert(sizeof(VIDEO_PACKET) == 56, "VIDEO_PACKET is 56 bytes");

// Opens an MPEG file (system or program stream, VOB or linked VOB set, or a
// video elementary stream: one stream 0xE0 without time stamps) and finds
// its streams.  NULL when it is no such file or cannot be read.
HVIDEODEMUX uVideoDemuxOpen(LPCSTR path);
// The streams in the order they first appear; returns their number (at
// most `max` are written).
int uVideoDemuxGetStreams(HVIDEODEMUX demux, VIDEO_STREAM_DESC* streams, int max);
// The next packet: 1, 0 at the end, -1 when the file is damaged there.
int uVideoDemuxRead(HVIDEODEMUX demux, VIDEO_PACKET* packet);
// One picture of the video stream a demultiplexer reads, in coded order;
// offsets count in that stream's bytes (the payloads of its packets, one
// after the other).  The bytes between a picture's end and the next
// picture's start are the next picture's headers (sequence and group).
struct VIDEO_PICTURE_DESC {
    ULONGLONG qwEsOffset;    // 0: the picture start code
    DWORD cbBytes;           // 8: up to the next picture, group or sequence header or end code
    BYTE bType;              // 12: 1 I, 2 P, 3 B
    BYTE bFields;            // 13: fields it is shown for (3: it repeats its first field)
    BYTE bGroupStart;        // 14: the first picture of a group of pictures
    BYTE bClosedGroup;       // 15: of a closed group
};
static_assert(sizeof(VIDEO_PICTURE_DESC) == 16, "VIDEO_PICTURE_DESC is 16 bytes");
// The pictures of the file's video stream (indexed on the first call);
// returns their number (at most `max` are written; pictures may be NULL to
// ask for the number), 0 when there is no video or it cannot be read.
int uVideoDemuxGetPictures(HVIDEODEMUX demux, VIDEO_PICTURE_DESC* pictures, int max);
// Back to the first packet.
void uVideoDemuxRewind(HVIDEODEMUX demux);
void uVideoDemuxClose(HVIDEODEMUX demux);

// ---- Saved encoding settings ----

// What a project's videos are converted to, as the host saves it with the
// project: 444 bytes.  Rates of frames are frames per second x 1000
// everywhere (29970, 25000); a length of a motion menu is in seconds, so its
// frames are length x dwMenuFrameRate / 1000.
#define SAVEDATA_SIZE 444
#define SAVEDATA_SNAPSHOT_SIZE 56
struct SAVEDATA {
    DWORD cbSize;              // 0: 444
    DWORD dwVersion;           // 4: 1
    DWORD dwDiscFormat;        // 8: 1 DVD, 2 Video CD, 4 SVCD
    DWORD dwTvSystem;          // 12: 0 NTSC, 1 PAL
    DWORD dwWidth;             // 16: the picture (0: the disc format's)
    DWORD dwHeight;            // 20
    DWORD dwFrameRate;         // 24: x 1000 (0: the TV system's)
    DWORD dwVideoBitRate;      // 28: average, bit/s (0: the disc format's)
    DWORD dwMaxVideoBitRate;   // 32: bit/s (0: the disc format's)
    DWORD dwAspect;            // 36: 0 4:3, 1 16:9
    DWORD dwAudioFormat;       // 40: UVIDEO_AUDIO_MPEG_L2 or UVIDEO_AUDIO_PCM (0: the disc format's)
    DWORD dwAudioRate;         // 44: Hz (0: the disc format's)
    DWORD dwAudioChannels;     // 48 (0: 2)
    DWORD dwAudioBitRate;      // 52: bit/s of MPEG audio (0: the disc format's)
    DWORD dwQuality;           // 56: 1 (fastest) to 100 (best); 0: 50
    DWORD dwFlags;             // 60: 0 (none defined)
    DWORD dwMenuFrameRate;     // 64: motion menus, x 1000 (0: the TV system's)
    DWORD dwOutputFormat;      // 68: UVIDEO_SF_* that conversions write (0: the disc format's)
    DWORD dwOutputWidth;       // 72: frames read for the output (0: the picture's)
    DWORD dwOutputHeight;      // 76
    BYTE reserved80[352];      // 80
    // The file information of the source last checked against the settings,
    // made by the library (uVideoSetSaveDataFileInfo); NULL when none.
    MEDIA_FILE_INFO* pFileInfo;  // 432
    DWORD reserved436[2];      // 436
};
static_assert(sizeof(SAVEDATA) == 444, "SAVEDATA is 444 bytes");
static_assert(offsetof(SAVEDATA, dwMenuFrameRate) == 64, "menu frame rate");
static_assert(offsetof(SAVEDATA, pFileInfo) == 432, "file information");

// A snapshot of what a conversion makes from saved settings, for comparing
// two of them word by word: 14 words (disc format, TV system, width,
// height, frame rate, video bit rate, highest video bit rate, aspect, audio
// format, audio rate, channels, audio bit rate, quality, flags), every
// other byte of the buffer zero.  *size: the buffer's bytes in (56 at
// least), 56 out.  1, or 0 for a NULL block or a buffer too small.
int uVideoSetSettingsBufFromSaveData(const SAVEDATA* saved, void* buffer, DWORD* size);
// Reads the file information of path into the block's pFileInfo, releasing
// what it held; 1, or 0 when the file cannot be read (pFileInfo NULL).
int uVideoSetSaveDataFileInfo(SAVEDATA* saved, LPCSTR path);
// Releases the block's file information (pFileInfo becomes NULL).
void uVideoFreeSaveDataFileInfo(SAVEDATA* saved);


// ---- Saving audio: WAV and AC3 files ----

// What a save writes (kind 0x100, WAV, or 0x800, AC3, as their format
// indexes): 444 bytes, zero-filled by the caller, size first.
#define MEDIA_SAVE_INFO_SIZE 444
struct MEDIA_SAVE_INFO {
    DWORD cbSize;             // 0: 444
    WORD wEscaped;            // 4: 0 once uVideoEscape prepared an AC3 save
    WORD wPcm;                // 6: 1 for a WAV save
    DWORD reserved8[4];       // 8
    WORD wChannels;           // 24: 2
    WORD reserved26;          // 26
    DWORD dwFrameRate;        // 28: frames per second x 1000 of the output (30000 WAV, 29970 AC3)
    DWORD reserved32[2];      // 32
    DWORD dwFrameCount;       // 40: output frames (the caller's count; not used for audio)
    DWORD reserved44[2];      // 44
    DWORD dwSampleCount;      // 52: sample frames the file gets (AC3: rounded up to whole sync frames)
    WORD wBlockChannels;      // 56: 2
    WORD wBitsPerSample;      // 58: 16
    DWORD dwSampleRate;       // 60: 44100 or 48000 (AC3: 48000)
    DWORD reserved64[3];      // 64
    char szPath[272];         // 76: the file written
    DWORD dwFormatIndex;      // 348: uVideoGetFormatIndex of the kind written
    DWORD reserved352[3];     // 352
    void* pContext;           // 364: handed back to the read callback
    // The library's: the AC3 bit rate in kbit/s, set by uVideoEscape.
    DWORD dwBitRate;          // 368
    DWORD dwPrepared;         // 372: nonzero once the record was prepared
    BYTE reserved376[68];     // 376
};
static_assert(sizeof(MEDIA_SAVE_INFO) == 444, "MEDIA_SAVE_INFO is 444 bytes");
static_assert(offsetof(MEDIA_SAVE_INFO, wEscaped) == 4, "escape");
static_assert(offsetof(MEDIA_SAVE_INFO, wPcm) == 6, "pcm");
static_assert(offsetof(MEDIA_SAVE_INFO, wChannels) == 24, "channels");
static_assert(offsetof(MEDIA_SAVE_INFO, dwFrameRate) == 28, "frame rate");
static_assert(offsetof(MEDIA_SAVE_INFO, dwFrameCount) == 40, "frame count");
static_assert(offsetof(MEDIA_SAVE_INFO, dwSampleCount) == 52, "sample count");
static_assert(offsetof(MEDIA_SAVE_INFO, wBlockChannels) == 56, "block channels");
static_assert(offsetof(MEDIA_SAVE_INFO, wBitsPerSample) == 58, "bits");
static_assert(offsetof(MEDIA_SAVE_INFO, dwSampleRate) == 60, "rate");
static_assert(offsetof(MEDIA_SAVE_INFO, szPath) == 76, "path");
static_assert(offsetof(MEDIA_SAVE_INFO, dwFormatIndex) == 348, "format index");
static_assert(offsetof(MEDIA_SAVE_INFO, pContext) == 364, "context");

// The AC3 encoder's parameters for uVideoEscape(index, 2, ...): 56 bytes,
// zero-filled.
#define AC3_ENCODE_PARAMS_SIZE 56
struct AC3_ENCODE_PARAMS {
    DWORD dwFormatIndex;      // 0: uVideoGetFormatIndex(0x800)
    WORD wMode;               // 4: 7000 (one file per track) or 0 (blocks of tracks); either is taken
    WORD wChannels;           // 6: 2
    WORD reserved8;           // 8
    WORD wBitRate;            // 10: kbit/s, 192 to 448 (224 by the program)
    DWORD dwSampleRate;       // 12: 48000
    DWORD dwStreamKind;       // 16: 2 (a stream of sound only)
    WORD reserved20;          // 20
    WORD wVersion;            // 22: 1
    WORD reserved24;          // 24
    WORD wHeight;             // 26: 480
    WORD wWidth;              // 28: 720
    WORD wFrameRate;          // 30: 29970
    DWORD reserved32[2];      // 32
    DWORD dwQuality;          // 40: 3
    DWORD reserved44[3];      // 44
};
static_assert(sizeof(AC3_ENCODE_PARAMS) == 56, "AC3_ENCODE_PARAMS is 56 bytes");
static_assert(offsetof(AC3_ENCODE_PARAMS, wMode) == 4, "mode");
static_assert(offsetof(AC3_ENCODE_PARAMS, wChannels) == 6, "channels");
static_assert(offsetof(AC3_ENCODE_PARAMS, wBitRate) == 10, "bit rate");
static_assert(offsetof(AC3_ENCODE_PARAMS, dwSampleRate) == 12, "rate");
static_assert(offsetof(AC3_ENCODE_PARAMS, dwStreamKind) == 16, "stream kind");
static_assert(offsetof(AC3_ENCODE_PARAMS, wVersion) == 22, "version");
static_assert(offsetof(AC3_ENCODE_PARAMS, wHeight) == 26, "height");
static_assert(offsetof(AC3_ENCODE_PARAMS, wWidth) == 28, "width");
static_assert(offsetof(AC3_ENCODE_PARAMS, wFrameRate) == 30, "frame rate");
static_assert(offsetof(AC3_ENCODE_PARAMS, dwQuality) == 40, "quality");

// What the read callback hands over with message 2 and 13: the PCM format
// of the data (WAVEFORMATEX, PCM of 8, 16, 24 or 32 bits) and its bytes.
struct UVIDEO_SAVE_DATA {
    const WAVEFORMATEX* pFormat;
    DWORD cbData;
};

// The read callback of a save: (the record's pContext, message, 0, sample
// frames wanted, 0, the data pointer out, the UVIDEO_SAVE_DATA out).
// Messages: 5 the save begins (0 %), 11 open the source, 2 its format (no
// data), 13 the next `count` sample frames (fewer: the source ended; none
// and a nonzero answer: silence to the end), 7 between reads and 8 before
// the file is closed (0 cancels), 12 close the source, 6 done (100 %).
// The answer is nonzero to go on; 0 stops the save (a failed read).
typedef int (CALLBACK* UVIDEO_SAVE_CALLBACK)(void* context, int message, DWORD_PTR reserved1, DWORD count,
                                              DWORD_PTR reserved2, void** ppData, void* pOut);

// Last error numbers of a save (uVideoGetLastErrorCode): a source that
// could not be read, the file that could not be written, too little memory.
#define UVIDEO_ERR_MEMORY 1001
#define UVIDEO_ERR_SOURCE 2001
#define UVIDEO_ERR_WRITE 2002
#define UVIDEO_ERR_PARAMETER 2003
#define UVIDEO_ERR_CANCELLED 2004

// Prepares a WAV save record (format index of 0x100, 2 channels of 16 bits,
// 44100 or 48000 Hz).  1, or 0 for a record it does not write.
int uVideoGetSaveFileInfo(MEDIA_SAVE_INFO* save);
// Format-specific calls: function 2 takes AC3_ENCODE_PARAMS for an AC3
// save and completes the record (48 kHz stereo at the given bit rate).
// 1, or 0 for anything else.
int uVideoEscape(DWORD formatIndex, int function, void* parameters, MEDIA_SAVE_INFO* save, DWORD reserved);
// Writes the file: reads the source through the callback, converts it to
// the record's format (any PCM rate and channel count in) and writes
// dwSampleCount sample frames (silence after the source's end).  1 on
// success; 0 when a read, the file or the callback failed or cancelled,
// and then no file is left at the path.
int uVideoSaveAudio(HWND hwnd, MEDIA_SAVE_INFO* save, UVIDEO_SAVE_CALLBACK callback);
void uVideoFreeSaveFileInfo(MEDIA_SAVE_INFO* save);
// The number of the last failure on this thread (UVIDEO_ERR_*), 0 when none.
int uVideoGetLastErrorCode();

// ---- Files that must be converted before they are read ----
//
// The library recognises these files but does not stream them sample by
// sample: uVideoGetFileInfo reports them with kind 0x10000000 (flag 0x2000:
// pre-processing makes them usable) and their sound's length and format.
//   AIFF and AIFF-C (uncompressed) files: PCM of 8 to 32 bits, big-endian.
// uVideoPreProcessFile turns such a file into a PCM WAV file of 16 bits
// (same rate and channels) in the pre-processing folder and puts its path
// into the record.  The progress callback gets (0, its context, total,
// done) and answers 0 to cancel.  1 on success; 0 on failure or cancel
// (nothing left behind).
typedef int (CALLBACK* UVIDEO_PREPROCESS_CALLBACK)(DWORD reserved, void* context, DWORD total, DWORD done);
int uVideoPreProcessFile(MEDIA_FILE_INFO* info, UVIDEO_PREPROCESS_CALLBACK callback, void* context);
// The folder converted files go to (no trailing backslash needed); without
// one, the library's temporary folder.  FALSE when it does not exist.
BOOL uVideoSetPreProcessFolder(LPCSTR lpszFolder);

#ifdef __cplusplus
}
#endif
