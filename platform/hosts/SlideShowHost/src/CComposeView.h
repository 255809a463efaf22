#pragma once
// The host's compose view: the project's slide shows (their photos with
// their seconds, and a sound), the disc kind and TV system, the output name
// and the work folder.  It tells its owner after each change with
// WM_SLIDE_PROJECT_CHANGED.

#include "SlideProject.h"
#include "afx/Afx.h"

#define WM_SLIDE_PROJECT_CHANGED (WM_APP + 30)

class CComposeView : public CDialog {
public:
    CComposeView();
    BOOL Create(CWnd* pParent, SlideProject* pProject);
    // Shows the project again (after new or open).
    void Refresh();
    void Layout(int cx, int cy);

    // What the buttons do, for the frame and the tests.
    BOOL AddShow(LPCTSTR lpszName);
    BOOL AddPhotos(const std::vector<std::string>& files, double seconds);
    BOOL SelectShow(int nIndex);
    int GetSelectedShow() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnShowChanged();
    afx_msg void OnAddShow();
    afx_msg void OnRemoveShow();
    afx_msg void OnShowNameDone();
    afx_msg void OnAddPhotos();
    afx_msg void OnRemovePhoto();
    afx_msg void OnPhotoChanged();
    afx_msg void OnSetSeconds();
    afx_msg void OnBrowseSound();
    afx_msg void OnKind();
    afx_msg void OnTv();
    afx_msg void OnNameDone();
    afx_msg void OnWorkDone();
    afx_msg void OnBrowseWork();
    afx_msg void OnGoBurn();
    void FillPhotos();
    void UpdateButtons();
    void Changed();

    SlideProject* m_pProject;
    BOOL m_bFilling;
    DECLARE_MESSAGE_MAP()
};
