/*
 * Declares a modal dialog whose four public strings are its input and its result: the caller fills
 * them before DoModal and reads them after IDOK, while the control members serve the skinned
 * display of the same texts.
 */
#pragma once
// The CD-Text of one track: title, performer, song writer and composer.

#include "afx/Afx.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuEditEx.h"
#include "skinctl/CuGroupBox.h"
#include "skinctl/CuStaticEx.h"

class CTrackTextDlg : public CDialog {
public:
    explicit CTrackTextDlg(CWnd* pParent);

    CString m_strTitle;
    CString m_strPerformer;
    CString m_strSongWriter;
    CString m_strComposer;
    CuGroupBox m_frame;
    CuStaticEx m_titleLabel;
    CuEditEx m_title;
    CuStaticEx m_performerLabel;
    CuEditEx m_performer;
    CuStaticEx m_writerLabel;
    CuEditEx m_writer;
    CuStaticEx m_composerLabel;
    CuEditEx m_composer;
    CuButtonEx m_ok;
    CuButtonEx m_cancel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
