#pragma once
// The records of an audio project: each track's CD-Text and prepared file,
// the disc's CD-Text, the CD-Text pack names, and the request the audio
// page hands to its burn and image workers.

#include "afx/Afx.h"
#include "afx/CArray.h"

#include <stddef.h>

class CTrackEntryList;

// One track's texts (ANSI, NUL-terminated, zero behind the NUL).
struct TRACK_RECORD {
    char szPath[260];        // the audio file the burn reads; empty until prepared
    char szTitle[150];       // pack 0x80
    char szPerformer[150];   // pack 0x81
    char szIsrc[30];         // pack 0x8E
    char szSongWriter[150];  // pack 0x82
    char szArranger[100];    // pack 0x84
    char szComposer[150];    // pack 0x83
};
static_assert(sizeof(TRACK_RECORD) == 990, "TRACK_RECORD is 990 bytes");
static_assert(offsetof(TRACK_RECORD, szTitle) == 260, "szTitle");
static_assert(offsetof(TRACK_RECORD, szPerformer) == 410, "szPerformer");
static_assert(offsetof(TRACK_RECORD, szIsrc) == 560, "szIsrc");
static_assert(offsetof(TRACK_RECORD, szSongWriter) == 590, "szSongWriter");
static_assert(offsetof(TRACK_RECORD, szArranger) == 740, "szArranger");
static_assert(offsetof(TRACK_RECORD, szComposer) == 840, "szComposer");

// The growable record array: element pointer, count, capacity, growth step;
// new elements are zero-filled.
typedef CArray<TRACK_RECORD, const TRACK_RECORD&> CTrackRecordArray;

// The disc's texts.
struct DISC_CDTEXT {
    char szTitle[64];        // pack 0x80
    char szPerformer[150];   // pack 0x81
    char szDiscId[30];       // pack 0x86
    char szUpcEan[30];       // pack 0x8E
    char szSongWriter[150];  // pack 0x82
    char szArranger[100];    // pack 0x84
    char szMessage[120];     // pack 0x85
    char szGenre[30];        // pack 0x87
    WORD wLanguage;          // CD-Text language code; 0 until chosen
};
static_assert(sizeof(DISC_CDTEXT) == 676, "DISC_CDTEXT is 676 bytes");
static_assert(offsetof(DISC_CDTEXT, szPerformer) == 64, "szPerformer");
static_assert(offsetof(DISC_CDTEXT, szDiscId) == 214, "szDiscId");
static_assert(offsetof(DISC_CDTEXT, szUpcEan) == 244, "szUpcEan");
static_assert(offsetof(DISC_CDTEXT, szSongWriter) == 274, "szSongWriter");
static_assert(offsetof(DISC_CDTEXT, szArranger) == 424, "szArranger");
static_assert(offsetof(DISC_CDTEXT, szMessage) == 524, "szMessage");
static_assert(offsetof(DISC_CDTEXT, szGenre) == 644, "szGenre");
static_assert(offsetof(DISC_CDTEXT, wLanguage) == 674, "wLanguage");

// CD-Text language codes as the dialogs store them.
#define CDTEXT_LANGUAGE_ENGLISH 0x09
#define CDTEXT_LANGUAGE_CHINESE 0x75
#define CDTEXT_LANGUAGE_JAPANESE 0x69

struct CD_TEXT_PACK_NAME {
    DWORD dwPackType;
    char szName[120];
};
extern const CD_TEXT_PACK_NAME g_cdTextPackNames[15];

struct AUDIO_BURN_REQUEST {
    int cbSize;               // 332
    int nDrive;               // recorder drive letter; 0: an image file only
    int nSpeed;               // KB/s, -1 = maximum
    int nCopies;              // 1..99
    int bTestWrite;
    int bOptionA;
    int bOptionB;
    int bOptionC;
    int bTrackModeA;
    int bTrackModeB;
    int bImageFirst;
    int bRecorderOption;
    char szImagePath[260];
    int nReserved;
    CTrackEntryList* pEntries;
    CStringArray* pPreparedFiles;
    int bCdText;
    DISC_CDTEXT* pDiscText;
    CTrackRecordArray* pRecords;
};
static_assert(sizeof(AUDIO_BURN_REQUEST) == 332, "AUDIO_BURN_REQUEST is 332 bytes");
static_assert(offsetof(AUDIO_BURN_REQUEST, bRecorderOption) == 44, "bRecorderOption");
static_assert(offsetof(AUDIO_BURN_REQUEST, szImagePath) == 48, "szImagePath");
static_assert(offsetof(AUDIO_BURN_REQUEST, nReserved) == 308, "nReserved");
static_assert(offsetof(AUDIO_BURN_REQUEST, pEntries) == 312, "pEntries");
static_assert(offsetof(AUDIO_BURN_REQUEST, pPreparedFiles) == 316, "pPreparedFiles");
static_assert(offsetof(AUDIO_BURN_REQUEST, bCdText) == 320, "bCdText");
static_assert(offsetof(AUDIO_BURN_REQUEST, pDiscText) == 324, "pDiscText");
static_assert(offsetof(AUDIO_BURN_REQUEST, pRecords) == 328, "pRecords");

// Title limits of what a writer stores, in bytes of the multibyte text.
#define TRACK_TITLE_LIMIT_CD 150
#define TRACK_TITLE_LIMIT_DVD 128

// A new project's disc texts: the dated title, the genre "Genre", the rest
// empty and the language 0.
void gfnInitDiscCdText(DISC_CDTEXT* text);
// The fixed initial values of a request (size 332, one copy, write flag
// B, track mode B and the recorder option on); the page fills the rest.
void gfnInitAudioBurnRequest(AUDIO_BURN_REQUEST* request);
// The dialogs' language list: entry 0 English, 1 Chinese, 2 Japanese; any
// other stored code shows as entry 0.
int gfnCdTextLanguageIndex(WORD language);
WORD gfnCdTextLanguageCode(int index);
// Stores `text` in a field of `width` bytes, cut to at most `limit` bytes
// and always ended by its NUL inside the field, never in the middle of a
// double-byte character of the code page; the field's rest is zeroed.
// Returns TRUE when the text was cut.
BOOL gfnStoreFieldText(char* field, int width, const char* text, int limit, UINT codePage = CP_ACP);
