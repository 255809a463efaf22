#pragma once
// The copy page: the child page of the main window on which the source,
// the target and the copy options are chosen.  It paints itself with the
// part of its owner's background under it, hands Enter and Esc to its
// owner, and lets the owner see F6 first.

#include "afx/Afx.h"
#include "DescriptionStatic.h"

class CCopyPage : public CDialog {
    DECLARE_DYNAMIC(CCopyPage)
public:
    CCopyPage();
    ~CCopyPage() override;

    // Makes the page window as a child of the owner; FALSE when it fails.
    BOOL Create(CWnd* pOwner);
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    // The copy of the chosen source to the chosen target.
    void OnCopy();

protected:
    CWnd* m_pOwner;
    CDescriptionStatic m_description;
    HBRUSH m_hSkinBrush;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);

    DECLARE_MESSAGE_MAP()
};
