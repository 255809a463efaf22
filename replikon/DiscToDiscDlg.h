#pragma once
// A stand-alone copy window that the command line runs instead of the
// main window: a recorder or a DVD folder copied to a recorder (or shrunk
// into a folder).  No image file is offered as the source.

#include "CopyWindowDlg.h"

class CDiscToDiscDlg : public CCopyWindowDlg {
    DECLARE_DYNAMIC(CDiscToDiscDlg)
public:
    CDiscToDiscDlg();
};
