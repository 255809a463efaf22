#pragma once
// The slide-show host's window: the compose view and the burn view, one
// shown at a time, and the File commands over the project.

#include "CBurnPageHost.h"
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

    // The burn page in the burn view (NULL when it is not shown yet or
    // BurnPanel cannot make it).
    IBurnPageInstance* GetBurnPage() const { return m_pPage; }
    CBurnPageHost* GetPageHost() { return &m_pageHost; }
    // Shows the burn page in the burn view's area (made at the first call);
    // FALSE when BurnPanel or its page is missing.
    BOOL ShowBurnPage();
    // Ends the page (it must be idle); FALSE while it works.
    BOOL CloseBurnPage();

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
    void PlacePage(BOOL bMinimised);
    // After new or open: the page reads the project again.
    void ProjectReplaced();
    // A kind change (SetPageType 1) or another change (2) since the page
    // last heard.
    void TellPageOfChanges();

    SlideProject m_project;
    CHostProjectObject* m_pObject;
    CComposeView m_compose;
    CBurnView m_burn;
    BOOL m_bBurn;
    CBurnPageHost m_pageHost;
    IBurnPageInstance* m_pPage;
    HMODULE m_hBurnPanel;
    int m_nKind, m_nMark;
    DECLARE_MESSAGE_MAP()
};
