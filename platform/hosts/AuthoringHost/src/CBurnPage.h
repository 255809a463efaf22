#pragma once
// The authoring host's burn page: the recorder and speed lists, the four
// option groups (output, recorder, disc contents, recorder options, each
// in the control order the burn library's group helpers take), the status
// line, progress and elapsed time, the storage fields 2 to 16, the disc
// meter with its disc-kind label, and Burn, Erase and Cancel.  Its public
// operations are what the burn library asks of the host's page (lists,
// controls, storage, busy state, timer and status texts); until a burn
// library is loaded the page shows the project's size and tells so.

#include <memory>

#include "afx/Afx.h"
#include "kntDiscModel/kntDiscModel.h"
#include "skinctl/CDiscUsage.h"
#include "skinctl/CuDiskType.h"

// The option groups and their control counts.
#define BURN_GROUP_OUTPUT 0             // 13 controls
#define BURN_GROUP_RECORDER 1           // 10
#define BURN_GROUP_CONTENTS 2           // 8
#define BURN_GROUP_RECORDER_OPTIONS 3   // 6

// Lists and controls as the burn library names them.
#define BURN_LIST_RECORDERS 0
#define BURN_LIST_SPEEDS 1
#define BURN_CONTROL_RECORDERS 0
#define BURN_CONTROL_SPEEDS 1
#define BURN_CONTROL_RECORDER_OPTIONS 19

class CBurnPage : public CDialog {
public:
    CBurnPage();
    ~CBurnPage() override;
    BOOL Create(CWnd* pParent);
    void SetProject(CKTRProject* pProject);
    // The page follows the project: volume name, the meter's used size and
    // time and the disc kind, the content size fields.
    void Refresh();

    // Control nIndex of a group (NULL past its end).
    CWnd* GetGroupControl(int nGroup, int nIndex);
    static int GetGroupSize(int nGroup);

    // What the burn library asks of the page; FALSE for a list, control or
    // field the page does not have.
    BOOL ClearList(int nList);
    BOOL AddListItem(int nList, const CString& text, int* pIndex, DWORD dwValue);
    BOOL SelectListItem(int nList, int nIndex);
    BOOL EnableControl(int nControl, int bEnable);
    BOOL SetStorageText(int nField, const CString& text);
    BOOL SetStorageValue(int nField, const ULONGLONG& value);
    ULONGLONG GetStorageValue(int nField) const;
    CString GetStorageText(int nField) const;
    BOOL SetHostBusy(int bBusy);
    BOOL IsBusy() const { return m_bBusy; }
    BOOL SetTimerText(int nTimer, const CString& text);
    void SetStatusText(LPCTSTR lpszText);
    CString GetStatusText() const;
    void SetProgress(int nPercent);
    // The meter: the disc kind (1 DVD, 2 Video CD, 4 Super Video CD, 8 two
    // layers, 16 mini DVD; another leaves the label) names it, sizes in MB,
    // time in minutes.
    BOOL UpdateDiscUsage(int nKind, float fAvailable, float fUsed, float fMinutes);
    CDiscUsage* GetDiscUsage() { return m_pUsage.get(); }
    CString GetDiskTypeText() const;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnBurn();
    afx_msg void OnErase();
    afx_msg void OnStop();
    afx_msg void OnVolumeChanged();
    afx_msg void OnOutputChecks();
    afx_msg void OnBrowseFolder();
    afx_msg void OnBrowseOther();
    afx_msg void OnBrowsePersonal();
    afx_msg void OnBrowseImage();
    afx_msg void OnRecorderButton();
    void BrowseFolder(UINT nPathID, LPCTSTR lpszTitle);

    void UpdateOutputControls();
    CDisc* Disc() const { return m_pProject ? m_pProject->GetDisc() : nullptr; }

    CKTRProject* m_pProject;
    CComboBox m_recorders, m_speeds;
    CProgressCtrl m_progress;
    std::unique_ptr<CDiscUsage> m_pUsage;
    CuDiskType m_diskType;
    ULONGLONG m_values[17];
    BOOL m_bBusy;
    BOOL m_bFilling;

    DECLARE_MESSAGE_MAP()
};
