#pragma once
// Where a title's chapters start, typed as seconds.

#include <vector>

#include "DiscCore/CTitle.h"
#include "afx/Afx.h"

class CChaptersDlg : public CDialog {
public:
    CChaptersDlg(CTitle* pTitle, CWnd* pParent);
    // The starts the user typed (seconds), after OK.
    std::vector<double> m_seconds;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    CTitle* m_pTitle;
};
