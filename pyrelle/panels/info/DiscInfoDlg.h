#pragma once
// What the disc in a drive is: its kind, capacity and recorded size, its
// sessions and tracks, its book type when that differs from the kind, and
// a check list of its kind and state.

#include "XInfoDialog.h"

class CDiscInfoDlg : public CXInfoDialog {
public:
    enum { IDD = 2014 };
    CDiscInfoDlg(CWnd* pParent, int drive);

    HRESULT UpdateInfo(int drive, int reserved1, int reserved2) override;

    CStatic m_kind, m_capacity, m_recorded, m_sessions, m_tracks, m_bookCaption, m_bookType;
    CCheckListBox m_list;
    CButton m_cancel, m_expand;
    CStatic m_frame;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnExpand();
    void ShowBookType(BOOL show);
    DECLARE_MESSAGE_MAP()
};
