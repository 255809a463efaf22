#pragma once
// Ids of the test page libraries' resources and of the messages their pages
// send their task to tell what happened to them.
#define IDD_TEST_PAGE 100
#define IDD_TEST_PAGE_NARROW 101
#define IDC_TEST_EDIT 1001
#define IDC_TEST_BUTTON 1002
#define IDR_TEST_ACCEL 200
#define ID_TEST_ACCEL_CMD 40001

#define TEST_MSG_SET_ACTIVE 9001    // wParam: the command
#define TEST_MSG_KILL_ACTIVE 9002
#define TEST_MSG_ESCAPE 9003
#define TEST_MSG_ACCELERATOR 9004
#define TEST_MSG_DEVICE_CHANGE 9005 // wParam: the event
#define TEST_MSG_MAIN_DATA 9006     // wParam: the int the page was given

// fnSendMessage codes the test sends a page.
#define TEST_PAGE_SET_BUSY 9100     // wParam: busy or not
