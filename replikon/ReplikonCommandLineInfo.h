#pragma once
// Replikon's command line: "/i" (or "-i") runs the image-to-disc window,
// "/d" the disc-to-disc window, any other flag the main window; the last
// flag wins.  While a window flag is in force, up to three following plain
// arguments are kept as numbers.

#include "afx/CCommandLineInfo.h"

class CReplikonCommandLineInfo : public CCommandLineInfo {
public:
    enum Mode { ModeMain = 0, ModeImageToDisc = 1, ModeDiscToDisc = 2 };

    CReplikonCommandLineInfo();
    void ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL bLast) override;

    int m_nMode;
    int m_nCount;
    long m_anNumbers[3];
};
