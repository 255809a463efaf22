#pragma once
// The burn settings of a data or MP3 project: recorder (or none: an image
// file is written), speed, copies, file system, volume label and write
// options, kept consistent with the recorder, its disc and the file
// system.  It edits a copy of the page's burn request; on IDOK the page
// takes the request and the recorder back.

#include "afx/Afx.h"
#include "afx/CSpinButtonCtrl.h"
#include "skinctl/CuButtonEx.h"

#include "Requests.h"
#include "VolumeLabelEdit.h"

class CDataBurnDlg : public CDialog {
public:
    enum { IDD = 2006 };
    explicit CDataBurnDlg(CWnd* pParent);

    BURN_REQUEST m_request;
    int m_nRecorder;       // drive letter, 0 none
    BOOL m_bExistingDisc;
    BOOL m_bMp3Project;
    int m_nDVDProject;     // 1 DVD (MB of 1000000 bytes), else CD
    int m_nDataSize;       // MB
    int m_nDiscSpace;      // MB free, existing-disc projects; 0 when not given
    DWORD m_dwDiscFlags;
    DWORD m_dwCaps;
    int m_nCopies;
    float m_fKBpsPerX;
    CStatic m_group1, m_group2;
    CComboBox m_recorders, m_speeds, m_fileSystems;
    CButton m_joliet, m_closeDisc, m_direct, m_burnProof, m_testWrite, m_checkOpen;
    CVolumeLabelEdit m_label;
    CEdit m_copies;
    CSpinButtonCtrl m_spin;
    CButton m_ok, m_cancel;
    CStatic m_recorderLabel, m_speedLabel, m_copiesLabel, m_fsLabel, m_labelLabel, m_space;
    CuButtonEx m_eject;

    // The selected file-system code; FALSE when nothing is selected.
    BOOL SelectedCode(DWORD* code);
    void UpdateRecorder();
    void UpdateFileSystem();
    void UpdateSpaceText();
    void UpdateSpeeds();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg LRESULT OnDeviceChange(WPARAM wParam, LPARAM lParam);
    afx_msg void OnFileSystemChange();
    afx_msg void OnRecorderChange();
    afx_msg void OnJoliet();
    afx_msg void OnEject();

    void FillFileSystems(BOOL withRecorder);
    void Enable(int id, BOOL enable);
    void Uncheck(CButton& box) { box.SetCheck(BST_UNCHECKED); }
    void CheckedAndDisabled(CButton& box, BOOL check);

    DECLARE_MESSAGE_MAP()
};
