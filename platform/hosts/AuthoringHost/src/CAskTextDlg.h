#pragma once
// A one-line question: a caption, a line of information, a prompt and the
// text the user types (chapter starts, a menu button's text).

#include "afx/Afx.h"

class CAskTextDlg : public CDialog {
public:
    CAskTextDlg(LPCTSTR lpszCaption, LPCTSTR lpszInfo, LPCTSTR lpszPrompt, LPCTSTR lpszText, CWnd* pParent);
    const CString& GetText() const { return m_strText; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    CString m_strCaption, m_strInfo, m_strPrompt, m_strText;
};
