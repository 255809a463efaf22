/*
 * Ties the shared copy-window frame to its own dialog template and title string.
 */
#include "ImageToDiscDlg.h"
#include "replikon_ids.h"

IMPLEMENT_DYNAMIC(CImageToDiscDlg, CCopyFrameDlg)

CImageToDiscDlg::CImageToDiscDlg() : CCopyFrameDlg(IDD_IMAGE_TO_DISC, IDS_IMAGE_TO_DISC_TITLE) {}
