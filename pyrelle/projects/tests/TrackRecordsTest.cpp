/*
 * Checks the defaults of a new audio project, the CD-Text language and pack tables, and the
 * storing of texts in fixed-size fields. The tests share no state and call the functions directly
 * on local records. Those records are often filled with a known pattern first, so that a byte left
 * unwritten, or one written beyond its field, shows up.
 */
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "TrackRecords.h"

namespace {

TEST(TrackRecords, NewProjectTextsAndRequestDefaults) {
    DISC_CDTEXT text;
    // With 0xCC everywhere, a field that the initialiser skips cannot look empty or zero by
    // chance.
    memset(&text, 0xCC, sizeof(text));
    gfnInitDiscCdText(&text);
    // "YYMMDD_NN"
    ASSERT_EQ(9u, strlen(text.szTitle));
    for (int i : {0, 1, 2, 3, 4, 5, 7, 8}) EXPECT_TRUE(isdigit((unsigned char)text.szTitle[i])) << text.szTitle;
    EXPECT_EQ('_', text.szTitle[6]);
    EXPECT_STREQ("Genre", text.szGenre);
    EXPECT_EQ(0, text.wLanguage);
    for (const char* field : {text.szPerformer, text.szDiscId, text.szUpcEan, text.szSongWriter, text.szArranger,
                              text.szMessage})
        EXPECT_STREQ("", field);
    // The nine characters and their zero take bytes 0 to 9, so a zero at byte 63 shows that the
    // rest was cleared too.
    EXPECT_EQ(0, text.szTitle[63]);

    AUDIO_BURN_REQUEST request;
    memset(&request, 0xCC, sizeof(request));
    gfnInitAudioBurnRequest(&request);
    EXPECT_EQ(332, request.cbSize);
    EXPECT_EQ(1, request.nCopies);
    EXPECT_EQ(1, request.bOptionB);
    EXPECT_EQ(1, request.bTrackModeB);
    EXPECT_EQ(1, request.bRecorderOption);
    EXPECT_EQ(0, request.bTrackModeA);
    EXPECT_EQ(0, request.bTestWrite);
    EXPECT_STREQ("", request.szImagePath);
    EXPECT_EQ(nullptr, request.pRecords);
}

TEST(TrackRecords, LanguageListMapsBothWays) {
    const struct {
        int index;
        WORD code;
    } table[] = {{0, 0x09}, {1, 0x75}, {2, 0x69}};
    for (const auto& row : table) {
        EXPECT_EQ(row.code, gfnCdTextLanguageCode(row.index));
        EXPECT_EQ(row.index, gfnCdTextLanguageIndex(row.code));
    }
    // Unknown codes fall back to index 0, which is also the index of 0x09, so a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(0, gfnCdTextLanguageIndex(0));
    EXPECT_EQ(0, gfnCdTextLanguageIndex(0x0A));
}

TEST(TrackRecords, PackNamesFollowThePackTypes) {
    for (int i = 0; i < 15; ++i) EXPECT_EQ(0x80u + i, g_cdTextPackNames[i].dwPackType);
    EXPECT_STREQ("Song writer", g_cdTextPackNames[2].szName);
    EXPECT_STREQ("UPC/EAN/ISRC", g_cdTextPackNames[14].szName);
}

TEST(TrackRecords, TitleAtTheLimitKeepsItsEndAndItsNeighbour) {
    TRACK_RECORD record;
    memset(&record, 0, sizeof(record));
    // Filled beforehand so that a write running over the end of the title would show here.
    strcpy(record.szPerformer, "Neighbour");
    const std::string title(150, 'T');  // exactly the audio-CD limit
    EXPECT_TRUE(gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), title.c_str(), TRACK_TITLE_LIMIT_CD));
    // The closing zero costs one letter: of 150 only 149 are kept, and TRUE reports the cut.
    EXPECT_EQ(std::string(149, 'T'), std::string(record.szTitle));
    EXPECT_STREQ("Neighbour", record.szPerformer);

    // A DVD title stops at 128 bytes; a short one is stored whole, with
    // zeros behind it.
    memset(record.szTitle, 'x', sizeof(record.szTitle));
    EXPECT_TRUE(gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), title.c_str(), TRACK_TITLE_LIMIT_DVD));
    // Here all 128 letters of the limit are kept, since the field has room for the zero behind
    // them.
    EXPECT_EQ(128u, strlen(record.szTitle));
    // FALSE means that nothing was cut, not that storing failed.
    EXPECT_FALSE(gfnStoreFieldText(record.szTitle, sizeof(record.szTitle), "Intro", TRACK_TITLE_LIMIT_CD));
    EXPECT_STREQ("Intro", record.szTitle);
    EXPECT_EQ(0, record.szTitle[149]);
}

TEST(TrackRecords, CutNeverSplitsADoubleByteCharacter) {
    if (!IsValidCodePage(932)) GTEST_SKIP() << "no code page 932";
    // Shift-JIS: "A" then double-byte characters; a cut at 4 bytes would
    // fall inside the second one.
    const char text[] = "A\x82\xa0\x82\xa2\x82\xa4";
    char field[8];
    EXPECT_TRUE(gfnStoreFieldText(field, sizeof(field), text, 4, 932));
    EXPECT_STREQ("A\x82\xa0", field);
    // "A" and the first pair take bytes 0 to 2. Byte 3 would be the lead byte 0x82 of the next
    // pair without its second half, so the text ends there, one byte short of the limit of 4.
    EXPECT_EQ(0, field[3]);
}

}  // namespace
