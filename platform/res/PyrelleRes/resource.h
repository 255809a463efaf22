// Resource ids of PyrelleRes.dll.
#pragma once

// Document template: menu, icon and document strings; also the program icon.
#define IDR_MAINFRAME 101

// The pop-up menus: 0 the track list's, 1 the layout's folder tree, 2 the
// layout's item list, 3 the MP3 item list, 4 a recorder's drive menu, 5 a
// copy source's, 6 the source browser's sort and 7 its picture size.
#define IDR_POPUP_MENUS 104

// Strings.
#define IDS_DEFAULT_CAPTION 102
#define IDS_RESTRICTED_APP_NAME 103
#define IDS_PREVIEW_FAILED 61233
#define IDS_FILE_NOT_FOUND 61248
#define IDS_ALREADY_RUNNING 61252
#define IDS_HELP_VIEWER_TITLE 61268

// Commands of the main menu.
#define ID_PROJECT_CHOOSER 32771
#define ID_FILE_TASKS 32772
#define ID_VIEW_RULER_BAR 32791
#define ID_TOOLS_FIND_FILES 32792
#define ID_HELP_HOME_PAGE 32795
#define ID_HELP_UPDATES 32796
#define ID_HELP_REGISTER 32797
#define ID_HELP_SUPPORT 32799
#define ID_HELP_FAQ 32800
#define ID_HELP_ENGINE_ABOUT 32841
#define ID_TOOLS_CONVERT_AUDIO 32858
#define ID_TOOLS_RIP_AUDIO 32859
