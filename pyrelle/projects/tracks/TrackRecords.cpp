/*
 * Sets starting values for disc texts and burn requests, maps language codes to list positions and
 * back, and fits text into fixed-size fields.
 */
#include "TrackRecords.h"

#include <string.h>

#include "Formatting.h"

const CD_TEXT_PACK_NAME g_cdTextPackNames[15] = {
    {0x80, "Title"},     {0x81, "Performer"}, {0x82, "Song writer"}, {0x83, "Composer"},
    {0x84, "Arranger"},  {0x85, "Message"},   {0x86, "Disc ID"},     {0x87, "Genre"},
    {0x88, "Info1"},     {0x89, "Info2"},     {0x8A, "Reserved1"},   {0x8B, "Reserved2"},
    {0x8C, "Reserved3"}, {0x8D, "Reserved4"}, {0x8E, "UPC/EAN/ISRC"},
};

void gfnInitDiscCdText(DISC_CDTEXT* text) {
    memset(text, 0, sizeof(*text));
    char name[64] = {};
    gfnMakeDatedName(name);
    gfnStoreFieldText(text->szTitle, sizeof(text->szTitle), name, sizeof(text->szTitle));
    strcpy(text->szGenre, "Genre");
}

void gfnInitAudioBurnRequest(AUDIO_BURN_REQUEST* request) {
    memset(request, 0, sizeof(*request));
    request->cbSize = sizeof(AUDIO_BURN_REQUEST);
    request->nCopies = 1;
    request->bOptionB = 1;
    request->bTrackModeB = 1;
    request->bRecorderOption = 1;
}

int gfnCdTextLanguageIndex(WORD language) {
    return language == CDTEXT_LANGUAGE_CHINESE ? 1 : language == CDTEXT_LANGUAGE_JAPANESE ? 2 : 0;
}

// An index other than 1 or 2 gives English.
WORD gfnCdTextLanguageCode(int index) {
    return index == 1 ? CDTEXT_LANGUAGE_CHINESE : index == 2 ? CDTEXT_LANGUAGE_JAPANESE : CDTEXT_LANGUAGE_ENGLISH;
}

BOOL gfnStoreFieldText(char* field, int width, const char* text, int limit, UINT codePage) {
    if (!field || width <= 0) return FALSE;
    // The NUL needs its byte inside the field.
    int room = limit < width - 1 ? limit : width - 1;
    // Width 64 with limit 64 leaves room for 63 bytes; a negative limit counts as 0.
    if (room < 0) room = 0;
    if (!text) text = "";
    int n = 0;
    while (text[n] && n < room) {
        // A lead byte directly before the NUL counts as one byte, so the scan cannot step over the
        // end.
        const int step = IsDBCSLeadByteEx(codePage, (BYTE)text[n]) && text[n + 1] ? 2 : 1;
        // With room 5 and four bytes taken, a double-byte character would need 6 and is dropped
        // whole.
        if (n + step > room) break;
        n += step;
    }
    memset(field, 0, (size_t)width);
    memcpy(field, text, (size_t)n);
    return text[n] != 0;
}
