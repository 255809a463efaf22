// The one-line question.

#include "CAskTextDlg.h"

#include "resource.h"

// Keeps the texts in members because the controls do not exist until OnInitDialog fills them; OnOK
// reads the answer back, so after a cancel GetText still returns the starting text.
CAskTextDlg::CAskTextDlg(LPCTSTR lpszCaption, LPCTSTR lpszInfo, LPCTSTR lpszPrompt, LPCTSTR lpszText, CWnd* pParent)
    : CDialog(IDD_ASK_TEXT, pParent), m_strCaption(lpszCaption), m_strInfo(lpszInfo), m_strPrompt(lpszPrompt),
      m_strText(lpszText) {}

BOOL CAskTextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    SetDlgItemText(IDC_ASK_INFO, m_strInfo);
    SetDlgItemText(IDC_ASK_PROMPT, m_strPrompt);
    SetDlgItemText(IDC_ASK_TEXT, m_strText);
    return TRUE;
}

void CAskTextDlg::OnOK() {
    GetDlgItemText(IDC_ASK_TEXT, m_strText);
    CDialog::OnOK();
}
