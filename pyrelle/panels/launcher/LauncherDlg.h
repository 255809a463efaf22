#pragma once
// The start dialog: a bar of four tasks (new project, existing disc, disc
// copy, disc tools) beside the chosen task's page, on the skin image, with
// start, exit and settings buttons.  Its five choice fields are both its
// result and the block the pages read and write while they are shown.

#include "afx/Afx.h"
#include "skinctl/SkinCtl.h"

class IKTRTaskMgr;

class CLauncherDlg : public CDialog {
    DECLARE_DYNAMIC(CLauncherDlg)
public:
    explicit CLauncherDlg(CWnd* pParent = nullptr);
    ~CLauncherDlg() override;

    // The page switcher, made on first use; NULL when it cannot be made.
    virtual IKTRTaskMgr* GetTaskMgr();

    int m_nTaskId;         // 0 new project, 1 existing disc, 2 disc copy, 255 disc tools
    int m_nProjectFamily;  // 1 data, 2 MP3, 3 audio
    int m_nRecorder;       // drive letter (the copy target on the copy page), 0 none
    int m_nSourceDrive;    // the copy source's drive letter
    int m_nDiscKind;       // data and MP3: 0 CD, 1 DVD; audio: 0 CD, 1 DVD, 2 DVD with a menu

    CStatic m_pageFrame;
    CuButtonEx m_startButton;
    CuButtonEx m_exitButton;
    CuButtonEx m_settingsButton;
    CuToolTip* m_pToolTip;
    IKTRTaskMgr* m_pTaskMgr;
    BOOL m_bBackgroundLoaded;
    HBITMAP m_hBackground;
    SIZE m_backgroundSourceSize;
    int m_nClientWidth;
    int m_nClientHeight;
    float m_fScale;

    // Loads the skin image at the client size and sizes the window to it.
    void LoadBackground(LPCTSTR lpszPath);
    // Height of the button band at the foot of the skin, at the client size.
    int BandHeight() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void LayoutTaskArea();
    void LayoutButtons();

    afx_msg void OnExit();
    afx_msg void OnSettings();
    afx_msg void OnClose();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
