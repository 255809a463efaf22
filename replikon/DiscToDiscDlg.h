#pragma once
// A stand-alone copy window that the command line runs instead of the
// main window: a recorder or a DVD folder copied to a recorder.  It has
// the main window's frame; its copy controls come with the copy road.

#include "CopyFrameDlg.h"

class CDiscToDiscDlg : public CCopyFrameDlg {
    DECLARE_DYNAMIC(CDiscToDiscDlg)
public:
    CDiscToDiscDlg();
};
