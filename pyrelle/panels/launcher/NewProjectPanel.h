#pragma once
// The launcher's page for a new project: the project family (data, MP3,
// audio) and the disc kind, written into the launcher's choice fields as
// they change.

#include "DescriptionStatic.h"
#include "LauncherPage.h"

class CNewProjectPanel : public CLauncherPage {
    DECLARE_DYNAMIC(CNewProjectPanel)
public:
    CNewProjectPanel();

    // Shows the disc kinds of the family (1 data, 2 MP3, 3 audio; anything
    // else is data) and checks the family's and the disc kind's radios.
    void SelectFamily(int family);

    CuGroupBox m_familyGroup, m_kindGroup;
    CuRadioButton m_data, m_mp3, m_audio;
    CuRadioButton m_kindCD, m_kindDVD, m_kindAudioDVD, m_kindAudioMenu;
    CDescriptionStatic m_description;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnData() { SelectFamily(1); }
    afx_msg void OnMP3() { SelectFamily(2); }
    afx_msg void OnAudio() { SelectFamily(3); }
    afx_msg void OnDiscKind(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    int RadioHeight() const;
};
