#pragma once
// A stand-alone copy window that the command line runs instead of the
// main window: an image file written to a recorder (or to another image
// file).  It has the target half of the copy controls and the image path.

#include "CopyWindowDlg.h"

class CImageToDiscDlg : public CCopyWindowDlg {
    DECLARE_DYNAMIC(CImageToDiscDlg)
public:
    CImageToDiscDlg();
};
