// Ids of the progress and busy dialogs and of the texts the workers,
// progress windows and disc checks show.
#pragma once

// A dialog is found by its number alone, so a changed value needs the resource library and the
// code that opens the dialog rebuilt together.
#define IDD_BURN_PROGRESS      2016
#define IDD_BUSY               2063
#define IDD_SIMPLE_PROGRESS    10022

// Control ids must differ only within one dialog; 1026, for example, is also IDC_WVCD_ARCHIVE in
// the picture-disc writer's resources.
#define IDC_PROGRESS_STATUS    1026
#define IDC_PROGRESS_CURRENT   1027
#define IDC_PROGRESS_OVERALL   1028
#define IDC_SIMPLE_TEXT        1029
#define IDC_SIMPLE_BAR         1163
#define IDC_PROGRESS_CAPTION   1301
#define IDC_PROGRESS_CANCEL    1302
#define IDC_PROGRESS_ELAPSED   1304
#define IDC_PROGRESS_REMAIN    1308
#define IDC_BUSY_CANCEL        1351
#define IDC_BUSY_TEXT          1352

// Windows stores strings in blocks of sixteen, numbered id / 16 + 1: 505 to 510 fall in block 32,
// while 512 opens block 33.
#define IDS_SPEED_FORMAT       505
#define IDS_ERR_FAIL           507
#define IDS_ERR_OUTOFMEMORY    508
#define IDS_ERR_ABORT          509
#define IDS_ERR_CODE           510
#define IDS_TIME_FORMAT        512
// 5204, 5601 and 5941 are engine texts (engine_texts.rc).
#define IDS_RECORDER_BUSY      5204
#define IDS_CANNOT_CONTINUE    5601
#define IDS_STATUS_ITEM        5941
#define IDS_SPEED_CD           20014
#define IDS_INSERT_DISC        20040
#define IDS_WRONG_DISC         20041
#define IDS_INSERT_WRITABLE    20060
#define IDS_SPEED_DVD          20070
#define IDS_DISC_NO_ROOM       20076
#define IDS_DISC_NOT_USABLE    21012
#define IDS_ERASE_FAILED_DISC  21020
#define IDS_CONFIRM_CANCEL     21024
#define IDS_ERASE_REWRITABLE   61219
#define IDS_TRAY_OPEN          61227
#define IDS_INSERT_KIND        61228
#define IDS_MP3_CANNOT_CONTINUE 61237
#define IDS_ERASE_TO_CONTINUE  61270
#define IDS_SPEED_MAX          61459
#define IDS_CANNOT_READ_ITEM   61643
