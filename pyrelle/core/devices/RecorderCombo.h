#pragma once
// Recorder and file-system combo boxes.  Item data: the recorder's drive
// letter (0 for "no recorder"), the file-system code.

#include "afx/Afx.h"

#include "RecorderComboData.h"

// Recorder-list masks: bit 31 adds the "no recorder" entry last.
#define RECORDER_MASK_NO_RECORDER 0x80000000u

// File-system codes.
#define FS_CODE_ISO9660 0x1u
#define FS_CODE_BRIDGE  0x5u
#define FS_CODE_UDF102  0x4u
#define FS_CODE_UDF150  0x10004u
#define FS_CODE_UDF200  0x20004u
#define FS_CODE_UDF201  0x30004u
#define FS_CODE_UDF250  0x40004u

// Fills the box with the recorders whose capability flags share a bit with
// the mask (the mask 0x80000000 alone offers only "no recorder") and selects
// `letter`, else the first item.  The selected index; -1 when empty.
int gfnFillRecorderCombo(CComboBox* combo, int letter, DWORD mask);
// Fills the box with the file systems a disc kind allows and selects
// `code`, else the first item (then 0 is returned).  -1 when empty.
int gfnFillFileSystemCombo(CComboBox* combo, DWORD code, DWORD discKind, BOOL wideChoice);
// The display name of a file-system code; FALSE when it has none.
BOOL gfnGetFileSystemName(DWORD code, CString* name);
// Widens the drop-down list to its widest item text.
void gfnFitComboDropWidth(CComboBox* combo);
