/*
 * Edits the four CD-Text strings of one track. OnInitDialog binds the skinned controls through the
 * routine shared with the disc dialog, and DoDataExchange moves the strings both ways and holds
 * each to the same limit.
 */
#include "TrackTextDlg.h"

#include "DiscTextDlg.h"
#include "audioproj_ids.h"

// Each of a track's four texts lands in a 150-byte field.
static const int kTrackTextBytes = 149;

CTrackTextDlg::CTrackTextDlg(CWnd* pParent) : CDialog(IDD_TRACK_TEXT, pParent) {}

void CTrackTextDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CT_TITLE, m_strTitle);
    DDV_MaxChars(pDX, m_strTitle, kTrackTextBytes);
    DDX_Text(pDX, IDC_CT_PERFORMER, m_strPerformer);
    DDV_MaxChars(pDX, m_strPerformer, kTrackTextBytes);
    DDX_Text(pDX, IDC_CT_WRITER, m_strSongWriter);
    DDV_MaxChars(pDX, m_strSongWriter, kTrackTextBytes);
    DDX_Text(pDX, IDC_CT_COMPOSER, m_strComposer);
    DDV_MaxChars(pDX, m_strComposer, kTrackTextBytes);
}

BOOL CTrackTextDlg::OnInitDialog() {
    const CD_TEXT_FIELD fields[] = {
        {&m_titleLabel, IDC_CT_TITLE_LABEL, &m_title, IDC_CT_TITLE, kTrackTextBytes},
        {&m_performerLabel, IDC_CT_PERFORMER_LABEL, &m_performer, IDC_CT_PERFORMER, kTrackTextBytes},
        {&m_writerLabel, IDC_CT_WRITER_LABEL, &m_writer, IDC_CT_WRITER, kTrackTextBytes},
        {&m_composerLabel, IDC_CT_COMPOSER_LABEL, &m_composer, IDC_CT_COMPOSER, kTrackTextBytes},
    };
    // Comes before the base call, so the edits are already skinned when the strings are copied
    // into them.
    gfnPrepareCdTextDialog(this, &m_frame, fields, 4, &m_ok, &m_cancel);
    CDialog::OnInitDialog();
    m_title.SetFocus();
    return FALSE;
}

void CTrackTextDlg::OnOK() {
    // A text over the limit stops here and leaves the dialog open for correction.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}
