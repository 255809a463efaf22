#pragma once
// Resources of the wizard host.

#define IDR_WIZARDHOST 100
#define IDD_SETTINGS 110
#define IDD_CHAPTERS 111

// Menu commands.
#define ID_FILE_NEW_DVD 32001
#define ID_FILE_NEW_VCD 32002
#define ID_FILE_NEW_SVCD 32003
// Save, save as and open carry the ids the task knows (its messages 1052
// and 1053 name them).
#define ID_FILE_SAVE_PROJECT 16003
#define ID_FILE_SAVE_PROJECT_AS 16004
#define ID_FILE_OPEN_PROJECT 16005
#define ID_FILE_SETTINGS 32007
#define ID_FILE_EXIT_HOST 32008
#define ID_HELP_PAGE 32010
#define ID_HELP_ABOUT_HOST 32011

// Frame controls.
#define IDC_PAGE_BAR 1001
#define IDC_PAGE_AREA 1002
#define IDC_PAGE_CAPTION 1003
#define IDC_BACK 1004
#define IDC_NEXT 1005
#define IDC_HELP_BUTTON 1006
#define IDC_STATUS 1007
#define IDC_TITLES 1010
#define IDC_ADD_CLIP 1011
#define IDC_REMOVE_TITLE 1012
#define IDC_TITLE_UP 1013
#define IDC_TITLE_DOWN 1014
#define IDC_CHAPTERS 1015
#define IDC_FIRST_PLAY 1016
#define IDC_FIRST_PLAY_TEXT 1017
#define IDC_TEMPLATE 1018
#define IDC_TEMPLATE_LABEL 1019
#define IDC_PROJECT_GROUP 1020
#define IDC_MENU_PREVIEW 1021

// Settings dialog.
#define IDC_SET_WORK 1101
#define IDC_SET_DVD 1102
#define IDC_SET_IMAGE 1103
#define IDC_SET_NTSC 1104
#define IDC_SET_PAL 1105
#define IDC_SET_COMPLIANT 1106
#define IDC_SET_FLICKER 1107
#define IDC_SET_MPEG_AUDIO 1108
#define IDC_SET_STOP_TAPE 1109
#define IDC_SET_CAPTURE 1110

// Chapters dialog.
#define IDC_CHAPTER_TIMES 1201
#define IDC_CHAPTER_LENGTH 1202

// Texts.
#define IDS_HOST_NO_PAGE 31501   // kept through the shared error store (30001 to 40000)
