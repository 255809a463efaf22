#include "ImageToDiscDlg.h"
#include "replikon_ids.h"

IMPLEMENT_DYNAMIC(CImageToDiscDlg, CCopyWindowDlg)

CImageToDiscDlg::CImageToDiscDlg()
    : CCopyWindowDlg(IDD_IMAGE_TO_DISC, IDS_IMAGE_TO_DISC_TITLE, CCopyChoices::kImageToDisc)
{
}
