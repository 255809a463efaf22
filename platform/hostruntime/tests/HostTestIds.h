#pragma once
// Resource ids of the test host and its two test libraries (also read by
// the resource scripts).

// Library A: a dialog template and a text.  Library B: the
// modeless page's template, accelerators, tool-tip text and command, and
// the wizard's three page templates.  The host: a text of its own.
#define IDD_LIBA_DIALOG 3001
#define IDS_LIBA_TEXT 3002
#define IDC_LIBA_EDIT 3003
#define IDD_LIBB_PAGE 3201
#define IDR_LIBB_ACCEL 3202
#define ID_LIBB_RUN 3203
#define IDS_LIBB_TIP 3204
#define IDC_LIBB_BUTTON 3205
#define IDC_LIBB_EDIT 3206
#define IDS_LIBB_ERROR 33210
#define IDS_HOST_TEXT 3101
#define IDD_LIBB_WIZARD1 3211
#define IDD_LIBB_WIZARD2 3212
#define IDD_LIBB_WIZARD3 3213
#define IDC_LIBB_NAME 3214
#define IDC_LIBB_GROUP 3215
#define IDC_LIBB_CHECK 3216
#define IDC_LIBB_NOTE 3217
#define IDC_LIBB_SKINBUTTON 3218
#define IDS_LIBB_WIZARD_TITLE 3219
