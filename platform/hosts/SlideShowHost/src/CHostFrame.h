#pragma once
// The slide-show host's window: the compose view and the burn view, one
// shown at a time, and the File commands over the project.

#include "CBurnView.h"
#include "CComposeView.h"
#include "HostProjectObject.h"
#include "SlideProject.h"
#include "afx/Afx.h"

class CHostFrame : public CFrameWnd {
public:
    CHostFrame();
    ~CHostFrame() override;
    BOOL CreateHost();

    BOOL NewProject();
    BOOL OpenProject(LPCTSTR lpszPath);
    BOOL SaveProject(BOOL bAskName);
    // FALSE when the user cancels saving a changed project (or it fails).
    BOOL SaveModified();
    void ShowView(BOOL bBurn);
    BOOL IsBurnViewShown() const { return m_bBurn; }

    SlideProject* GetProject() { return &m_project; }
    CHostProjectObject* GetProjectObject() { return m_pObject; }
    CComposeView* GetComposeView() { return &m_compose; }
    CBurnView* GetBurnView() { return &m_burn; }

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnNew();
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnExit();
    afx_msg void OnViewCompose();
    afx_msg void OnViewBurn();
    afx_msg LRESULT OnProjectChanged(WPARAM, LPARAM);
    void UpdateTitle();

    SlideProject m_project;
    CHostProjectObject* m_pObject;
    CComposeView m_compose;
    CBurnView m_burn;
    BOOL m_bBurn;
    DECLARE_MESSAGE_MAP()
};
