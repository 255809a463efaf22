#pragma once
// Pyrelle's view: fills the main window's client area with the project
// page of the current family (XMyClientDialog.h) and routes the editing,
// preview and burn commands, and their command-state updates, to that
// page.  Without a page those commands do nothing.  It carries out itself
// the commands that need no page: erase, format, disc information, the
// recorder choice, preferences, the disc scan and the task chooser.

#include "afx/Afx.h"

class CXMyClientDialog;

class CKVSView : public CView {
    DECLARE_DYNCREATE(CKVSView)
public:
    CKVSView();
    ~CKVSView() override;

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // The data page of an existing-disc project lets go of the recorder /
    // starts a new layout.
    void ReleaseDiscLayout();
    void StartNewDiscLayout();

    int GetKind() const { return m_nKind; }
    CXMyClientDialog* GetPage() const { return m_pPage; }

    // The capacity meter's scale for a project: audio CD 0x11, other CD
    // projects 0x12, DVDs 0x22 / 0x42 / 0x82 by the DVD size type 0 / 1 / 2
    // (0x02 for any other type).
    static DWORD ScaleFlagsFor(int nFamily, int nDiscKind, int nDVDSizeType);

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg BOOL OnPageCommand(UINT nID);
    afx_msg void OnUpdatePageCommand(CCmdUI* pCmdUI);
    afx_msg void OnCreatePage(UINT nID);
    afx_msg void OnSourceBrowser();
    afx_msg void OnPreferences();
    afx_msg void OnScanDisc();
    afx_msg void OnErase();
    afx_msg void OnFormat();
    afx_msg void OnDiscInfo();
    afx_msg void OnChooseRecorder();
    afx_msg void OnTaskChooser();
    afx_msg void OnUpdateDiscCommand(CCmdUI* pCmdUI);
    void DestroyPage();
    // Runs an erase or format worker behind the progress window; on success
    // says so and ejects when the preference asks for it.
    void RunDiscJob(AFX_THREADPROC proc, void* request, const HRESULT* result, int drive, BOOL newLayout = FALSE);

    int m_nKind;
    CXMyClientDialog* m_pPage;

    DECLARE_MESSAGE_MAP()
};
