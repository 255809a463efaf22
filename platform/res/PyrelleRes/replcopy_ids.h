// Ids of Replikon's copy controls and the copy road's texts (beside
// copypage_ids.h, which names the controls).
#pragma once

// Second command of the advanced-options button, and the target-size
// command the page answers.
#define IDC_COPY_ADVANCED_KEY      1277
#define IDC_COPY_TARGET_SIZE_CMD   32779

// The source row's label of the stand-alone copy windows.
#define IDC_COPY_SOURCE_LABEL      43800

// Tool tips (named by the control they describe; both trays share one).
#define IDS_TIP_TRAY               1013
#define IDS_TIP_WRITE_SPEED        1012
#define IDS_TIP_READ_SPEED         1019
#define IDS_TIP_IMAGE_PATH         1044
#define IDS_TIP_IMAGE_BROWSE       1045
#define IDS_TIP_COPIES             1046
#define IDS_TIP_VERIFY             1090
#define IDS_TIP_SOURCE_DISC        1268
#define IDS_TIP_SOURCE_LIST        1269
#define IDS_TIP_TARGET_LIST        1270
#define IDS_TIP_SOURCE_IMAGE       1272
#define IDS_TIP_ADVANCED           1276
#define IDS_TIP_WRITE_OPTION       1280
#define IDS_TIP_DIRECT             1281
#define IDS_TIP_SHRINK             1503

// Disc status: a written disc that reads as another kind.
#define IDS_DISC_WRITTEN_AS        1111

// The copy road.
#define IDS_SAME_DRIVE_SHRUNK      20055
#define IDS_NOT_A_VIDEO_DVD        21017
#define IDS_ASK_SHRINK             61632
#define IDS_SHRINK_NO_SPACE        61634

// In replikon.rc (its string blocks): the Copy button's tip and the
// target list's folder entry.
#define IDS_TIP_COPY               1
#define IDS_COPY_TARGET_FOLDER     21057
// In media.rc (its string block): the folder target without a shrink,
// the target folder's browser title, the source as the result folder.
#define IDS_FOLDER_NEEDS_SHRINK    61648
#define IDS_COPY_TARGET_FOLDER_TITLE 61651
#define IDS_SHRINK_INTO_SOURCE     61652
