#pragma once
// The main window of Pyrelle (class "Talix Ignita0150"), so far with what
// start-up needs: its window class, the saved placement, and saving the UI
// settings when it closes.

#include "afx/Afx.h"

class CMainFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Places the window as the UI settings say and shows it: nCmdShow 0
    // keeps it hidden, minimise and maximise are kept, any other show
    // command takes the saved one (maximised or normal).
    void RestoreWindowLayout(int nCmdShow);
    // The title is the application's name.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};
