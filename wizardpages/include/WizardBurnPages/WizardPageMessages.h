#pragma once
// What the wizard's burn pages ask their task (fnSendMessageFromItem: page
// id, message, wParam, lParam, data).  The task answers by writing through
// the pointer it is given.

#include "Q32VIDEO.h"

// Command bar: the task's buttons and the host's page bar.
#define WBPMSG_BACK_ON 1022
#define WBPMSG_NEXT_ON 1023
#define WBPMSG_HELP_ON 1024
#define WBPMSG_GLOBAL_ON 1025
#define WBPMSG_SETTINGS_ON 1026
#define WBPMSG_CLOSE_ON 1027
#define WBPMSG_BACK_OFF 1032
#define WBPMSG_NEXT_OFF 1033
#define WBPMSG_HELP_OFF 1034
#define WBPMSG_GLOBAL_OFF 1035
#define WBPMSG_SETTINGS_OFF 1036
#define WBPMSG_CLOSE_OFF 1037
#define WBPMSG_UNLOCK_PAGE_BAR 1040
#define WBPMSG_LOCK_PAGE_BAR 1041

// A temporary copy of the project for the burn: data, the folder (the
// copy is "KTR2.dwz" in it).
#define WBPMSG_SAVE_TMP_PROJECT 1054
// Host values: wParam what (below), data where.
#define WBPMSG_GET_VALUE 1068
#define WBPVALUE_VCD_COMPLIANT 1       // int
#define WBPVALUE_ANTI_FLICKER 2        // int
#define WBPVALUE_BUILD_STAGE 32        // int: 0 or 1
#define WBPVALUE_WORKING_FOLDER 256    // 260 chars
// Project information: wParam the item, data where.
#define WBPMSG_GET_PROJECT_INFO 1093
#define WBPMSG_SET_PROJECT_INFO 1094
#define WBPINFO_SAVE_DATA 3            // the SAVEDATA block (filled)
#define WBPINFO_REPEAT_TITLES 5        // int
#define WBPINFO_VOLUME_NAME 14         // set: the name (const char*)
#define WBPINFO_BURN_WORKING_FOLDER 19 // get: CString*
// wParam: the output mode's int (0 to 3), zeroed by the page first.
#define WBPMSG_OUTPUT_MODE 1221
// wParam: 260 chars, zeroed by the page first: the host's preferred
// recorder (its name as the recorder list shows it).
#define WBPMSG_PREFERRED_RECORDER 1226

// The saved encoding settings block the page passes with 1093/3.
static_assert(sizeof(SAVEDATA) == 444, "the saved settings block of 1093/3 is 444 bytes");
