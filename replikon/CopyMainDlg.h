#pragma once
// Replikon's main window: the skinned frame with the copy page over its
// page area.  Enter (anywhere on the page) starts the copy.

#include "CopyFrameDlg.h"

class CCopyPage;

class CCopyMainDlg : public CCopyFrameDlg {
    DECLARE_DYNAMIC(CCopyMainDlg)
public:
    CCopyMainDlg();
    ~CCopyMainDlg() override;

    BOOL OnInitDialog() override;
    void OnOK() override;

    CCopyPage* GetPage() const { return m_pPage; }

protected:
    CCopyPage* m_pPage;

    void DestroyPage();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);

    DECLARE_MESSAGE_MAP()
};
