#pragma once
// The tool panel: the strip of large skinned command buttons across the
// top of the main window, with the product logo at its right end.  A dialog
// bar made from template 130 of the resource library; each button's id is
// the command it sends (handled by the frame, the view or the application).
//
// The panel lays its buttons out once, at its first initial update, in a
// fixed order from the left (8 pixels in, 40 pixels apart, 10 pixels per
// separator), each showing its 32 by 32 cell of IGNITA\Toolbar.png.  The
// New button takes no room when the project came from the command line or
// the program runs restricted; Help is hidden when restricted.  Docked, the
// panel spans the frame but never gets narrower than its buttons and logo.

#include "afx/Afx.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuStaticEx.h"
#include "skinctl/CuToolTip.h"

class CToolPanel : public CDialogBar {
    DECLARE_DYNAMIC(CToolPanel)
public:
    CToolPanel();
    ~CToolPanel() override;

    // Every child control becomes a tool whose tip the panel supplies.
    void CreateToolTips();

    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The tip of a command string: its first non-empty "\n"-separated
    // piece, into out (size bytes); FALSE when there is none.
    static BOOL ExtractTipText(LPCTSTR lpszString, LPTSTR out, int size);

    // Width of the button area (from the template at the first layout).
    int GetButtonAreaWidth() const { return m_cxButtons; }

    enum { kButtonCount = 11, kSeparatorCount = 2, kLogoRoom = 140 };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg LRESULT OnInitialUpdate(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    afx_msg BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);
    void UpdateBrowserCheck();
    void UpdateRipButton();
    void LayoutButtons();

    HBRUSH m_hBrush;
    HBITMAP m_hBackground;
    HBITMAP m_hLogo;
    BOOL m_bLaidOut;
    CuButtonEx m_buttons[kButtonCount];
    CuStaticEx m_separators[kSeparatorCount];
    CuToolTip m_toolTip;
    int m_cxButtons;
    int m_cyButtons;
    char m_szTip[520];

    DECLARE_MESSAGE_MAP()
};
