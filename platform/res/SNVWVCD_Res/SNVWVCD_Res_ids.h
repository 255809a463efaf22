#pragma once
// Resource ids of SNVWVCD_Res.dll, the picture-disc writer's texts and
// dialog templates.

// Dialog templates.
#define IDD_WVCD_SETTING 100      // video-disc settings page
#define IDD_WVCD_FINISH 101       // finish page
#define IDD_WVCD_TV_SETTING 225   // PC-disc settings page
#define IDD_FILE_LIST 4041        // list of files before a PC disc is written

// Controls.
#define IDC_WVCD_NTSC 1002
#define IDC_WVCD_PAL 1003
#define IDC_WVCD_LABEL 1005
#define IDC_WVCD_RECORDER 1007
#define IDC_WVCD_SPEED 1008
#define IDC_WVCD_TEST_WRITE 1010
#define IDC_WVCD_UNDERRUN 1012
#define IDC_WVCD_ERASE 1013
#define IDC_WVCD_STEP_BAR 1014
#define IDC_WVCD_RUN_BAR 1015
#define IDC_WVCD_STEP_TEXT 1016
#define IDC_WVCD_STATUS 1017
#define IDC_WVCD_REMAINING 1018
#define IDC_WVCD_DISC_SPACE 1019
#define IDC_WVCD_TEMP_FOLDER 1022
#define IDC_WVCD_BROWSE 1023
#define IDC_WVCD_DISC_KIND 1025
#define IDC_WVCD_ARCHIVE 1026
#define IDC_WVCD_JOLIET 1027
#define IDC_WVCD_AUTORUN 1028
#define IDC_WVCD_STOP 1031
#define IDC_WVCD_APPENDABLE 1034
#define IDC_WVCD_REFORMAT 1035
#define IDC_FILE_LIST 4040

// Texts (the arguments each one formats in are given after it).
#define IDS_WVCD_STEP_SOUND 4000
#define IDS_WVCD_BURN 4002
#define IDS_WVCD_KIND_DVD 4006
#define IDS_WVCD_KIND_VCD 4007
#define IDS_WVCD_KIND_SVCD 4008
#define IDS_WVCD_STEP_VIDEO 4010
#define IDS_WVCD_CANCEL 4011
#define IDS_WVCD_STEP_CONTENT 4012
#define IDS_WVCD_STEP_BURN 4013
#define IDS_WVCD_STEP_FORMAT 4017     // %d step, %d steps, %s step text
#define IDS_WVCD_FREE_SPACE 4018      // %d megabytes
#define IDS_WVCD_VIDEO_FAILED 4020
#define IDS_WVCD_ARCHIVE_FOLDER 4021
#define IDS_WVCD_TOO_LARGE 4023
#define IDS_WVCD_DISC_SPACE 4026      // %d megabytes
#define IDS_WVCD_NO_WORK_SPACE 4027   // %d megabytes needed, %d megabytes free
#define IDS_WVCD_READY 4028
#define IDS_WVCD_STOP 4029
#define IDS_WVCD_DEFAULT_VOLUME 4030
#define IDS_WVCD_PREPARING 4031
#define IDS_WVCD_NOT_DVD_MEDIUM 4032
#define IDS_WVCD_SOUND_FAILED 4037
#define IDS_WVCD_RENDER_SOUND 4038
#define IDS_WVCD_VIEWER_MISSING 4039  // %s the file
#define IDS_WVCD_LONG_JOLIET_LABEL 4042
#define IDS_WVCD_NO_WORK_FOLDER 10018  // %s the folder
#define IDS_WVCD_RESULT_DONE 34002
#define IDS_WVCD_RESULT_FAILED 34003
#define IDS_WVCD_RESULT_NO_MEMORY 34004
#define IDS_WVCD_RESULT_CANCELLED 34005
// An engine failure's text is at its low 16 bits + 30001 (35002 to 35400),
// a builder status's at its value + 30001; statuses 5930 to 5936 (35931 to
// 35937) format in %s, the word "disc".
#define IDS_WVCD_ENGINE_TEXT_BASE 30001
#define IDS_WVCD_ENGINE_FIRST 35002
#define IDS_WVCD_ENGINE_LAST 35400
#define IDS_WVCD_DISC_STATUS_FIRST 35931
#define IDS_WVCD_DISC_STATUS_LAST 35937
