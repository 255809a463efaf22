#pragma once
// A stand-alone copy window that the command line runs instead of the
// main window: an image file written to a recorder.  It has the main
// window's frame; its copy controls come with the copy road.

#include "CopyFrameDlg.h"

class CImageToDiscDlg : public CCopyFrameDlg {
    DECLARE_DYNAMIC(CImageToDiscDlg)
public:
    CImageToDiscDlg();
};
