// Ids of the copy page: the child page on which a disc, a DVD folder or an
// image file is copied (Replikon's main window and Pyrelle's copy panel).
#pragma once

#define IDD_COPY_PAGE          2027

#define IDC_COPY_START         1
#define IDC_COPY_DESCRIPTION   1201
#define IDC_COPY_SOURCE_FRAME  1267
#define IDC_COPY_TARGET_FRAME  1259
#define IDC_COPY_SOURCE_DISC   1268
#define IDC_COPY_SOURCE_IMAGE  1272
#define IDC_COPY_SOURCE_LIST   1269
#define IDC_COPY_TARGET_LIST   1270
#define IDC_COPY_SOURCE_STATUS 1501
#define IDC_COPY_TARGET_STATUS 1502
#define IDC_COPY_SOURCE_TRAY   1319
#define IDC_COPY_TARGET_TRAY   1318
#define IDC_COPY_IMAGE_BROWSE  1045
#define IDC_COPY_IMAGE_PATH    1044
#define IDC_COPY_ADVANCED      1276
#define IDC_COPY_READ_LABEL    1262
#define IDC_COPY_READ_SPEED    1019
#define IDC_COPY_WRITE_LABEL   1260
#define IDC_COPY_WRITE_SPEED   1012
#define IDC_COPY_COUNT_LABEL   1261
#define IDC_COPY_COUNT         1046
#define IDC_COPY_COUNT_SPIN    1227
#define IDC_COPY_DIRECT        1281
#define IDC_COPY_WRITE_OPTION  1280
#define IDC_COPY_VERIFY        1090
#define IDC_COPY_SHRINK        1503
#define IDC_COPY_TARGET_LABEL  1320
#define IDC_COPY_START_LABEL   1321

// The description text shown while the advanced options are hidden.
#define IDS_COPY_DESCRIPTION   20024
