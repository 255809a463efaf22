#pragma once
// The launcher's page for continuing a disc: the recorder that holds it and
// whether the project continues it as a data or an MP3 disc.  The launcher's
// start checks the disc before it ends.

#include "DescriptionStatic.h"
#include "LauncherPage.h"

class CExistingDiscPanel : public CRecorderPage {
    DECLARE_DYNAMIC(CExistingDiscPanel)
public:
    CExistingDiscPanel();

    void FillRecorders() override;
    void OnRecorderChanged() override;

    CuGroupBox m_familyGroup;
    CuRadioButton m_data, m_mp3;
    CDescriptionStatic m_description;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnData();
    afx_msg void OnMP3();
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void SetFamily(int family);
};
