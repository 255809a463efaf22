#pragma once
// The disc copy page: a disc, an image file or a folder as the source, a
// recorder (or an image file) as the target, speeds, copies and the write
// options; the copy itself is CopyEngine's.  A child of the window that
// hosts it (the launcher), which runs OnCopy for its start command.

#include <copyengine/CopyEngine.h>

#include <dbt.h>

#include <initializer_list>

#include "afx/Afx.h"
#include "skinctl/SkinCtl.h"

class CDiscCopyPanel : public CDialog {
public:
    enum { IDD = 2027 };
    explicit CDiscCopyPanel(CWnd* pParent = nullptr);
    ~CDiscCopyPanel() override;

    BOOL Create(CWnd* pParent);
    // The host's current recorder and source drive, which the page follows
    // and keeps up to date (the page's own when no host gives them).
    void SetDriveFields(int* pRecorder, int* pSourceDrive);

    // The host's start command: fills the job and runs CopyEngine.
    void OnCopy();
    // The job as OnCopy fills it (for the host's start command and tests);
    // FALSE when the page's values are not valid.
    BOOL FillJob(DISC_COPY_JOB* job);

    void FillRecorderCombos();
    void SetSourceMode(BOOL disc);
    void OnSourceChanged();
    void OnTargetChanged();
    void RefreshTarget();
    void RefreshReadSpeeds();
    void UpdateDirectCopyOption();
    void UpdateTargetOptions(int target);
    void ShowAdvanced();
    void OnToggleAdvanced();
    void OnEjectTarget();
    void OnEjectSource();
    void OnTargetDeviceInfo();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    int SourceLetter() const;
    int TargetLetter() const;

    BYTE m_bHiddenKeyMode;
    BYTE m_bSpeedsFilled;
    BOOL m_bAdvancedShown;
    CWnd* m_pHost;
    CuToolTip* m_pToolTip;
    int m_nCopies;
    BOOL m_bInitialised;
    BOOL m_bDeviceChangePending;
    WPARAM m_pendingWParam;
    DEV_BROADCAST_VOLUME m_pendingVolume;  // a copy: the system's block is gone by then
    int m_nFolderEntryIndex;
    BOOL m_bFolderSource;
    int m_nSavedSourceIndex;

    CuGroupBox m_sourceGroup, m_targetGroup;
    CuRadioButton m_discRadio, m_imageRadio;
    CuComboBoxEx m_sourceList, m_targetList, m_readSpeeds, m_writeSpeeds;
    CuButtonEx m_sourceMenu, m_browseImage, m_targetMenu, m_advanced, m_copyButton;
    CuEditEx m_imagePath, m_copiesEdit;
    CuStaticEx m_copyLabel, m_readLabel, m_writeLabel, m_copiesLabel;
    CuStaticEx m_description;
    CuSpinEx m_copiesSpin;
    CuCheckBox m_directCopy, m_testWrite, m_burnProof;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnDiscRadio();
    afx_msg void OnImageRadio();
    afx_msg void OnSourceFocus();
    afx_msg void OnSourceDropDown();
    afx_msg void OnSourceSelChange();
    afx_msg void OnTargetSelChange();
    afx_msg void OnImageFocus();
    afx_msg void OnBrowseImage();
    afx_msg void OnAdvancedButton();
    afx_msg void OnSourceMenu();
    afx_msg void OnTargetMenu();
    afx_msg void OnSourceDiscInfo();
    afx_msg void OnSourceDeviceInfo();
    afx_msg void OnTargetDiscInfo();
    afx_msg void OnPreferences();
    afx_msg void OnEjectTargetCommand();
    afx_msg void OnEjectSourceCommand();
    afx_msg void OnTargetDeviceInfoCommand();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);

    void Layout();
    void TrackMenu(int submenu, CWnd& button);
    void SetEnabled(std::initializer_list<CWnd*> controls, BOOL enable);

    int m_nOwnRecorder;
    int m_nOwnSourceDrive;
    int* m_pRecorder;
    int* m_pSourceDrive;

    DECLARE_MESSAGE_MAP()
};
