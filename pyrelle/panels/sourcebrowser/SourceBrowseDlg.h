#pragma once
// The source browser beside the main window: the computer's folders and
// files, from which the user drags sources into a project, under a bar of
// eight skinned buttons (back, forward, up, layout, folder tree, sort,
// picture size, refresh).

#include "afx/Afx.h"
#include "ShellBrowse/SNVBwsWnd.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuToolTip.h"

// Posted to itself after each button and menu command: the file view takes
// the focus.
#define UM_SB_FOCUS_VIEW 0x515

class CSourceBrowseDlg : public CDialog {
public:
    explicit CSourceBrowseDlg(CWnd* pParent);
    ~CSourceBrowseDlg() override;

    void SetInitialRect(int left, int top, int width, int height);

    CuButtonEx m_buttons[8];
    HICON m_hIcon;
    CSNVBwsWnd* m_pBrowser;
    UINT m_nSizeCmd;
    UINT m_nSortDirCmd;
    UINT m_nSortModeCmd;
    CRect m_rcPlacement;
    CuToolTip* m_pToolTip;

    // The checked items as the browser reports them now.
    void ReadSortChecks();
    void ReadSizeCheck();
    void UpdateNavButtons();
    void UpdateSizeButton();
    // A command of the two menus, as the menus send them.
    void OnMenuCommand(UINT nID);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LayoutBrowser();
    void ShowMenu(int index, UINT first, UINT last, UINT checked, UINT first2 = 0, UINT last2 = 0, UINT checked2 = 0);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    DECLARE_MESSAGE_MAP()
};
