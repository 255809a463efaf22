#pragma once
// The project page of an audio CD, an audio DVD, or an audio DVD with a
// menu: a row of skinned buttons, the output-format choice of the DVD with
// a menu, and the track list, to which almost every track operation goes.
// The page owns the burn request and carries out the burn.

#include "XMyClientDialog.h"
#include "TrackListCtrl.h"
#include "skinctl/CuButtonEx.h"
#include "skinctl/CuComboBoxEx.h"
#include "skinctl/CuStaticEx.h"
#include "skinctl/CuToolTip.h"

class CAudioClientDlg : public CXMyClientDialog {
public:
    explicit CAudioClientDlg(CWnd* pParent);
    ~CAudioClientDlg() override;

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
    int GetSortColumn() override { return -1; }
    void MoveUp() override;
    BOOL CanMoveUp() override;
    void MoveDown() override;
    BOOL CanMoveDown() override;
    void Play() override;
    BOOL CanPlay() override;
    void Pause() override;
    BOOL CanPause() override;
    void AddFiles() override;
    void Stop() override;
    BOOL CanStop() override;
    void AddFolder() override;
    void OpenExplorer() override;
    void Rename() override;
    BOOL CanRename() override;
    void ShowMediaInfo() override;
    BOOL CanShowMediaInfo() override;

    void AttachTrackList(CTrackEntryList* list);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Runs the burn's preparation, image and burn steps on the request as
    // it stands (the burn-settings dialog has been confirmed).  TRUE when
    // the burn counts as done.
    BOOL RunBurnJob();
    // Before an image file is written without a recorder: the largest
    // file its drive takes (asked) and the room for the image and the
    // temporary files (told).  TRUE when the image may be written.
    BOOL CheckImageRoom(const CString& path);

    BOOL m_bCdTextAvailable;
    float m_fSpeedUnit;  // KB/s of 1x in the burn settings' speed list
    CTrackListCtrl m_trackList;
    CuButtonEx m_btnInfo;
    CuButtonEx m_btnPlay;
    CuButtonEx m_btnPause;
    CuButtonEx m_btnStop;
    CuButtonEx m_btnUp;
    CuButtonEx m_btnDown;
    CuButtonEx m_btnDiscText;
    CuButtonEx m_btnTrackText;
    CuStaticEx m_formatLabel;
    CuComboBoxEx m_formatList;
    CuToolTip* m_pToolTip;
    AUDIO_BURN_REQUEST m_request;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void LayoutFormatChoice();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnPlayButton();
    afx_msg void OnPauseButton();
    afx_msg void OnStopButton();
    afx_msg void OnUpButton();
    afx_msg void OnDownButton();
    afx_msg void OnInfoButton();
    afx_msg void OnCutCommand();
    afx_msg void OnCopyCommand();
    afx_msg void OnPasteCommand();
    afx_msg void OnDeleteCommand();
    afx_msg void OnDiscText();
    afx_msg void OnTrackText();
    afx_msg void OnRecorderChanged();
    afx_msg void OnFormatChange();
    DECLARE_MESSAGE_MAP()
};

// The page's own reading of the application's audio settings.
int gfnAudioDiscKind();
