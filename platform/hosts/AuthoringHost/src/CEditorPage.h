#pragma once
// The authoring host's editor: the disc's titles (videos, picture
// sequences, slide shows) in order with their chapters and button texts,
// what the disc plays first, its volume name, format and TV system, and
// its menus (on or off, still or motion, scene numbers, the main menu's
// template) with a preview of any menu's first page.  It tells its owner
// after each change with WM_PROJECT_CHANGED.

#include <vector>

#include "afx/Afx.h"
#include "kntDiscModel/kntDiscModel.h"

#define WM_PROJECT_CHANGED (WM_APP + 20)

class CEditorPage : public CDialog {
public:
    CEditorPage();
    ~CEditorPage() override;
    BOOL Create(CWnd* pParent);
    // The project shown and edited.
    void SetProject(CKTRProject* pProject);
    // Fills the controls again from the project.
    void Refresh();

    // What the buttons and fields do, for the commands and the tests.
    // FALSE (pError says why) when the file cannot be taken.
    BOOL AddVideo(LPCTSTR lpszPath, CString* pError);
    BOOL AddPictures(const std::vector<CString>& paths, double dSeconds, CString* pError);
    BOOL AddSlideShow(LPCTSTR lpszPath, CString* pError);
    BOOL RemoveTitle(int nIndex);
    BOOL MoveTitle(int nIndex, int nBy);
    // Chapter starts in seconds of the title (a video's; 0 is always one).
    BOOL SetChapters(int nIndex, const std::vector<double>& seconds);
    // A title's button text (nChapter -1) or a chapter's ("" the template's).
    BOOL SetButtonText(int nIndex, int nChapter, LPCTSTR lpszText);
    // The title becomes what the disc plays first; -1 puts the first play
    // back among the titles.
    BOOL SetFirstPlay(int nIndex);
    void SetVolumeName(LPCTSTR lpszName);
    BOOL SetDiscFormat(int nFormat);
    BOOL SetTimeBase(int nTimeBase);
    void SetMenus(BOOL bMenus, BOOL bMotion, BOOL bSceneNumbers);
    // The main menu's template ("" the shipped default); FALSE (told) when
    // it cannot be read.
    BOOL SetMenuTemplate(LPCTSTR lpszPath, CString* pError);
    // The menu the preview shows (0 the main menu, n title n's chapters).
    void ShowMenu(int nMenu);
    int GetShownMenu() const { return m_nShownMenu; }
    BOOL HasPreview() const { return !m_preview.empty(); }
    int GetSelectedTitle() const;
    void SelectTitle(int nIndex);
    const std::vector<CString>& GetTemplateFiles() const { return m_templateFiles; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnAddVideo();
    afx_msg void OnAddPictures();
    afx_msg void OnAddShow();
    afx_msg void OnRemove();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnChapters();
    afx_msg void OnFirstPlay();
    afx_msg void OnButtonText();
    afx_msg void OnVolumeChanged();
    afx_msg void OnFormat();
    afx_msg void OnTvSystem();
    afx_msg void OnMenuOptions();
    afx_msg void OnTemplate();
    afx_msg void OnMenuShown();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Changed();
    void Tell(const CString& text);
    void UpdatePreview();
    void UpdateButtons();
    void DrawPreview(const DRAWITEMSTRUCT* pItem);
    CDisc* Disc() const { return m_pProject ? m_pProject->GetDisc() : nullptr; }

    CKTRProject* m_pProject;
    CListCtrl m_titles;
    CComboBox m_format, m_tv, m_template, m_menuShown;
    std::vector<CString> m_templateFiles;
    int m_nShownMenu;
    BOOL m_bFilling;
    // The preview page: a packed 24-bit DIB.
    std::vector<BYTE> m_preview;

    DECLARE_MESSAGE_MAP()
};
