// The chapters dialog.

#include "CChaptersDlg.h"

#include "HostHelpers.h"
#include "resource.h"

// Shows a title's length and chapter starts in seconds and, on OK, parses the edited text into
// m_seconds. The title stays unchanged here; the caller applies the list after the dialog has
// closed.
CChaptersDlg::CChaptersDlg(CTitle* pTitle, CWnd* pParent) : CDialog(IDD_CHAPTERS, pParent), m_pTitle(pTitle) {}

BOOL CChaptersDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const double seconds = m_pTitle->GetSeconds();
    // 900 frames over 30 seconds give 30, so a start at frame 450 is shown as 15.0; a title
    // without length uses 1 to avoid dividing by zero.
    const double framesPerSecond = seconds > 0 ? m_pTitle->GetDurationFrames() / seconds : 1;
    CString length;
    length.Format("%s lasts %.1f seconds.", (LPCTSTR)m_pTitle->GetName(), seconds);
    SetDlgItemText(IDC_CHAPTER_LENGTH, length);
    CString starts;
    for (int i = 0; i < m_pTitle->GetChapterNumber(); ++i) {
        CString one;
        one.Format("%s%.1f", i ? ", " : "", m_pTitle->GetChapter(i)->GetClipPosition() / framesPerSecond);
        starts += one;
    }
    SetDlgItemText(IDC_CHAPTER_TIMES, starts);
    return TRUE;
}

void CChaptersDlg::OnOK() {
    CString text;
    GetDlgItemText(IDC_CHAPTER_TIMES, text);
    m_seconds = hosthelpers::ParseSeconds(text);
    CDialog::OnOK();
}
