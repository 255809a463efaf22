#pragma once
// Where the launcher meets the parts of the program it hosts but does not
// own: the disc copy page, the erase and format option dialogs and the disc
// and recorder information.  A part the program is built without answers
// as documented, so the launcher works without it.

#include "afx/Afx.h"

// A new disc copy page bound to the launcher's recorder and source-drive
// fields, not yet created; NULL when the program has no copy page.
CDialog* gfnNewDiscCopyPage(int* pRecorder, int* pSourceDrive);
// Creates the page made above as a child of the launcher.
BOOL gfnCreateDiscCopyPage(CDialog* pPage, CWnd* pParent);
// The launcher's start command on the copy page: the copy runs.
void gfnRunDiscCopy(CDialog* pPage);

// The erase options for the recorder: IDOK with the mode (bit 0 a full
// erase), anything else when the user cancelled or there is no dialog.
INT_PTR gfnRunEraseOptions(CWnd* pParent, int letter, BOOL autoEject, DWORD* pMode);
// The format options: IDOK with the options and the kind.
INT_PTR gfnRunFormatOptions(CWnd* pParent, int letter, DWORD* pOptions, DWORD* pKind);
// TRUE when the program has the option dialogs (else erase and format
// cannot be offered).
BOOL gfnHasDiscOptionDialogs();

void gfnLauncherShowDiscInfo(int letter, CWnd* pParent);
void gfnLauncherShowDeviceInfo(int letter, CWnd* pParent);

// Test seam: option answers instead of the dialogs (NULL members restore
// the dialogs).
struct DISC_OPTION_HOOKS {
    INT_PTR (*RunEraseOptions)(CWnd* pParent, int letter, BOOL autoEject, DWORD* pMode);
    INT_PTR (*RunFormatOptions)(CWnd* pParent, int letter, DWORD* pOptions, DWORD* pKind);
};
void gfnSetDiscOptionHooks(const DISC_OPTION_HOOKS* pHooks);
