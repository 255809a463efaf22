#pragma once
// What every launcher page shares: it is a child of the launcher, whose
// choice fields it writes; it shows the launcher's skin behind its controls;
// Enter and Esc go to the launcher's start and cancel commands; tool tips
// follow the pointer and refresh after a click.

#include <initializer_list>
#include <utility>

#include "afx/Afx.h"
#include "skinctl/SkinCtl.h"

class CLauncherDlg;

class CLauncherPage : public CDialog {
    DECLARE_DYNAMIC(CLauncherPage)
public:
    explicit CLauncherPage(UINT nIDTemplate);
    ~CLauncherPage() override;

    CLauncherDlg* GetLauncher() const { return m_pParentDlg; }
    CuToolTip* GetToolTip() const { return m_pToolTip; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // The launcher's start button, NULL without a launcher.
    CWnd* StartButton() const;
    // Tools and the strings of their tips.
    void AddToolTips(std::initializer_list<std::pair<UINT, UINT>> tools);
    // The top of a description box that ends at the page's bottom: below
    // `above` by 20, or higher when the page has room for the box's height.
    void PlaceDescription(CWnd& box, int above, int height);
    // Radios and group boxes of the kit, ready for the page's layout.
    void PrepareRadios(std::initializer_list<CuRadioButton*> radios);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CLauncherDlg* m_pParentDlg;
    CuToolTip* m_pToolTip;
    CRect m_rcPage;  // (0, 0, size of the launcher's page frame)

private:
    HBRUSH m_hBackBrush;
};

// A page that works on a recorder of its list: the drive menu (eject, disc
// and recorder information, preferences) and the list kept up to date when
// drives come and go.
class CRecorderPage : public CLauncherPage {
    DECLARE_DYNAMIC(CRecorderPage)
public:
    explicit CRecorderPage(UINT nIDTemplate);

    virtual void FillRecorders() = 0;
    virtual void OnRecorderChanged() = 0;
    // The drive letter of the list's selection; -1 without a selection.
    int SelectedLetter() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Label, list and menu button at the page's top; returns the list's bottom.
    int LayoutRecorderRow();

    afx_msg void OnDeviceMenu();
    afx_msg void OnEject();
    afx_msg void OnDiscInfo();
    afx_msg void OnDeviceInfo();
    afx_msg void OnPreferences();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

    CuStaticEx m_label;
    CuComboBoxEx m_recorders;
    CuButtonEx m_deviceMenu;
    BOOL m_bInitialised;
    BOOL m_bDeviceChangePending;
    UINT m_nPendingEvent;
    DWORD_PTR m_pendingData;
    // Eject with a recorder letter only (> 0) or any selection (!= -1).
    BOOL m_bEjectNeedsRecorder;
};
