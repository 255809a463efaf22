// Ids of Replikon's windows and texts in the resource library.
#pragma once

// Windows.
#define IDD_REPLIKON_MAIN        2058
#define IDD_DISC_TO_DISC         2059
#define IDD_IMAGE_TO_DISC        2060
#define IDD_TARGET_SIZE          2022
#define IDD_CUSTOM_SIZE          2065

// Frame of the main window and the stand-alone copy windows.
#define IDC_REPLIKON_CLOSE       1216
#define IDC_REPLIKON_SETTINGS    1334
#define IDC_REPLIKON_PAGE_AREA   1264

// Target-size dialog.
#define IDC_TS_WORK_FOLDER       1024
#define IDC_TS_BROWSE            1025
#define IDC_TS_FREE_SPACE        1321
#define IDC_TS_NO_EJECT          1322
#define IDC_TS_SIZE_LIST         1365
#define IDC_TS_FOLDER_LABEL      1286
#define IDC_TS_SIZE_LABEL        1323

// Custom-size editor.
#define IDC_CS_ADD               1371
#define IDC_CS_DELETE            1372
#define IDC_CS_SIZE              1373
#define IDC_CS_LIST              1374

// Captions.
#define IDS_DISC_TO_DISC_TITLE   105
#define IDS_REPLIKON_TITLE       106
#define IDS_IMAGE_TO_DISC_TITLE  61467

// Tool tips (named by the control they describe).
#define IDS_TIP_CLOSE            2
#define IDS_TIP_SETTINGS         1334

// Sizes and the target-size dialogs.
#define IDS_UNIT_MB              20038
#define IDS_UNIT_BYTES           20074
#define IDS_UNIT_GB              61265
#define IDS_CUSTOM_SIZE_ENTRY    21058
#define IDS_SIZE_OUT_OF_RANGE    21029
#define IDS_SIZE_ALREADY_LISTED  21030
#define IDS_BROWSE_WORK_FOLDER   61241
#define IDS_FOLDER_NOT_WRITABLE  61242
