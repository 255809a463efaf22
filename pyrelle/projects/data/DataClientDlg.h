#pragma once
// The data project's page: the layout explorer over the project's disc
// layout session, the capacity meter kept up to date, adding files and
// folders on workers behind the busy dialog, and the burn: burn settings,
// checks and questions, then a data worker, or the image worker when no
// recorder was chosen.  The MP3 page is its twin and derives from it.

#include "XMyClientDialog.h"

#include "Requests.h"

class CDiscLayoutSession;
class CDataBrowseFrm;
class CDataBurnDlg;

class CDataClientDlg : public CXMyClientDialog {
    DECLARE_DYNAMIC(CDataClientDlg)
public:
    enum { IDD = 2017 };
    explicit CDataClientDlg(CWnd* pParent, UINT nIDTemplate = IDD);
    ~CDataClientDlg() override;

    BOOL InitProject(int nMode) override;
    void Burn(CView* pView) override;
    BOOL CanBurn() override;
    void UpdateControls() override;
    void Cut() override;
    BOOL CanCut() override;
    void Copy() override;
    BOOL CanCopy() override;
    void Paste() override;
    BOOL CanPaste() override;
    void Delete() override;
    BOOL CanDelete() override;
    void SelectAll() override;
    BOOL CanSelectAll() override;
    void SelectNone() override;
    BOOL CanSelectNone() override;
    void InvertSelection() override;
    BOOL CanInvertSelection() override;
    void SortByName() override;
    void SortByType() override;
    void SortBySize() override;
    void SortByDate() override;
    int GetSortColumn() override;
    void AddFiles() override;
    void OpenExplorer() override;
    void AddFolder() override;
    void NewFolder() override;
    void Rename() override;
    BOOL CanRename() override;

    // Writes the layout to an image file the user names; TRUE when the
    // worker was started.
    BOOL WriteDiscImage();
    // TRUE when the recorder still holds the disc an existing-disc project
    // was opened from.
    BOOL IsSameDisc();
    // Lets go of the session's image objects and its recorder.
    void ReleaseRecorder();
    void ShowFileSystemPane(DWORD imageFlags);

    CDataBrowseFrm* GetFrame() const { return m_pFrame; }
    CDiscLayoutSession* GetSession() const { return m_pSession; }
    const BURN_REQUEST& GetBurnRequest() const { return m_request; }
    int GetDiscKind() const { return m_wDiscKind; }
    double GetBytesPerMB() const { return m_dBytesPerMB; }
    // The project's size in MB as last measured (-1 before).
    int GetMeasuredMB() const { return m_nMeasuredMB; }
    // The layout's size in MB from the engine, which may take a while for a
    // large layout; callable on a worker thread (the engine's objects are
    // free-threaded).  FALSE when it could not be measured.
    BOOL QuerySizeMB(int* mb);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnLayoutChanged(WPARAM, LPARAM);
    afx_msg void OnRenameCommand();
    afx_msg void OnNewFolderCommand();

    // What the MP3 page does differently.
    virtual CDataBrowseFrm* NewFrame();
    virtual const char* FrameName() const { return "DataBrowseFrm"; }
    virtual CRect FrameRect(int cx, int cy) const;
    virtual BOOL IsMp3Project() const { return FALSE; }
    virtual void* AddExtensions() { return NULL; }
    virtual void StopPreviewForBurn() {}
    // The open dialog of AddFiles: the chosen paths.
    virtual BOOL BrowseFiles(CStringList* paths);
    // Steps 2 to 6 of the page's start: the explorer, the burn request and
    // the disc kind.
    BOOL CreateExplorer(const CRect& rect);
    // Measures the layout, moves the meter and tells the main window.
    void Measure();
    // Moves the meter to a measured size and tells the main window.
    void ShowMeasuredMB(int mb);
    // The used blocks of the recorder-bound image (flags as the size query).
    BOOL QueryDeviceBlocks(DWORD flags, DWORD* blocks, DWORD* capacity);
    int BlocksToMB(DWORD blocks) const;
    // Runs an add request's worker; FALSE when the busy dialog failed.
    BOOL RunAdd(AFX_THREADPROC proc, void* request, struct IBusyIndicator** busy);
    // Prepares the dialog: sizes and request; FALSE ends the burn.
    BOOL PrepareBurnDialog(CDataBurnDlg& dlg);
    // After the dialog: the checks, the worker; the caller restores the
    // label and flags.
    void RunBurn(DWORD* savedFlags, BOOL* flagsChanged, BOOL* started);

    CDiscLayoutSession* m_pSession;
    CDataBrowseFrm* m_pFrame;
    int m_nLeftMargin, m_nTopMargin, m_nRightMargin, m_nBottomMargin;
    WORD m_wMode;
    WORD m_wDiscKind;
    double m_dBytesPerMB;
    int m_nMBOnDisc;
    DWORD m_dwBlocksOnDisc;
    BOOL m_bNarrowNames;
    BOOL m_bDiscAnalysed;
    BOOL m_bAllowLarge;
    BURN_REQUEST m_request;
    int m_nMeasuredMB;

    DECLARE_MESSAGE_MAP()
};
