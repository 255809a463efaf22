#pragma once
// The audio burn settings: recorder, speed, copies and write options, the
// disc's CD-Text (title, song writer, language), and the room the project
// needs next to what the disc offers.  Edits a copy of the page's request;
// the disc texts go straight into the page's CD-Text block.

#include "afx/Afx.h"
#include "afx/CComboBox.h"
#include "afx/CSpinButtonCtrl.h"
#include "TrackRecords.h"
#include "skinctl/CuButtonEx.h"

class CAudioBurnDlg : public CDialog {
public:
    explicit CAudioBurnDlg(CWnd* pParent);

    AUDIO_BURN_REQUEST m_request;
    double m_dTotalMB;       // audio CD: MB of audio
    double m_dDvdBytes;      // DVD kinds: bytes
    double m_dNeeded;        // bytes the project needs
    double m_dTempBytes;     // temporary space the preparation needs
    double m_dFreeTemp;      // free bytes on the temporary folder's drive
    float m_fKBPerX;         // of the speed list
    int m_nTrackCount;
    BOOL m_bCdTextOffered;
    BOOL m_bTestOffered;
    BOOL m_bRecorderOptionOffered;
    BOOL m_bNoSimulation;
    int m_nCopies;
    int m_nPrevRecorder;
    CString m_strTitle;
    CString m_strSongWriter;
    DWORD m_dwCapacity;

    CComboBox m_recorder;
    CComboBox m_speed;
    CComboBox m_language;
    CSpinButtonCtrl m_spin;
    CuButtonEx m_eject;

    // The texts the space line shows: needed and available.
    static CString FormatCdTime(double blocks);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void Recompute();
    void ApplyCdTextRule();
    BOOL IsDvdProject() const;
    BOOL IsUsableDisc(DWORD flags) const;
    afx_msg void OnRecorderChange();
    afx_msg void OnEject();
    afx_msg void OnCdText();
    afx_msg void OnTrackMode();
    afx_msg void OnDirect();
    afx_msg void OnTestWrite();
    afx_msg void OnRecorderOption();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    DECLARE_MESSAGE_MAP()
};
