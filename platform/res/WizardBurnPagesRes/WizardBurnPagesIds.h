#pragma once
// Ids of WizardBurnPagesRes: the controls the burn pages share, captions
// and texts of the page base.

// Controls of the pages.
#define IDC_WBP_VOLUME_NAME 16142
#define IDC_WBP_BROWSE_IMAGE 16151
#define IDC_WBP_FOLDER_TEXT 16154
#define IDC_WBP_BROWSE_FOLDER 16156
#define IDC_WBP_RUN_A 16161
#define IDC_WBP_RUN_B 16162
// The recorder group.
#define IDC_WBP_RECORDER_GROUP 16169
#define IDC_WBP_RECORDER_LABEL 16170
#define IDC_WBP_RECORDER_LIST 16171
#define IDC_WBP_SPEED_LABEL 16172
#define IDC_WBP_SPEED_LIST 16173
#define IDC_WBP_COPIES_LABEL 16174
#define IDC_WBP_COPIES 16175
#define IDC_WBP_COPIES_SPIN 16176
#define IDC_WBP_ENGINE_ABOUT 16177
#define IDC_WBP_ADVANCED 16178
#define IDC_WBP_WRITE_TEST 16179
#define IDC_WBP_BURN_PROOF 16180
#define IDC_WBP_FORMAT_PLUS_RW 16181
#define IDC_WBP_APPENDABLE 16182
// The information group's status line.
#define IDC_WBP_STATUS 16228

// Captions.
#define IDS_WBP_CAPTION 17002
#define IDS_WBP_CAPTION_STORAGE 17003
#define IDS_WBP_CAPTION_SOURCE 17006
#define IDS_WBP_CAPTION_IMAGE 17008
#define IDS_WBP_CAPTION_QUESTION 17010
#define IDS_WBP_CAPTION_PERSONAL 31000

// Texts of the page base.
#define IDS_WBP_COPIES_RANGE 25725      // format: %d and %d, the bounds
#define IDS_WBP_BAD_VOLUME_NAME 25801
#define IDS_WBP_TIP_RECORDER 26504
#define IDS_WBP_TIP_ABOUT 26505
#define IDS_WBP_TIP_SPEED 26506
#define IDS_WBP_TIP_COPIES 26507
#define IDS_WBP_TIP_ADVANCED 26508
#define IDS_WBP_PREPARING 37302

// An engine failure's text: the low 16 bits of its code plus this.
#define WBP_ENGINE_TEXT_SHIFT 30001
