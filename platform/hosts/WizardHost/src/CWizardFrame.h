#pragma once
// The wizard host's window: the page bar of the task's pages, the project
// editor, the current page, and Help, Back and Next.  It loads its task
// library by full path from its own folder, drives the task through the
// task interface and hosts its pages.

#include <memory>

#include "CProjectPanel.h"
#include "CWizardManager.h"
#include "HostSettings.h"
#include "SharedWndData/SharedWndData.h"
#include "TaskCore/TaskCore.h"
#include "afx/Afx.h"

// The task library the host runs unless told another.
#define WIZARDHOST_TASK_LIBRARY "WizardTask.dll"

class CWizardFrame : public CFrameWnd {
public:
    CWizardFrame();
    ~CWizardFrame() override;

    // Makes the window (hidden) and its controls; then LoadTask.
    BOOL CreateHost();
    // Loads the task library (a bare name, from the host's folder), creates
    // and initialises its task, lets each page know the host and shows the
    // first page.  FALSE (and a message in the status line) when the
    // library or its task is missing.
    BOOL LoadTask(LPCTSTR lpszLibrary);
    // The direct-page switch: one page of a page library (a bare name, from
    // the host's folder), made by its factory with the id and kind, under
    // the host's own task (CDirectPageTask).  FALSE (and the reason in the
    // status line) when the library or its page is missing.
    BOOL LoadDirectPage(LPCTSTR lpszLibrary, UINT nPageID, int nKind);
    // The task ends (its pages with it) and the library is freed; FALSE
    // when the task will not end now (a run goes) unless bForce.
    BOOL UnloadTask(BOOL bForce = FALSE);

    CuPageTask* GetTask() const { return m_pTask; }
    CuTaskOptionPage* GetCurrentPage() const { return m_pTask ? m_pTask->fnGetCurrentPage() : nullptr; }
    CEzProject* GetProject() const { return m_pProject.get(); }
    CProjectPanel* GetProjectPanel() { return &m_panel; }
    HostSettings* GetSettings() { return &m_settings; }
    CWizardManager* GetManager() { return &m_manager; }

    // The buttons and the page bar, as the user uses them.
    BOOL GoNext();
    BOOL GoBack();
    BOOL JumpToPage(int nIndex);
    // The current page's help context (0 without a page); Help and F1.
    UINT ShowHelp();
    UINT GetLastHelpContext() const { return m_nLastHelp; }

    // Whether the task runs a File command itself (save, save as, open)
    // and, then, whether it is enabled now.
    BOOL TaskRunsCommand(UINT nID, BOOL* pEnabled);
    // A File command as the menu gives it: to the task when it runs it,
    // else the host's own.
    void RunFileCommand(UINT nID);

    // Projects: a new one of the format, opened from a file, saved.
    BOOL NewProject(int nDiscFormat);
    BOOL OpenProject(LPCTSTR lpszPath);
    BOOL SaveProject(BOOL bAskName);
    // Asks whether to save a changed project: FALSE when the user cancels
    // (or saving fails).
    BOOL SaveModified();

    // For the manager.
    void RefreshPageBar();
    void LockPageBar(BOOL bLock);
    BOOL IsPageBarLocked() const { return m_bLocked; }
    int GetPageBarSelection() const;
    void OnProjectRenamed();
    void TellBelongsElsewhere(LPCTSTR lpszPath);

    // The tool tips of the current page's controls: the host's tip window
    // asks the page for their texts (fnToolTipNeedText).
    HWND GetPageTips() const { return m_pageTips.GetSafeHwnd(); }

    // What the host's loop gives the current page first.
    BOOL PreTranslateForPage(MSG* pMsg);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnBack();
    afx_msg void OnNext();
    afx_msg void OnHelpButton();
    afx_msg void OnPageBarSelect();
    afx_msg void OnNewDvd();
    afx_msg void OnNewVcd();
    afx_msg void OnNewSvcd();
    afx_msg void OnOpenProject();
    afx_msg void OnSaveProject();
    afx_msg void OnSaveProjectAs();
    afx_msg void OnSettings();
    afx_msg void OnExitHost();
    afx_msg void OnAbout();
    afx_msg void OnUpdateTaskCommand(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSettings(CCmdUI* pCmdUI);
    afx_msg void OnUpdateExit(CCmdUI* pCmdUI);
    afx_msg LRESULT OnProjectChanged(WPARAM, LPARAM);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Layout();
    void RegisterPageTips();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void UpdateTitle();
    void UpdateStatus();
    void SetProject(CEzProject* pProject);
    BOOL MayLeavePage();
    // Introduces a task's pages to the host and shows the first.
    void StartTask();
    void RememberRecent(const CString& path);

    HostSettings m_settings;
    CWizardManager m_manager;
    CWndDataType m_record;
    HMODULE m_hTaskLibrary;
    CuPageTask* m_pTask;
    CString m_strTaskProblem;
    std::unique_ptr<CEzProject> m_pProject;
    BOOL m_bLocked;
    UINT m_nLastHelp;
    HACCEL m_hAccel;

    CListBox m_pageBar;
    CStatic m_caption;
    CWnd m_pageArea;
    CProjectPanel m_panel;
    CButton m_help, m_back, m_next;
    CStatic m_status;
    CToolTipCtrl m_tips;
    CToolTipCtrl m_pageTips;
    CuTaskOptionPage* m_pTippedPage;

    DECLARE_MESSAGE_MAP()
};
