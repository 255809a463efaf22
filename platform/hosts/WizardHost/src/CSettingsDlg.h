#pragma once
// The wizard host's settings, as the user changes them.

#include "HostSettings.h"
#include "afx/Afx.h"

class CSettingsDlg : public CDialog {
public:
    CSettingsDlg(HostSettings* pSettings, CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    HostSettings* m_pSettings;
};
