// Ids of the device and disc information dialogs, the erase and format
// option dialogs and the disc copy page's texts.
#pragma once

// Templates.
#define IDD_ERASE_DISC          2005
#define IDD_DEVICE_INFO         2012
#define IDD_DISC_INFO           2014
#define IDD_FORMAT_DISC         2015

// Controls.
#define IDC_INFO_RECORDER       1001
#define IDC_INFO_EJECT          1013
#define IDC_INFO_DESCRIPTION    1040
#define IDC_INFO_BUFFER         1041
#define IDC_INFO_SPEED_A        1042
#define IDC_INFO_SPEED_B        1043
// Has a string of the same number, IDS_INFO_DETAILS; keep the two at 1215 together.
#define IDC_INFO_EXPAND         1215
#define IDC_INFO_RECORDER_LABEL 1222
#define IDC_INFO_READ_HEADING   1235
#define IDC_INFO_WRITE_HEADING  1236
// The lists run write then read, 1237 and 1238, while the headings above run read then write, 1235
// and 1236. Pairing them by offset would put each heading over the wrong list.
#define IDC_INFO_WRITE_LIST     1237
#define IDC_INFO_READ_LIST      1238
#define IDC_INFO_FRAME          1240
#define IDC_DISC_KIND           1056
#define IDC_DISC_CAPACITY       1058
#define IDC_DISC_SESSIONS       1059
#define IDC_DISC_TRACKS         1060
#define IDC_DISC_RECORDED       1061
#define IDC_DISC_BOOK_CAPTION   1111
#define IDC_DISC_BOOK_TYPE      1511
#define IDC_DISC_STATE_LIST     1234
#define IDC_ERASE_QUICK         1048
#define IDC_ERASE_FULL          1049
#define IDC_OPTION_DESCRIPTION  1050
#define IDC_OPTION_METHOD_LABEL 1224
// Quick is one below full here as for erasing, but the pairs differ: 1210 and 1211 against 1048
// and 1049.
#define IDC_FORMAT_QUICK        1210
#define IDC_FORMAT_FULL         1211
#define IDC_FORMAT_KIND_LABEL   1223
// 1203 and its label's 1223 are also the file system control and label of the burn settings,
// IDC_DB_FILE_SYSTEM and IDC_DB_FS_LABEL.
#define IDC_FORMAT_KIND         1203
#define IDC_FORMAT_FREE_SPACE   1347

// Strings (the media names 1036-1083 are in media_ids.h).
#define IDS_INFO_CLOSE          511
#define IDS_CAN_CD_AUDIO        1039
// The STATE and CAN strings are interleaved with the media names: 1066 sits between IDS_MEDIA_DVDR
// at 1065 and IDS_MEDIA_DVDRAM at 1067. A gap here may be taken in media_ids.h, and no prefix
// forms a range.
#define IDS_STATE_PACKET        1066
#define IDS_STATE_REWRITABLE    1073
#define IDS_STATE_MRW           1075
#define IDS_STATE_DATA          1077
#define IDS_CAN_RAW             1082
#define IDS_STATE_DVDRW_SEQ     1085
#define IDS_CAN_SAO             1086
#define IDS_STATE_DVDRW_RO      1087
#define IDS_STATE_WRITABLE      1089
#define IDS_CAN_BURN_PROOF      1090
#define IDS_CAN_TEST_WRITE      1092
#define IDS_STATE_NOT_HERE      1095
#define IDS_STATE_OPEN_SESSION  1096
#define IDS_STATE_VIDEO         1097
#define IDS_CAN_PACKET          1098
#define IDS_CAN_DAO             1100
#define IDS_CAN_TAO             1101
#define IDS_CAN_UDF_PACKET      1102
#define IDS_CAN_CD_TEXT         1103
#define IDS_STATE_DAO           1109
#define IDS_STATE_TAO           1110
#define IDS_INFO_DETAILS        1215
#define IDS_CAN_OVERBURN        20015
#define IDS_CAN_MULTISESSION    20016
#define IDS_ERASE_QUICK_TEXT    20045
#define IDS_ERASE_FULL_TEXT     20046
#define IDS_FORMAT_QUICK_TEXT   20047
#define IDS_FORMAT_FULL_TEXT    20048
#define IDS_DISC_SIZE_FORMAT    20073
#define IDS_CANNOT_ERASE        21013
#define IDS_CANNOT_FORMAT       21019
// Repeated from frame_ids.h with the same value, which lets a source include both headers; edit
// the two together.
#define IDS_UNIT_KB             61264

// The disc copy page.
#define IDS_COPY_DESCRIPTION    20024
// Its neighbours 20035 and 20037 are column titles in other headers, so further copy texts cannot
// follow on from here.
#define IDS_COPY_IMAGE_FILTER   20036
#define IDS_COPY_BROWSE_FOLDER  61465
#define IDS_COPY_BROWSE_TITLE   61466
#define IDS_COPY_FOLDER_MISSING 61655
