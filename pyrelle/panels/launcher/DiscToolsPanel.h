#pragma once
// The launcher's disc tools: erase a rewritable disc, format a rewritable
// DVD, scan a disc, eject, and information about the disc or the recorder.
// The jobs run from the page on worker threads under the page's progress
// window; the launcher stays open.

#include "DescriptionStatic.h"
#include "LauncherPage.h"
#include "Requests.h"

class CBurnProgressDlg;

class CDiscToolsPanel : public CRecorderPage {
    DECLARE_DYNAMIC(CDiscToolsPanel)
public:
    CDiscToolsPanel();
    ~CDiscToolsPanel() override;

    void FillRecorders() override;
    void OnRecorderChanged() override;

    void OnErase();
    void OnFormat();
    void OnScan();

    // The requests of the last erase and format (kept for the program's life).
    static ERASE_REQUEST s_eraseRequest;
    static FORMAT_REQUEST s_formatRequest;

    CBurnProgressDlg* m_pProgress;  // owned
    CuGroupBox m_toolsGroup;
    CuButtonEx m_erase, m_format, m_scan;
    CuStaticEx m_eraseLabel, m_formatLabel, m_scanLabel;  // a click on one is a click on its button
    CDescriptionStatic m_description;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnDestroy();
    afx_msg void OnEraseLabel() { OnErase(); }
    afx_msg void OnFormatLabel() { OnFormat(); }
    afx_msg void OnScanLabel() { OnScan(); }
    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    // Runs the worker on the request under the progress window, with the
    // launcher closed to input meanwhile; then the result message and the
    // eject the preferences ask for.
    void RunDiscJob(AFX_THREADPROC proc, void* request, HRESULT* result, int letter);
};
