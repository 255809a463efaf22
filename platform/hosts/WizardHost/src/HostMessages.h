#pragma once
// The messages between the wizard host and its task: what the task asks its
// manager (SendTaskMessage) and what the host tells the task
// (fnSendMessage).

// Task to host.
#define HOSTMSG_PROJECT_SAVED_AS 1038   // the project was saved under a new name
#define HOSTMSG_UNLOCK_PAGE_BAR 1040
#define HOSTMSG_LOCK_PAGE_BAR 1041      // while a run goes
#define HOSTMSG_REFRESH 1042            // the buttons and the page bar again
#define HOSTMSG_BELONGS_ELSEWHERE 1058  // wParam: the project's path (520 chars)
#define HOSTMSG_GET_VALUE 1068          // wParam: what (below); data: where
#define HOSTMSG_SET_VALUE 1069
#define HOSTMSG_WORKING_FOLDER 1072     // wParam: a 260-char buffer
#define HOSTMSG_MAKE_FOLDER 1073        // wParam: the folder, made when missing

// What 1068 reads and 1069 sets.
#define HOSTVALUE_VCD_COMPLIANT 1       // int
#define HOSTVALUE_ANTI_FLICKER 2        // int
#define HOSTVALUE_BUILD_STAGE 32        // int
#define HOSTVALUE_MPEG_AUDIO 64         // int: MPEG audio on NTSC discs
#define HOSTVALUE_TIME_BASE 128         // int: 0 NTSC, 1 PAL
#define HOSTVALUE_WORKING_FOLDER 256    // 260 chars
#define HOSTVALUE_DVD_FOLDER 512        // 260 chars: the root of DVD folders made
#define HOSTVALUE_IMAGE_FOLDER 1024     // 260 chars: where disc images go
#define HOSTVALUE_STOP_TAPE 4096        // int
#define HOSTVALUE_OK_CAPTURE 0x20000    // int

// Host to task (fnSendMessage).
#define TASKMSG_HOST_STARTED 1
#define TASKMSG_HOST_ACTIVATED 2
#define TASKMSG_KILL_ACTIVE 3
#define TASKMSG_HOST_MINIMISED 4
#define TASKMSG_HOST_RESTORED 5
#define TASKMSG_SETTINGS_CHANGED 6
#define TASKMSG_BREAK_OFF 7
#define TASKMSG_HOST_CLOSING 8
#define TASKMSG_MENU_STATE 1052         // wParam: a File command; lParam: a byte the task
                                        // sets to 1 (enabled) or 0 when it runs the command
#define TASKMSG_MENU_COMMAND 1053       // wParam: the File command the task runs
#define TASKMSG_PROJECT_TO_PAGE 1095    // the project changed: pages take it again
