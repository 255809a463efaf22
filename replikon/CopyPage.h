#pragma once
// The copy page: the child page of the main window on which the source,
// the target and the copy options are chosen.  It paints itself with the
// part of its owner's background under it, hands Enter and Esc to its
// owner, and lets the owner see F6 first.  Its controls are the copy
// controls (CCopyChoices).

#include "afx/Afx.h"
#include "CopyChoices.h"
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
    void EnableStatusRefresh(BOOL on) { m_choices.EnableStatusRefresh(on); }
    void UpdateSourceSide() { m_choices.UpdateSourceSide(); }
    void UpdateTargetSide() { m_choices.UpdateTargetSide(); }

    // The page's copy controls (the owner keeps the chosen drives).
    CCopyChoices m_choices;

protected:
    CWnd* m_pOwner;
    // The drives when the owner is not a copy window.
    int m_nOwnTarget;
    int m_nOwnSource;
    CDescriptionStatic m_description;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;

    DECLARE_MESSAGE_MAP()
};
