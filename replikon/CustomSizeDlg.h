#pragma once
// The user's own target sizes (DSSCUST.dat): add a size in megabytes,
// delete one (button or Delete key), and choose one with OK, which also
// writes the list back.

#include "afx/Afx.h"

class CCustomSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CCustomSizeDlg)
public:
    explicit CCustomSizeDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;

    // The preset file; the user data folder's DSSCUST.dat unless set.
    CString m_strPath;
    // The chosen size in MB: set before, read after OK.
    int m_nSize;

protected:
    CListBox* List() const;
    // The index of the entry of that size; -1 when none.
    int FindSize(int size) const;
    int AddSize(int size);
    void ShowRangeMessage();
    afx_msg void OnAdd();
    afx_msg void OnDelete();

    DECLARE_MESSAGE_MAP()
};
