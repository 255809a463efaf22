#pragma once
// Replikon's settings: the working folder (with its free space), whether
// the disc is ejected after a copy, and the size a video DVD is shrunk to,
// chosen from the presets of DSS.dat and the user's DSSCUST.dat; the last
// entry of the size list opens the custom-size editor.  OK keeps the
// choices in the preferences; Cancel changes nothing.

#include "afx/Afx.h"

class CTargetSizeDlg : public CDialog {
    DECLARE_DYNAMIC(CTargetSizeDlg)
public:
    explicit CTargetSizeDlg(CWnd* pParent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // The size list from the two preset files and the editor entry.
    void FillSizeList();
    // The free-space line of the working folder; with bMessages an
    // unwritable folder is also reported.
    void ShowFreeSpace(BOOL bMessages);

    CString m_strWorkFolder;
    int m_nSize;
    // The preset files (beside the program and in the user data folder).
    CString m_strFixedPresets;
    CString m_strCustomPresets;

protected:
    void ReportUnwritable();
    afx_msg void OnBrowse();
    afx_msg void OnSizeChange();

    DECLARE_MESSAGE_MAP()
};
