/*
 * Passes text, range and position straight to the dialog's controls and keeps no copy, so Create
 * must have succeeded before a setter can have any effect.
 */
#include "ProgressSimpleDialog.h"

#include <commctrl.h>

#include "progress_ids.h"

CSimpleProgressDlg::CSimpleProgressDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BOOL CSimpleProgressDlg::Create(CWnd* pParent) { return CDialog::Create(IDD, pParent); }

void CSimpleProgressDlg::SetText(CString text) { SetDlgItemText(IDC_SIMPLE_TEXT, text); }

void CSimpleProgressDlg::SetRange(int n) { ::SendDlgItemMessage(m_hWnd, IDC_SIMPLE_BAR, PBM_SETRANGE32, 0, n); }

void CSimpleProgressDlg::SetPos(int n) { ::SendDlgItemMessage(m_hWnd, IDC_SIMPLE_BAR, PBM_SETPOS, n, 0); }
