#pragma once
// A small modeless window with one text and one progress bar, shown while
// audio is converted.

#include "afx/Afx.h"

class CSimpleProgressDlg : public CDialog {
public:
    enum { IDD = 10022 };

    explicit CSimpleProgressDlg(CWnd* pParent = nullptr);
    BOOL Create(CWnd* pParent);

    void SetText(CString text);
    void SetRange(int n);  // 0..n
    void SetPos(int n);
};
