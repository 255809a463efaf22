#pragma once
// A property sheet of the system's common controls with CPropertyPage
// pages, modal (DoModal runs the library's modal loop, so the sheet's and
// the pages' PreTranslateMessage see the keys) or modeless (Create), tabbed
// or in wizard mode (SetWizardMode: Back, Next, Finish, Cancel and, with
// PSH_HASHELP in m_psh.dwFlags, Help).
//
// The sheet's WM_COMMANDs go through OnCommand before the common controls
// act on them (IDHELP 9, ID_WIZBACK, ID_WIZNEXT 12324, ID_WIZFINISH,
// IDCANCEL): an override that returns TRUE stops the button.  The system
// menu's commands reach OnSysCommand when the derived sheet lists
// ON_WM_SYSCOMMAND in its message map.

#include "afx/CArray.h"
#include "afx/CPropertyPage.h"

#ifndef ID_WIZBACK
#define ID_WIZBACK 0x3023
#define ID_WIZNEXT 0x3024
#define ID_WIZFINISH 0x3025
#endif

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);

    void SetWizardMode();
    BOOL IsWizard() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    // PSWIZB_BACK, PSWIZB_NEXT, PSWIZB_FINISH, PSWIZB_DISABLEDFINISH.
    void SetWizardButtons(DWORD dwFlags);
    void SetFinishText(LPCTSTR lpszText);
    // PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH, PSBTN_OK, PSBTN_CANCEL, ...
    void PressButton(int nButton);
    // Ends a modal sheet with nEndID, or closes a modeless one.
    void EndDialog(int nEndID);

    // ID_WIZFINISH (wizard finished) or IDOK, IDCANCEL, or -1 when the sheet
    // could not be made.
    virtual INT_PTR DoModal();
    // A modeless sheet, shown; FALSE when it could not be made.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = (DWORD)-1, DWORD dwExStyle = 0);

    // Runs the common controls' own initialisation (Default()); overrides
    // call it first.
    virtual BOOL OnInitDialog();
    // Keyboard navigation of the sheet and its pages.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;

    PROPSHEETHEADER m_psh;
    CWnd* m_pParentWnd;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    friend class CPropertyPage;
    void CommonConstruct(CWnd* pParentWnd, UINT iSelectPage);
    // Builds the header and page handles and makes the sheet (modeless).
    BOOL BuildAndCreate(HWND hWndOwner, DWORD dwStyle, DWORD dwExStyle);

    CPtrArray m_pages;
    CString m_strCaption;
    BOOL m_bModeless;
    DWORD m_dwCreateStyle;
    DWORD m_dwCreateExStyle;
};
