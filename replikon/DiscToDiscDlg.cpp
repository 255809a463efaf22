#include "DiscToDiscDlg.h"
#include "replikon_ids.h"

IMPLEMENT_DYNAMIC(CDiscToDiscDlg, CCopyWindowDlg)

CDiscToDiscDlg::CDiscToDiscDlg() : CCopyWindowDlg(IDD_DISC_TO_DISC, IDS_DISC_TO_DISC_TITLE, CCopyChoices::kDiscToDisc)
{
}
