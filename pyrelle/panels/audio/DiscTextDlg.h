#pragma once
// The CD-Text of the whole disc: title, performer, song writer, arranger
// and the language.  The dialog edits its own copies; the caller fills them
// before DoModal and takes them back on IDOK.

#include "afx/Afx.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuComboBoxEx.h"
#include "skinctl/CuEditEx.h"
#include "skinctl/CuGroupBox.h"
#include "skinctl/CuStaticEx.h"

class CDiscTextDlg : public CDialog {
public:
    explicit CDiscTextDlg(CWnd* pParent);

    CString m_strTitle;
    CString m_strPerformer;
    CString m_strSongWriter;
    CString m_strArranger;
    int m_nLanguage;  // 0 English, 1 Chinese, 2 Japanese
    CuGroupBox m_frame;
    CuStaticEx m_titleLabel;
    CuEditEx m_title;
    CuStaticEx m_performerLabel;
    CuEditEx m_performer;
    CuStaticEx m_writerLabel;
    CuEditEx m_writer;
    CuStaticEx m_arrangerLabel;
    CuEditEx m_arranger;
    CuStaticEx m_languageLabel;
    CuComboBoxEx m_language;
    CuButtonEx m_ok;
    CuButtonEx m_cancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Binds the skinned controls of a CD-Text dialog and gives them the kit's
// look: the frame, each label and edit (with its byte limit), OK and Cancel.
struct CD_TEXT_FIELD {
    CuStaticEx* label;
    UINT labelId;
    CuEditEx* edit;
    UINT editId;
    int maxBytes;
};
void gfnPrepareCdTextDialog(CDialog* dlg, CuGroupBox* frame, const CD_TEXT_FIELD* fields, int count, CuButtonEx* ok,
                            CuButtonEx* cancel);
