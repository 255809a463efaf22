#pragma once
// The record a data or MP3 list keeps per row (its address is the row's
// item data), and the shell's type name of a file that the data list shows.

#include "LayoutBrowseList.h"

#include <engine/EngineInterfaces.h>

// What both lists keep; the data list adds the type text, the MP3 list the
// playing length.
struct LAYOUT_ROW_COMMON : LAYOUT_ROW_RECORD {
    DWORD dwHeader[12];    // the first seven words of the extended item record, the rest zero
    CString strName;       // display name
    CString strSource;     // the item's file on the hard disk, else empty
    BOOL bNoLocalFile;     // no file found on the hard disk for the item
    DWORD dwSizeHigh;
    DWORD dwSizeLow;
    FILETIME ftModified;   // UTC
};
static_assert(sizeof(((LAYOUT_ROW_COMMON*)0)->dwHeader) == 48, "item header");

struct DATA_ROW_RECORD : LAYOUT_ROW_COMMON {
    char szType[80];  // the bytes 1, 0 at its start: not computed yet
};

struct MP3_ROW_RECORD : LAYOUT_ROW_COMMON {
    char szLength[16];  // the bytes 1, 0 at its start: not computed yet
};

// Empties everything but the display name; the text that follows the
// common part (`textBytes` long) is zeroed too.  Nothing for NULL.
void gfnClearRowCommon(LAYOUT_ROW_COMMON* record, char* text, size_t textBytes);
inline void gfnClearRowRecord(DATA_ROW_RECORD* r) {
    if (r) gfnClearRowCommon(r, r->szType, sizeof r->szType);
}
inline void gfnClearMp3RowRecord(MP3_ROW_RECORD* r) {
    if (r) gfnClearRowCommon(r, r->szLength, sizeof r->szLength);
}
// TRUE when a row text still waits to be computed.
inline BOOL gfnRowTextUnset(const char* text) { return text[0] == 1 && text[1] == 0; }
inline void gfnMarkRowTextUnset(char* text) {
    text[0] = 1;
    text[1] = 0;
}

// The shell's type name of a file or folder (at most 80 characters).
// Without askFile no file is touched: the name's extension (or the
// folder attribute) is asked.  Uses buffers of its own: UI thread only.
void gfnGetShellTypeName(const char* path, BOOL isFolder, char* text, BOOL askFile);
