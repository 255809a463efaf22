// Ids of the main window (tool panel, status bar, meter), the prompts and
// message dialogs, the project pages' commands and the preferences dialog.
#pragma once

// Dialog templates.
#define IDD_TOOL_PANEL          130
// Template numbers are spread over several headers: 2061, just below IDD_SOURCE_PROBLEM, is in
// audioproj_ids.h. Check them all before taking a free one.
#define IDD_PREFERENCES         2002
#define IDD_TASK_DONE           2030
#define IDD_FOLDER_EXISTS       2040
#define IDD_MESSAGE             2041
#define IDD_REPLACE_FOLDER      2042
#define IDD_REPLACE_FILE        2043
#define IDD_SOURCE_PROBLEM      2062

// Tool panel controls (each button's id is its command).
#define IDC_TOOL_SEPARATOR1     1507
#define IDC_TOOL_SEPARATOR2     1508

// Task-done prompt.
#define IDC_TASK_NEW            1295
#define IDC_TASK_KEEP           1296
#define IDC_TASK_EXIT           1297
#define IDC_TASK_TEXT           1324
#define IDC_TASK_ICON           1325

// Message and confirmation dialogs.
#define IDC_MSG_ALL             1306
// The FOLDER ids lie at no fixed distance from their plain counterparts: ALL goes from 1306 to
// 1327, SKIP from 1307 to 1314, ITEM from 1309 to 1312. Use the names, not an offset.
#define IDC_MSG_SKIP            1307
#define IDC_MSG_ITEM            1309
#define IDC_MSG_TEXT            1310
#define IDC_MSG_SKIP_ALL        1311
#define IDC_MSG_FOLDER_SKIP     1314
#define IDC_MSG_FOLDER_ITEM     1312
#define IDC_MSG_FOLDER_ALL      1327
// In both pairs the NEW id is the OLD one plus 1: 1328 and 1329, then 1332 and 1333.
#define IDC_MSG_OLD_TIME        1328
#define IDC_MSG_NEW_TIME        1329
#define IDC_MSG_OLD_INFO        1332
#define IDC_MSG_NEW_INFO        1333
#define IDC_MSG_NO_MORE         1349
#define IDC_MSG_PROBLEM         1350

// Preferences dialog.
#define IDC_PREF_FOLDER         1024
#define IDC_PREF_BROWSE         1025
// Control numbers need to be unique only within one dialog: 1286 is also IDC_AB_TITLE_LABEL and
// IDC_CT_TITLE_LABEL.
#define IDC_PREF_FOLDER_LABEL   1286
#define IDC_PREF_FREE           1321
#define IDC_PREF_NO_EJECT       1322
#define IDC_PREF_FREE_LABEL     1323
#define IDC_PREF_DVD_SIZE       1365
#define IDC_PREF_DVD_LABEL      1366
#define IDC_PREF_DVD_NOTE       1367

// Commands of the menus, the tool panel and the view.
#define ID_PROJECT_BURN         32775
#define ID_DISC_ERASE           32773
#define ID_DISC_FORMAT          32774
#define ID_DISC_INFO            32777
#define ID_TOOLS_PREFERENCES    32779
// The order here is name, type, size, date, while the ID_SB_SORT ids of the source browser run
// name, size, date, type from 32842. The same offset from the first id therefore means another
// column there.
#define ID_SORT_NAME            32780
#define ID_SORT_TYPE            32781
#define ID_SORT_SIZE            32782
#define ID_SORT_DATE            32783
#define ID_EDIT_DELETE_ITEMS    32784
#define ID_EDIT_SELECT_ALL_ITEMS 32785
#define ID_EDIT_SELECT_NONE     32786
#define ID_EDIT_INVERT          32787
#define ID_TRACK_MOVE_UP        32788
#define ID_TRACK_MOVE_DOWN      32789
#define ID_PREVIEW_PLAY         32790
#define ID_PROJECT_ADD_FILES    32793
#define ID_VIEW_SOURCE_BROWSER  32794
#define ID_PROJECT_ADD_FOLDER   32801
#define ID_DISC_RECORDER        32802
#define ID_PROJECT_NEW_DATA     32811
#define ID_PROJECT_NEW_MP3      32812
#define ID_PROJECT_NEW_AUDIO    32813
// Its neighbours 32820 to 32826, 32831 and 32832 are taken in audioproj_ids.h, so a gap in this
// list is not a free number.
#define ID_EDIT_RENAME          32827
// Equal to IDC_AUDIO_INFO, so the audio page's button sends this very command; change both
// together.
#define ID_TRACK_MEDIA_INFO     32828
#define ID_EDIT_NEW_FOLDER      32833
#define ID_PREVIEW_PAUSE        32834
#define ID_PREVIEW_STOP         32836
// Lies outside the run 32780 to 32783, so a range test over the sort commands misses it.
#define ID_SORT_PLAY_TIME       32839
#define ID_DISC_SCAN            32860
// A separate number from ID_PREVIEW_STOP: 34438 against 32836, easily confused by name.
#define ID_PREVIEW_STOPPED      34438
// Equal to ID_AUDIO_RECORDER_CHANGED, and the two must stay equal to mean one command.
// IDC_CT_WRITER_LABEL is 1293 too, in a dialog of its own.
#define ID_RECORDER_CHANGED     1293

// Strings.  The units, the working-folder title and the unwritable-folder
// message are shared with Replikon and the information panels (their texts
// live in replikon.rc and panels_info.rc).
#define IDS_TASK_DONE           506
#define IDS_TOOL_PANEL          514
#define IDS_NAME_DATA           20003
#define IDS_NAME_MP3            20004
#define IDS_NAME_AUDIO          20005
#define IDS_PANE_PROJECT        20018
#define IDS_PANE_SIZE           20019
#define IDS_PANE_RECORDER       20020
// The unit strings are scattered (MB 20038, bytes 20074, KB 61264, GB 61265), so a unit's id
// cannot be computed from its power of 1024.
#define IDS_UNIT_MB             20038
#define IDS_UNIT_MINUTES        20039
#define IDS_AUDIO_LENGTH        20043
#define IDS_PROJECT_SIZE        20044
#define IDS_UNIT_BYTES          20074
#define IDS_TITLE_SEPARATOR     20075
#define IDS_NAME_AUDIO_CD       20077
#define IDS_NAME_AUDIO_DVD      20078
#define IDS_NAME_AUDIO_DVD_MENU 20079
#define IDS_LEAVE_PROJECT       21018
#define IDS_ERASE_ANYWAY        20063
#define IDS_DISC_STILL_WRITABLE 20071
#define IDS_REPLACE_FOLDER      61225
#define IDS_REPLACE_FILE        61226
#define IDS_CHOOSE_WORK_FOLDER  61241
#define IDS_FOLDER_NOT_WRITABLE 61242
#define IDS_ITEM_TIME           61261
#define IDS_ITEM_SIZE_TIME      61262
#define IDS_UNIT_BYTE_COUNT     61263
// panels_info_ids.h defines this name too. A source may include both only because the values are
// equal; changing one alone makes it a conflicting macro redefinition.
#define IDS_UNIT_KB             61264
#define IDS_UNIT_GB             61265
#define IDS_FOLDER_EXISTS       61266
#define IDS_DVD_SIZE_8CM        61644
#define IDS_DVD_SIZE_SINGLE     61645
#define IDS_DVD_SIZE_DOUBLE     61646
#define IDS_LAYER_CAPTION       61653
