/*
 * Turns the arguments, handed over one at a time by ParseCommandLine, into a window mode and its
 * numbers.
 */
#include "ReplikonCommandLineInfo.h"

#include <stdlib.h>
#include <string.h>

CReplikonCommandLineInfo::CReplikonCommandLineInfo() : m_nMode(ModeMain), m_nCount(0), m_anNumbers{} {}

void CReplikonCommandLineInfo::ParseParam(LPCTSTR pszParam, BOOL bFlag, BOOL)
{
    if (bFlag) {
        if (lstrcmpiA(pszParam, "i") == 0)
            m_nMode = ModeImageToDisc;
        else if (lstrcmpiA(pszParam, "d") == 0)
            m_nMode = ModeDiscToDisc;
        else
            m_nMode = ModeMain;
        // Numbers of an earlier flag are dropped: "/i 5 /d 7" ends with a count of 1 and the
        // number 7.
        m_nCount = 0;
        return;
    }
    if (m_nMode != ModeMain && m_nCount < 3)
        m_anNumbers[m_nCount++] = atol(pszParam);
}
