#pragma once
// Templates of the test page on the burn-page base.
#define IDD_TEST_BURN_PAGE 100         // screens 1024 pixels wide and more
#define IDD_TEST_BURN_PAGE_NARROW 101  // narrower screens
#define IDC_TEST_DISC_GROUP 200
#define IDC_TEST_NAME_LABEL 201
#define IDC_TEST_FOLDER_LABEL 202
