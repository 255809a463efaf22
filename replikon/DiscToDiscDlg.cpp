/*
 * Chooses the template and caption; CCopyFrameDlg does the rest.
 */
#include "DiscToDiscDlg.h"
#include "replikon_ids.h"

IMPLEMENT_DYNAMIC(CDiscToDiscDlg, CCopyFrameDlg)

CDiscToDiscDlg::CDiscToDiscDlg() : CCopyFrameDlg(IDD_DISC_TO_DISC, IDS_DISC_TO_DISC_TITLE) {}
