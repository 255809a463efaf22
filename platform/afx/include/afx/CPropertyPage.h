#pragma once
// A page of a property sheet (CPropertySheet): a dialog from a template of
// the resource chain that the sheet makes when the page is first shown.  The
// sheet's notifications arrive as the virtuals below.  The sheet's buttons
// (ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL, IDHELP) and its system
// menu are reached through GetParent().

#include "afx/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;

    // The page became the current one: TRUE to show it, FALSE to skip it
    // (the default refreshes the controls from the members after the first
    // time).
    virtual BOOL OnSetActive();
    // The page is about to be left: FALSE keeps it (the default takes the
    // controls into the members, UpdateData(TRUE)).
    virtual BOOL OnKillActive();
    // Wizard moves: 0 to the previous or next page, -1 to stay, or the
    // resource id of the page to go to.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    // Finish pressed: FALSE keeps the wizard open.
    virtual BOOL OnWizardFinish();
    // OK or Apply of a property sheet: FALSE keeps the sheet open.
    virtual BOOL OnApply();
    // The sheet is cancelled (after OnQueryCancel agreed).
    virtual void OnReset();
    // Cancel pressed: FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel();
    // A page does not end on OK or Cancel: the sheet does.
    void OnOK() override;
    void OnCancel() override;
    // The sheet does the keyboard navigation of its pages.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetModified(BOOL bChanged = TRUE);
    CPropertySheet* GetSheet() const { return m_pSheet; }

    // Passed to the sheet when the page is added (dwFlags, pszTitle, ...).
    PROPSHEETPAGE m_psp;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

private:
    friend class CPropertySheet;
    void CommonConstruct(LPCTSTR lpszTemplateName, UINT nIDCaption);
    // Fills m_psp for the sheet: the template found in the resource chain.
    BOOL PreparePage(BOOL bHelp);

    CPropertySheet* m_pSheet;
    CString m_strCaption;
    BOOL m_bFirstSetActive;
};
