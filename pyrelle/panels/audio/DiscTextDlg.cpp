/*
 * Edits the CD-Text of a whole disc, and holds the set-up routine for skinned text fields that the
 * track dialog shares. OnInitDialog describes its four fields in a table, lets
 * gfnPrepareCdTextDialog bind them, and then lets the base class copy the strings into the edits.
 * The language list stands outside the data exchange, so OnInitDialog and OnOK carry m_nLanguage
 * by hand.
 */
#include "DiscTextDlg.h"

#include "audioproj_ids.h"

// Field widths of the disc's CD-Text block, less the terminator.
static const int kTitleBytes = 63;
// Each limit serves twice, for typing through the field table and for the check in DoDataExchange,
// so both move together.
static const int kPerformerBytes = 149;
static const int kWriterBytes = 149;
static const int kArrangerBytes = 99;

// Needs the dialog's controls to exist, so it is called from OnInitDialog. A control that already
// has a window is not subclassed again, but its look and limit are still set.
void gfnPrepareCdTextDialog(CDialog* dlg, CuGroupBox* frame, const CD_TEXT_FIELD* fields, int count, CuButtonEx* ok,
                            CuButtonEx* cancel) {
    if (!frame->m_hWnd) frame->SubclassDlgItem(IDC_CT_FRAME, dlg);
    frame->fnInit(-1);
    for (int i = 0; i < count; ++i) {
        if (!fields[i].label->m_hWnd) fields[i].label->SubclassDlgItem(fields[i].labelId, dlg);
        if (!fields[i].edit->m_hWnd) fields[i].edit->SubclassDlgItem(fields[i].editId, dlg);
        fields[i].label->fnInit(0);
        fields[i].edit->fnInit(0, 1, nullptr);
        fields[i].edit->SendMessage(EM_LIMITTEXT, (WPARAM)fields[i].maxBytes);
    }
    if (!ok->m_hWnd) ok->SubclassDlgItem(IDOK, dlg);
    if (!cancel->m_hWnd) cancel->SubclassDlgItem(IDCANCEL, dlg);
    ok->fnInit(0);
    cancel->fnInit(0);
}

CDiscTextDlg::CDiscTextDlg(CWnd* pParent) : CDialog(IDD_DISC_TEXT, pParent), m_nLanguage(0) {}

void CDiscTextDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CT_TITLE, m_strTitle);
    DDV_MaxChars(pDX, m_strTitle, kTitleBytes);
    DDX_Text(pDX, IDC_CT_PERFORMER, m_strPerformer);
    DDV_MaxChars(pDX, m_strPerformer, kPerformerBytes);
    DDX_Text(pDX, IDC_CT_WRITER, m_strSongWriter);
    DDV_MaxChars(pDX, m_strSongWriter, kWriterBytes);
    DDX_Text(pDX, IDC_CT_ARRANGER, m_strArranger);
    DDV_MaxChars(pDX, m_strArranger, kArrangerBytes);
}

BOOL CDiscTextDlg::OnInitDialog() {
    const CD_TEXT_FIELD fields[] = {
        {&m_titleLabel, IDC_CT_TITLE_LABEL, &m_title, IDC_CT_TITLE, kTitleBytes},
        {&m_performerLabel, IDC_CT_PERFORMER_LABEL, &m_performer, IDC_CT_PERFORMER, kPerformerBytes},
        {&m_writerLabel, IDC_CT_WRITER_LABEL, &m_writer, IDC_CT_WRITER, kWriterBytes},
        {&m_arrangerLabel, IDC_CT_ARRANGER_LABEL, &m_arranger, IDC_CT_ARRANGER, kArrangerBytes},
    };
    gfnPrepareCdTextDialog(this, &m_frame, fields, 4, &m_ok, &m_cancel);
    CDialog::OnInitDialog();
    m_languageLabel.SubclassDlgItem(IDC_CT_LANGUAGE_LABEL, this);
    m_languageLabel.fnInit(0);
    m_language.SubclassDlgItem(IDC_CT_LANGUAGE, this);
    m_language.fnInit(4, 0);
    CRect rc;
    m_language.GetWindowRect(&rc);
    m_language.SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER);
    // The list position is the value of m_nLanguage, so this order must stay.
    for (UINT id : {IDS_CDTEXT_ENGLISH, IDS_CDTEXT_CHINESE, IDS_CDTEXT_JAPANESE}) {
        CString text;
        text.LoadString(id);
        m_language.AddString(text);
    }
    m_language.SetCurSel(m_nLanguage >= 0 && m_nLanguage <= 2 ? m_nLanguage : 0);
    m_title.SetFocus();
    // FALSE keeps the focus just set on the title.
    return FALSE;
}

void CDiscTextDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const int sel = m_language.GetCurSel();
    // No selection gives -1, which is stored as 0.
    m_nLanguage = sel >= 0 && sel <= 2 ? sel : 0;
    EndDialog(IDOK);
}
