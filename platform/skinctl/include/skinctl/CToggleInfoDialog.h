#pragma once
// The kit's ask-again prompt: a text (a string of the resource chain), a
// check box "Do not ask me again" and OK and Cancel.  The option flag is
// the box's state when the prompt opens, the option state its state when
// the prompt closed with OK.

#include <vector>

#include "afx/CDialog.h"

// Control ids of the prompt.
#define IDC_TOGGLEINFO_TEXT 1001
#define IDC_TOGGLEINFO_CHECK 1002

class CToggleInfoDialog : public CDialog {
    DECLARE_DYNAMIC(CToggleInfoDialog)
public:
    CToggleInfoDialog(CWnd* pParent, LPCTSTR lpszCaption, UINT nIDText);

    INT_PTR DoModal() override;

    int m_nOptionFlag;   // in: the box ticked at the start
    int m_nOptionState;  // out: the box ticked after OK
    CString m_strCaption;
    CString m_strText;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::vector<WORD> m_template;
};
