// Ids of the audio project: its page, the burn settings, the disc and
// track texts, and the source browser.
#pragma once

// Dialog templates.
#define IDD_AUDIO_PAGE          2018
#define IDD_AUDIO_BURN          2007
#define IDD_DISC_TEXT           2023
#define IDD_TRACK_TEXT          2024
#define IDD_SOURCE_BROWSER      2061

// Audio page controls; the buttons' ids are their commands.
#define IDC_AUDIO_TRACKS        1047
#define IDC_AUDIO_INFO          32828
#define IDC_AUDIO_PLAY          32820
#define IDC_AUDIO_PAUSE         1316
#define IDC_AUDIO_STOP          1055
#define IDC_AUDIO_UP            32821
#define IDC_AUDIO_DOWN          32822
#define IDC_AUDIO_DISC_TEXT     32831
#define IDC_AUDIO_TRACK_TEXT    32832
#define IDC_AUDIO_FORMAT_LABEL  1505
#define IDC_AUDIO_FORMAT        1504
#define ID_AUDIO_CUT            32824
#define ID_AUDIO_COPY           32825
#define ID_AUDIO_PASTE          32826
#define ID_AUDIO_DELETE         32823
#define ID_AUDIO_RECORDER_CHANGED 1293

// Audio burn settings.
#define IDC_AB_LABEL1           1258
#define IDC_AB_LABEL2           1259
#define IDC_AB_CDTEXT           1078
#define IDC_AB_TITLE_LABEL      1286
#define IDC_AB_TITLE            1243
#define IDC_AB_WRITER_LABEL     1236
#define IDC_AB_WRITER           1247
#define IDC_AB_LANGUAGE_LABEL   1288
#define IDC_AB_LANGUAGE         1289
#define IDC_AB_TRACK_MODE       1202
#define IDC_AB_SPACE            1219
#define IDC_AB_RECORDER_LABEL   1222
#define IDC_AB_RECORDER         1001
#define IDC_AB_EJECT            1013
#define IDC_AB_SPEED_LABEL      1260
#define IDC_AB_SPEED            1012
#define IDC_AB_COPIES_LABEL     1261
#define IDC_AB_COPIES           1046
#define IDC_AB_COPIES_SPIN      1227
#define IDC_AB_DIRECT           1281
#define IDC_AB_TEST             1280
#define IDC_AB_RECORDER_OPTION  1090

// Disc and track texts.
#define IDC_CT_FRAME            1026
#define IDC_CT_TITLE_LABEL      1286
#define IDC_CT_TITLE            1243
#define IDC_CT_PERFORMER_LABEL  1291
#define IDC_CT_PERFORMER        1244
#define IDC_CT_WRITER_LABEL     1293
#define IDC_CT_WRITER           1247
#define IDC_CT_ARRANGER_LABEL   1292
#define IDC_CT_ARRANGER         1248
#define IDC_CT_COMPOSER_LABEL   1294
#define IDC_CT_COMPOSER         1250
#define IDC_CT_LANGUAGE_LABEL   1288
#define IDC_CT_LANGUAGE         1249

// Strings (20029, 21003, 21059, 61207, 61208, 61234 and 61267 are shared
// with the other project pages, whose scripts hold their texts).
#define IDS_COL_NUMBER          20027
#define IDS_COL_TITLE           20028
#define IDS_COL_LENGTH          20029
#define IDS_COL_START           20030
#define IDS_COL_END             20031
#define IDS_COL_SOURCE          20037
#define IDS_AUDIO_DISC_UNUSABLE 20059
#define IDS_AUDIO_UNUSABLE_FILE 21002
#define IDS_AUDIO_EMPTY_TITLE   21003
#define IDS_AUDIO_ON_BATTERY    21059
#define IDS_CDTEXT_ENGLISH      61204
#define IDS_CDTEXT_CHINESE      61205
#define IDS_CDTEXT_JAPANESE     61206
#define IDS_AUDIO_IMAGE_TITLE   61207
#define IDS_AUDIO_FOLDER_TITLE  61208
#define IDS_AUDIO_NO_ROOM       61214
#define IDS_AUDIO_NO_TEMP_ROOM  61215
#define IDS_AUDIO_TRACK_MODE    61216
#define IDS_AUDIO_SPACE         61217
#define IDS_AUDIO_TRACK_LIMIT   61220
#define IDS_AUDIO_IMAGE_FILTER  61221
#define IDS_AUDIO_OPEN_TITLE    61234
#define IDS_AUDIO_NOTHING_READY 61267
#define IDS_AUDIO_CONVERT_FAIL  61451
#define IDS_AUDIO_WRONG_DISC    61460
#define IDS_AUDIO_IMAGE_EXISTS  61462
#define IDS_AUDIO_FORMAT_WAV    61639
#define IDS_AUDIO_FORMAT_AC3    61640
#define IDS_AUDIO_TITLE_CUT     61641
#define IDS_AUDIO_TITLE_ASK     61642
#define IDS_AUDIO_BLOCK_STATUS  61647
// The engine's result 0x800413A4 (a block of tracks could not be read).
#define IDS_AUDIO_BLOCK_UNREADABLE 5028
// Invented.
#define IDS_AUDIO_AUDIO_FILTER  43402

// Source browser: buttons (each id is also its tool tip's string), the
// separator, the browsing window, and the commands of its two menus.
#define IDC_SB_BACK             1337
#define IDC_SB_FORWARD          1338
#define IDC_SB_UP               1339
#define IDC_SB_SEPARATOR        1340
#define IDC_SB_LAYOUT           1341
#define IDC_SB_TREE             1342
#define IDC_SB_SORT             1343
#define IDC_SB_SIZE             1344
#define IDC_SB_REFRESH          1345
#define IDC_SB_BROWSER          1346
#define ID_SB_SORT_NAME         32842
#define ID_SB_SORT_SIZE         32843
#define ID_SB_SORT_DATE         32844
#define ID_SB_SORT_TYPE         32845
#define ID_SB_SORT_UP           32846
#define ID_SB_SORT_DOWN         32847
#define ID_SB_SELECT_ALL        32848
#define ID_SB_SIZE_32           32849
#define ID_SB_SIZE_128          32854
