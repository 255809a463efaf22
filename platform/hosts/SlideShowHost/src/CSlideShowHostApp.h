#pragma once
// The slide-show host's application: its window, and a project named on
// the command line opened at once (and the switches in InitInstance).

#include "CHostFrame.h"
#include "afx/Afx.h"

class CSlideShowHostApp : public CWinApp {
public:
    CSlideShowHostApp();
    BOOL InitInstance() override;
    int ExitInstance() override;
    CHostFrame* GetFrame() const { return static_cast<CHostFrame*>(m_pMainWnd); }

private:
    int m_nQuitCode = 0;
};
