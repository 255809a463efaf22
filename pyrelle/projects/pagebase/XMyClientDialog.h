#pragma once
// The base of the project pages (data, MP3, audio): a modeless dialog that
// the view (KVSView.h) lays over its whole client area.  It gives a page
// its painted background, three forwarders to the capacity meter at the
// bottom of the main window, and the fixed list of operations through which
// the view reaches the current page without knowing its kind.
//
// For a page author:
//  - Construct the base with the page's template id and the view as parent;
//    the view creates the page modeless from that template, calls
//    SetBkColor(TRUE, colour), moves it over its client area, shows it and
//    calls InitProject(existing disc: 0 or 1).  WM_SIZE follows each resize.
//  - Override the operations the page supports; the others keep the do-
//    nothing bodies below, and their Can* queries answer FALSE (and
//    GetSortColumn -1), so the view keeps those commands disabled.
//  - Keep the virtual operations in the order below (a derived page adds
//    its own only after them).
//  - Enter and Esc never close a page: OnOK and OnCancel do nothing.
//  - Report the project's size with UpdateRulerSize / UpdateRulerTime and
//    the disc kind with UpdateRulerScale (0x12 CD, 0x22 / 0x42 / 0x82 DVD
//    by the "DVDSizeType" preference 0 / 1 / 2, else 0x02); without a ruler
//    bar they do nothing.

#include "afx/Afx.h"

class CView;

class CXMyClientDialog : public CDialog {
    DECLARE_DYNAMIC(CXMyClientDialog)
public:
    CXMyClientDialog(UINT nIDTemplate, CWnd* pParent);
    ~CXMyClientDialog() override;

    // The operations the view routes to the page, in this order.
    virtual BOOL InitProject(int nMode);           // 0 new project, 1 continue the disc
    virtual void Burn(CView* pView);               // command 32775
    virtual BOOL CanBurn();
    virtual void UpdateControls();                 // after a change, or a stopped preview
    virtual void Cut();                            // 57635
    virtual BOOL CanCut();
    virtual void Copy();                           // 57634
    virtual BOOL CanCopy();
    virtual void Paste();                          // 57637
    virtual BOOL CanPaste();
    virtual void Delete();                         // 32784
    virtual BOOL CanDelete();
    virtual void SelectAll();                      // 32785
    virtual BOOL CanSelectAll();
    virtual void SelectNone();                     // 32786
    virtual BOOL CanSelectNone();
    virtual void InvertSelection();                // 32787
    virtual BOOL CanInvertSelection();
    virtual void SortByName();                     // 32780: first column
    virtual void SortByType();                     // 32781 / 32839: third column
    virtual void SortBySize();                     // 32782: second column
    virtual void SortByDate();                     // 32783: fourth column
    virtual int GetSortColumn();                   // 0-3, -1 none
    virtual void MoveUp();                         // 32788
    virtual BOOL CanMoveUp();
    virtual void MoveDown();                       // 32789
    virtual BOOL CanMoveDown();
    virtual void Play();                           // 32790
    virtual BOOL CanPlay();
    virtual void Pause();                          // 32834
    virtual BOOL CanPause();
    virtual void AddFiles();                       // 32793
    virtual void Stop();                           // 32836
    virtual BOOL CanStop();
    virtual void OpenExplorer();                   // 32794 without a source browser
    virtual void AddFolder();                      // 32801
    virtual void NewFolder();                      // 32833
    virtual void Rename();                         // 32827
    virtual BOOL CanRename();
    virtual void ShowMediaInfo();                  // 32828
    virtual BOOL CanShowMediaInfo();

    // Paints the page and every child control over a solid brush of the
    // colour (bUse TRUE); until then the system's colours stay.
    void SetBkColor(BOOL bUse, COLORREF color);
    void UpdateRulerSize(unsigned nMegabytes);
    void UpdateRulerTime(float fMinutes);
    void UpdateRulerScale(DWORD dwFlags);

protected:
    // Opens the system's file explorer at "C:\" (the project pages'
    // OpenExplorer), shown with the mode given.
    void ExploreDiskRoot(int show);

    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);

    BOOL m_bUseBkColor;
    COLORREF m_crBkColor;
    CBrush m_brBk;

    DECLARE_MESSAGE_MAP()
};
