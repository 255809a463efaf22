#pragma once
// What a drive can do: description, speeds, buffer, and the disc kinds it
// reads and writes; in mode 1 it also chooses the current recorder.

#include "XInfoDialog.h"
#include "skinctl/CuButtonEx.h"

class CDeviceInfoDlg : public CXInfoDialog {
public:
    enum { IDD = 2012 };
    CDeviceInfoDlg(CWnd* pParent, int drive, int mode);

    HRESULT UpdateInfo(int drive, int reserved1, int reserved2) override;

    CStatic m_speedA, m_speedB, m_description, m_buffer, m_readHeading, m_writeHeading;
    CCheckListBox m_readList, m_writeList;
    CButton m_ok, m_cancel, m_expand;
    CuButtonEx m_eject;
    CStatic m_frame;
    CComboBox m_combo;
    CStatic m_comboLabel;
    int m_nComboIndex;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnEject();
    afx_msg void OnExpand();
    afx_msg void OnSelectDrive();
    void FillCombo();
    void TakeSelection();
    DECLARE_MESSAGE_MAP()
};
