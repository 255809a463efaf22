// Ids of the data and MP3 project pages, their explorer views and the data
// burn-settings dialog.
#pragma once

// Templates.
#define IDD_MP3_PAGE             103
#define IDD_DATA_BURN            2006
#define IDD_DATA_PAGE            2017

// Controls of the burn-settings dialog.
#define IDC_DB_RECORDER          1001
#define IDC_DB_COPIES            1046
// 1090 is also IDC_AB_RECORDER_OPTION and IDC_COPY_VERIFY, so the number tells the option only
// together with its dialog.
#define IDC_DB_BURNPROOF         1090
#define IDC_DB_CLOSE_DISC        1202
#define IDC_DB_FILE_SYSTEM       1203
#define IDC_DB_LABEL             1204
#define IDC_DB_JOLIET            1205
// Speed is 1206 here but 1012 in the audio burn settings and on the copy page, although copies is
// 1046 in all three. Code shared by these dialogs needs the speed id passed in.
#define IDC_DB_SPEED             1206
#define IDC_DB_SPACE             1219
#define IDC_DB_RECORDER_LABEL    1222
#define IDC_DB_FS_LABEL          1223
#define IDC_DB_SPIN              1227
#define IDC_DB_GROUP_RECORDER    1258
#define IDC_DB_GROUP_DISC        1259
#define IDC_DB_SPEED_LABEL       1260
#define IDC_DB_COPIES_LABEL      1261
#define IDC_DB_TEST_WRITE        1280
#define IDC_DB_DIRECT            1281
#define IDC_DB_LABEL_LABEL       1315
#define IDC_DB_CHECK_OPEN        1336
#define IDC_DB_EJECT             1013

// The MP3 page's preview buttons (also the ids of their tool tips).
#define IDC_MP3_PLAY             32820
// Pause and stop lie far below play, 1316 and 1055 against 32820, so the three form no range. The
// audio page's buttons have the same three numbers.
#define IDC_MP3_PAUSE            1316
#define IDC_MP3_STOP             1055

// Texts.
#define IDS_COL_LENGTH           20029
#define IDS_COL_NAME             20032
#define IDS_COL_SIZE             20033
#define IDS_COL_TYPE             20034
#define IDS_COL_MODIFIED         20035
#define IDS_IMAGE_FILTER         20062
#define IDS_DISC_KIND_MISMATCH   21021
#define IDS_KIND_CD              21022
#define IDS_KIND_DVD             21023
#define IDS_BURN_ON_BATTERY      21059
// This number, like 21059, 61208, 61234 and 61267, has a second name in audioproj_ids.h. Rewording
// such a text for the data page changes it for the audio project as well.
#define IDS_SAVE_IMAGE_TITLE     61207
#define IDS_ADD_FOLDER_TITLE     61208
#define IDS_SPACE_TEXT           61218
#define IDS_CANNOT_CUT           61231
#define IDS_CANNOT_COPY          61232
#define IDS_ADD_FILES_TITLE      61234
#define IDS_ADD_FILES_FILTER     61235
#define IDS_UDF_NEEDS_RECORDER   61238
#define IDS_ISO_NAMES            61239
#define IDS_IMAGE_IS_SOURCE      61254
#define IDS_OTHER_DISC           61257
#define IDS_PROJECT_EMPTY        61267
#define IDS_ACCEPT_LABEL         61273

// Ids of our own.
#define IDS_NO_IMAGE_FOR_DISC    44200
