/*
 * Wraps the system up-down control as a CWnd, which can be paired with a buddy window and steps a
 * position within a range.
 */
#pragma once
// Up-down (spin) controls.

#include "afx/CWnd.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    CSpinButtonCtrl();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    // Both limits share one DWORD, 16 bits each; use GetRange32 for limits set through SetRange32.
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int nPos);
    // The position (the control's 16-bit value).
    int GetPos() const;
    int SetPos32(int nPos);
    int GetPos32(LPBOOL lpbError = NULL) const;
    int SetBase(int nBase);
    UINT GetBase() const;
    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
};
