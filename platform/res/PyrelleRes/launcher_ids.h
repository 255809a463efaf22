// Ids of the launcher: its dialog, its task pages (the disc copy page is
// copypage_ids.h's), the drive menus' commands and their texts.
#pragma once

// Templates and menus.
#define IDD_LAUNCHER                2025
#define IDD_NEW_PROJECT_PAGE        2026
#define IDD_EXISTING_DISC_PAGE      2028
#define IDD_DISC_TOOLS_PAGE         2029

// Launcher controls.
#define IDC_LAUNCHER_EXIT           1216
#define IDC_LAUNCHER_TASK_BAR       1251
#define IDC_LAUNCHER_PAGE_FRAME     1264
#define IDC_LAUNCHER_SETTINGS       1334

// Page controls.
#define IDC_PAGE_RECORDER           1001
#define IDC_PAGE_DATA               1005
#define IDC_PAGE_MP3                1006
#define IDC_PAGE_AUDIO              1007
// The four kinds run from 1009 to 1012, but only the first two have a tip string of the same
// number below.
#define IDC_PAGE_KIND_CD            1009
#define IDC_PAGE_KIND_DVD           1010
#define IDC_PAGE_KIND_AUDIO_DVD     1011
#define IDC_PAGE_KIND_AUDIO_MENU    1012
#define IDC_PAGE_ERASE              1017
#define IDC_PAGE_FORMAT             1018
#define IDC_PAGE_TOOLS_GROUP        1026
#define IDC_PAGE_DESCRIPTION        1201
#define IDC_PAGE_FAMILY_GROUP       1220
#define IDC_PAGE_KIND_GROUP         1221
#define IDC_PAGE_RECORDER_LABEL     1222
#define IDC_PAGE_DEVICE_MENU        1318
#define IDC_PAGE_SCAN               1509
// The labels follow each other as erase, format, scan, while their buttons are 1017, 1018 and
// 1509, so a label's id cannot be derived from its button's.
#define IDC_PAGE_ERASE_LABEL        43000
#define IDC_PAGE_FORMAT_LABEL       43001
#define IDC_PAGE_SCAN_LABEL         43002

// Commands of the drive menu (submenu 4 of the pop-up menus).
#define ID_DRIVE_EJECT              1013
// Not the number of ID_DISC_INFO in frame_ids.h: 1014 against 32777, so each needs its own
// handling.
#define ID_DRIVE_DISC_INFO          1014
#define ID_DRIVE_DEVICE_INFO        1015
// Equal to ID_TOOLS_PREFERENCES, so both menus send one command. It lies outside 1013 to 1015, and
// a range test over the drive commands leaves it out.
#define ID_DRIVE_PREFERENCES        32779

// Strings.
#define IDS_TIP_START               1
// The tips from here to IDS_TIP_SCAN carry the numbers of page controls, such as 1005 for
// IDC_PAGE_DATA. Strings and controls are numbered apart, so nothing clashes, but renumbering one
// side alone breaks the pair.
#define IDS_TIP_DATA                1005
#define IDS_TIP_MP3                 1006
#define IDS_TIP_AUDIO               1007
#define IDS_TIP_KIND_CD             1009
#define IDS_TIP_KIND_DVD            1010
#define IDS_TIP_RECORDER            1001
#define IDS_TIP_ERASE               1017
#define IDS_TIP_FORMAT              1018
#define IDS_TOOLS_DESCRIPTION       1201
#define IDS_TIP_DEVICE_MENU         1318
#define IDS_TIP_SCAN                1509
#define IDS_NEW_DATA_TEXT           20021
#define IDS_NEW_MP3_TEXT            20022
#define IDS_NEW_AUDIO_TEXT          20023
#define IDS_KIND_GROUP_DISC         20081
#define IDS_KIND_GROUP_AUDIO        20082
#define IDS_KIND_AUDIO_CD           21055
#define IDS_KIND_DATA_CD            21056
// The four tasks run from 61209 to 61212, and the launcher's title follows at 61213, so a fifth
// task cannot extend the run.
#define IDS_TASK_NEW_PROJECT        61209
#define IDS_TASK_EXISTING_DISC      61210
#define IDS_TASK_DISC_COPY          61211
#define IDS_TASK_DISC_TOOLS         61212
#define IDS_LAUNCHER_TITLE          61213
// Each text is its tip plus 2: 61444 goes with 61446 for data, 61445 with 61447 for MP3.
#define IDS_TIP_CONTINUE_DATA       61444
#define IDS_TIP_CONTINUE_MP3        61445
#define IDS_CONTINUE_DATA_TEXT      61446
#define IDS_CONTINUE_MP3_TEXT       61447
