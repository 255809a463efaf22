#pragma once
// The MP3 project's page: the data page that takes only MP3 files, shows
// each file's playing length, and plays a preview of the selected file
// with its play, pause and stop buttons.

#include "DataClientDlg.h"

#include "skinctl/CuButtonEx.h"

class CuToolTip;

class CMP3ClientDlg : public CDataClientDlg {
    DECLARE_DYNAMIC(CMP3ClientDlg)
public:
    enum { IDD = 103 };
    explicit CMP3ClientDlg(CWnd* pParent);
    ~CMP3ClientDlg() override;

    void UpdateControls() override;
    void Play() override;
    BOOL CanPlay() override;
    void Pause() override;
    BOOL CanPause() override;
    void Stop() override;
    BOOL CanStop() override;
    void AddFiles() override;

    BOOL HasPlayableSelection();
    // The selected MP3 file's path; FALSE (61233 for a file that is only on
    // the disc) when there is none.
    BOOL GetSelectedMp3Path(CString* path);

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CuButtonEx m_play, m_pause, m_stop;
    CuToolTip* m_pToolTip;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    CDataBrowseFrm* NewFrame() override;
    const char* FrameName() const override { return "MP3BrowseFrm"; }
    CRect FrameRect(int cx, int cy) const override;
    BOOL IsMp3Project() const override { return TRUE; }
    void* AddExtensions() override;
    void StopPreviewForBurn() override { Stop(); }
    BOOL BrowseFiles(CStringList* paths) override;

    afx_msg LRESULT OnStopMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg void OnPlayButton();
    afx_msg void OnPauseButton();
    afx_msg void OnStopButton();
    afx_msg void OnUpdatePlay(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePause(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStop(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
