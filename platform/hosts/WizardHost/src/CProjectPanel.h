#pragma once
// The wizard host's small project editor: the project's titles (clips
// added from files), their order and chapters, what the disc plays first
// and whether it has menus.  It tells its owner (the frame) after each
// change with WM_PROJECT_CHANGED.

#include "Project/Project.h"
#include "afx/Afx.h"

#define WM_PROJECT_CHANGED (WM_APP + 20)

class CProjectPanel : public CWnd {
public:
    CProjectPanel();
    ~CProjectPanel() override;
    BOOL Create(CWnd* pParent, UINT nID);
    // The project shown and edited (NULL: none, every control disabled).
    void SetProject(CEzProject* pProject);
    void Layout(int cx, int cy);
    // Fills the list again from the project.
    void Refresh();

    // What the buttons do, for the frame's commands and the tests.
    BOOL AddClip(LPCTSTR lpszPath);
    BOOL RemoveTitle(int nIndex);
    BOOL MoveTitle(int nIndex, int nBy);
    // Chapter starts in seconds of the title.
    BOOL SetChapters(int nIndex, const std::vector<double>& seconds);
    // The title becomes what the disc plays first; index -1 puts the first
    // play back among the titles.
    BOOL SetFirstPlay(int nIndex);
    void SetMenus(BOOL bMenus);
    // The main menu's template (a file of the Templates folder beside the
    // program, or any template); FALSE (told) when it cannot be read.
    BOOL SetMenuTemplate(LPCTSTR lpszPath);
    // The templates offered (main menus of the Templates folder).
    const std::vector<CString>& GetTemplateFiles() const { return m_templateFiles; }
    // The main menu's first page as the preview shows it (NULL: none).
    HBITMAP GetPreview() const { return m_hPreview; }
    int GetSelectedTitle() const;
    void SelectTitle(int nIndex);

protected:
    afx_msg void OnAddClip();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnChapters();
    afx_msg void OnFirstPlay();
    afx_msg void OnTemplate();
    void Changed();
    void UpdatePreview();
    void UpdateButtons();
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CEzProject* m_pProject;
    CStatic m_group;
    CListCtrl m_titles;
    CButton m_add, m_remove, m_up, m_down, m_chapters, m_firstPlay;
    CStatic m_firstPlayText, m_templateLabel, m_preview;
    CComboBox m_template;
    std::vector<CString> m_templateFiles;
    HBITMAP m_hPreview;

    DECLARE_MESSAGE_MAP()
};
