/*
 * Plain numbers that tie the test code to dialogs, controls, commands and strings looked up at run
 * time.
 */
#pragma once
// Resource ids of the class library's test program.

#define IDD_TEST_DATA 100
#define IDD_TEST_BAR 101
#define IDD_TEST_PAGE 102
#define IDR_TEST_FRAME 200

#define IDC_NAME 1001
#define IDC_COUNT 1002
#define IDC_BYTES 1003
#define IDC_RATIO 1004
#define IDC_CHECK 1005
#define IDC_RADIO1 1006
#define IDC_RADIO2 1007
#define IDC_RADIO3 1008
#define IDC_COMBO 1009
#define IDC_LIST 1010
#define IDC_BAR_RUN 1020
#define IDC_BAR_STOP 1021
#define IDC_BAR_PLAIN 1022

#define ID_TEST_RUN 32800
#define ID_TEST_STOP 32801
#define ID_INDICATOR_STATE 32810

// The string tests load id 4999 and expect that to fail, so strings must not be added below this
// one.
#define IDS_GREETING 5000
#define IDS_TWO_ARGS 5001
#define IDS_LONG 5002
#define IDS_FORMAT 5003
#define IDS_QUESTION 5004
