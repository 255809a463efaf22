#pragma once
// The preferences dialog: the working folder (where temporary images and
// converted files go) with its free space, whether discs are ejected after
// a job, and the DVD size the capacity meter shows.  OK writes the choices
// into thePreferenceConfig (saved to the profile at exit); Cancel changes
// nothing.  A folder that does not exist yet is made at OK; one that cannot
// be written to keeps the dialog open.

#include "afx/Afx.h"

class CPreferenceDlg : public CDialog {
public:
    explicit CPreferenceDlg(CWnd* pParent = nullptr);

    // The text of the free-space line for a folder ("" when it cannot be
    // written to; with bMessages that is also said in a message box).
    static CString FreeSpaceText(LPCTSTR lpszFolder, BOOL bMessages);
    // "1,610,612,736 bytes    1.50 GB": the bytes, then MB below 1 GB
    // (two decimals below 1 MB) or GB with two decimals.
    static CString FormatFreeSpace(double bytes);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnBrowse();
    void ShowFreeSpace(BOOL bMessages);

    CString m_strFolder;

    DECLARE_MESSAGE_MAP()
};

// A whole number with "," between groups of three digits (1,005).
void gfnFormatNumberGroups(CString* out, double value);
