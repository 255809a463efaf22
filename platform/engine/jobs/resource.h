/*
 * Numbers the recorder settings dialog and its controls for code and templates.
 */
#pragma once
// Resources of TxDiscJobs.dll.
#define IDD_RECORDER_SETTINGS 100
#define IDC_REC_NAME 1001
#define IDC_REC_DRIVE 1002
#define IDC_REC_WRITES 1003
#define IDC_REC_BUFFER 1004
#define IDC_REC_FEATURES 1005
#define IDC_REC_DISC 1006
#define IDC_REC_SPEED 1007
