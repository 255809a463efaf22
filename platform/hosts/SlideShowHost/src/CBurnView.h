#pragma once
// The host's burn view: what the project will make (its shows, disc kind,
// sizes from the engine project's estimate) above the area the burn page
// takes, and a status line.  It is kept while the compose view shows, so
// that the page inside it lives on.

#include "HostProjectObject.h"
#include "afx/Afx.h"

class CBurnView : public CDialog {
public:
    CBurnView();
    BOOL Create(CWnd* pParent, const SlideProject* pProject, CHostProjectObject* pObject);
    // Reads the project's summary and sizes again.
    void Refresh();
    void Layout(int cx, int cy);
    // The rectangle the burn page takes, in this view's client coordinates.
    CRect GetPageArea() const;
    void SetStatus(LPCTSTR lpszText);
    const JOB_PROJECT_SIZES& GetSizes() const { return m_sizes; }
    BOOL HasSizes() const { return m_bSizes; }

protected:
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnBack();

    const SlideProject* m_pProject;
    CHostProjectObject* m_pObject;
    JOB_PROJECT_SIZES m_sizes;
    BOOL m_bSizes;
    DECLARE_MESSAGE_MAP()
};
