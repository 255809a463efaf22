#pragma once
// The authoring host's window: the editor and the burn page, switched by
// the two buttons at the top (or F2 and F3), and the status line.  It owns
// the project (CKTRProject, the disc model and the IKTRProject the burn
// library is given) and its file: new, open, save, save as.

#include "CBurnPage.h"
#include "CEditorPage.h"
#include "afx/Afx.h"

#define AUTHORING_PAGE_EDITOR 0
#define AUTHORING_PAGE_BURN 1

class CAuthoringFrame : public CFrameWnd {
public:
    CAuthoringFrame();
    ~CAuthoringFrame() override;

    // Makes the window (hidden) with a new DVD project.
    BOOL CreateHost();

    CKTRProject* GetProject() { return &m_project; }
    CEditorPage* GetEditor() { return &m_editor; }
    CBurnPage* GetBurnPage() { return &m_burn; }
    void ShowPage(int nPage);
    int GetPage() const { return m_nPage; }

    // Projects: a new one of the format, opened from a file (FALSE and told
    // when it cannot be read: the old project stays), saved (FALSE when the
    // user cancels the name or it cannot be written).
    BOOL NewProject(int nDiscFormat);
    BOOL OpenProject(LPCTSTR lpszPath);
    BOOL SaveProject(BOOL bAskName);
    // Asks whether to save a changed project: FALSE when the user cancels
    // (or saving fails).
    BOOL SaveModified();
    CString GetStatusText() const;

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnNewDvd();
    afx_msg void OnNewVcd();
    afx_msg void OnNewSvcd();
    afx_msg void OnOpen();
    afx_msg void OnSave();
    afx_msg void OnSaveAs();
    afx_msg void OnExit();
    afx_msg void OnViewEditor();
    afx_msg void OnViewBurn();
    afx_msg void OnAbout();
    afx_msg LRESULT OnProjectChanged(WPARAM, LPARAM);

    void Layout();
    void ProjectReplaced();
    void UpdateTitle();
    // The status line tells the project's format, TV system and titles.
    void UpdateProjectStatus();
    void SetStatus(const CString& text);

    CKTRProject m_project;
    CEditorPage m_editor;
    CBurnPage m_burn;
    CButton m_tabEditor, m_tabBurn;
    CStatic m_status;
    int m_nPage;
    HACCEL m_hAccel;

    DECLARE_MESSAGE_MAP()
};
