#pragma once
// The edit control of the label and folder fields: a text set quietly
// tells the parent nothing, later changes (typed or set) are posted to it
// as a command with notification code 1; enabling an empty field can post
// a command of its own; editing keys go to the field before the host's
// accelerators.

#include <afx/Afx.h>

class CTextEdit : public CEdit {
public:
    // Sets the text without a change notification; from then on changes
    // are notified.
    void SetTextQuiet(LPCSTR lpszText);
    CString GetText() const;
    // The command posted to the parent when the field is enabled with no
    // text (0: none).
    void SetCommandId(UINT nID) { m_nCommandId = nID; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnChange();
    afx_msg void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_bNotify = FALSE;
    UINT m_nCommandId = 0;
};
