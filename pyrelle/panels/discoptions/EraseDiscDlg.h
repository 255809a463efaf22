#pragma once
// The erase command's options: quick or full erase of a rewritable disc,
// following the disc in the recorder.  On IDOK m_nMode goes to the erase
// request: 0 quick, 1 full, plus 2 to eject the disc afterwards.

#include "afx/Afx.h"

class CEraseDiscDlg : public CDialog {
public:
    enum { IDD = 2005 };
    explicit CEraseDiscDlg(CWnd* pParent);

    int m_nMode;         // in: 1 preselects the full erase
    int m_nRecorder;     // drive letter; 0 = the current recorder
    BOOL m_bFinishFlag;  // eject when done (the "AutoEject" preference)
    CButton m_ok, m_cancel, m_quick, m_full;
    CStatic m_methodLabel, m_description;
    DWORD m_dwDiscFlags;

    // Reads the disc again and enables the choices it allows.
    void UpdateChoices();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnQuick();
    afx_msg void OnFull();
    DECLARE_MESSAGE_MAP()
};
