#pragma once
// The format command's options: quick or full format, or formatting only
// the space after the data, and the UDF kind.  On IDOK m_dwOptions and
// m_dwKind go to the format request.

#include "afx/Afx.h"

class CFormatDiscDlg : public CDialog {
public:
    enum { IDD = 2015 };
    explicit CFormatDiscDlg(CWnd* pParent);

    DWORD m_dwOptions;  // in: 0x80000000 preselects the full format; out: 0, 0x80000000 or 0x1000000
    DWORD m_dwKind;     // out: 0x10000, 0x20000 or 0x30000
    int m_nRecorder;    // drive letter; 0 = the current recorder
    CButton m_ok, m_cancel, m_quick, m_full;
    CStatic m_methodLabel, m_description, m_kindLabel;
    CComboBox m_kind;
    CButton m_freeSpace;
    DWORD m_dwDiscFlags;

    void UpdateChoices();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnQuick();
    afx_msg void OnFull();
    afx_msg void OnFreeSpace();
    void ShowDescription();
    DECLARE_MESSAGE_MAP()
};
