#pragma once
// The common base of the wizard's burn pages: a task page (through
// CBurnCacheParam) and a burn job (the burn-thread base, whose option set
// the page is).  It owns the recorder group and its keys, the volume name
// and copies fields, the page's life with its task (activation, timers,
// device changes), its messages to the user and to the task, the working
// folders and a run's intermediate files.

#include <burnthread/BurnThreadWizard.h>

#include "TraceLog.h"
#include "WizardBurnPages/CBurnCacheParam.h"
#include "WizardBurnPages/CRuntimePlayerFileList.h"
#include "WizardBurnPages/WizardPageMessages.h"
#include "afx/Afx.h"
#include "skinctl/CuGroupBox.h"
#include "skinctl/CuToolTip.h"

class CEzProject;
class CDisc;

// Timers of the page.
#define WBP_TIMER_RECORDERS 1025   // after activation: the recorder list
#define WBP_TIMER_DEVICE 1026      // after a device change

// Title sets of a build the page keeps the sizes of.
#define WBP_MAX_TITLE_SETS 99

class CuBurningDBBase : public CBurnCacheParam, public CuBurnThreadBase {
    DECLARE_DYNAMIC(CuBurningDBBase)
public:
    CuBurningDBBase(CuPageTask* pTask, UINT nPageID);
    explicit CuBurningDBBase(CWnd* pParent);
    ~CuBurningDBBase() override;

    // ---- Dialog and task-page operations
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    int OnSetActive(int nCommand, void* pData) override;
    int OnKillActive(void* pData) override;
    BOOL fnToolTipNeedText(NMHDR* pNMHDR) override;
    bool fnIsPageBusy(CString& strWhy) override;

    // ---- Operations the base adds (the pages replace some)
    virtual void OnRecorderCmb();
    virtual void OnRecorderSelChange();
    virtual void OnTimer(UINT nIDEvent);
    // The common start of a run (folders, the project's copy, the data
    // source, the build stage); 0.
    virtual long OnRunBtn_Base();
    virtual long OnPreCheckFileStatus();
    // Bar types 0, 1, 3, 6: back, global, settings and close on, help on,
    // page bar unlocked; 2, 5, 7: page bar locked, the same off; others
    // nothing.
    virtual void UpdateCommandBar(int nType);
    virtual void fnUpdateCaptureToDiscInfo();
    virtual void UpdateBurnerGroupState();
    // The scratch, temporary and target folders below the working folder.
    virtual void _priUpdateWorkingFolder();
    virtual int OnAfter_Timer();

    // ---- The burn-thread base's answers
    int fnRepeatTitleList() override;
    int fnApplyAntiFlickerFilter(DWORD* reserved) override;
    long GetRomData(ILdvdFileFolder* root, ULONG reserved1, ULONG reserved2) override;
    UINT STDMETHODCALLTYPE _ShowMessageStr(const char* text, UINT type, int caption, int style, int option,
                                           int reserved) override;
    UINT STDMETHODCALLTYPE _ShowMessageID(ULONG id, UINT type, int caption, int style, int option,
                                          int reserved) override;

    // ---- Host-facing operations
    void fnInitVar();
    IBurnUIParamSetting* GetIBurnUIParamSetting();
    int CanUpdateDevice() const { return m_bUpdateDevice; }
    void SetUpdateDevice(int nUpdate) { m_bUpdateDevice = nUpdate; }
    void UpdateDeviceInfo() { OnRecorderCmb(); }
    // 1 while a job thread of the page runs (any thread may set it).
    void SetThreadState(int nState) { InterlockedExchange(&m_nThreadState, nState); }
    int GetThreadState() const { return (int)InterlockedCompareExchange(const_cast<volatile LONG*>(&m_nThreadState), 0, 0); }
    // Deletes a run's intermediate files: the listed temporary files and
    // folders; keepWork non-zero moves the working folder's DVD folders
    // into the project folder first.
    void DeleteIntermData(int keepWork);
    // String id + 30001 for ids below 20001: 0 with the text, E_FAIL when
    // there is none.
    long GetRCString(UINT nID, CString* pOut);
    // Shows the text of an engine or page failure (its low 16 bits, + 30001
    // below 20001) with "\n\rError: " and the detail; nothing without a
    // text.
    void DisplayErrorCode(long lCode, CString strDetail);
    // Only digits, ASCII letters and '_', at most 32 (empty is valid).
    static BOOL bIsValidISO9660VolumeName(LPCSTR lpszName);
    // The pages' Abort: stops a build unless a disc is being written or
    // erased.
    void OnAbortBurnDisc();
    // The recorder list again (keepSelection: keep the chosen recorder);
    // the recorder group fills it.
    void _UpdateDeviceDriver(int keepSelection);

    // The registered "QueryCancelAutoPlay" message.
    static UINT GetQueryCancelAutoPlayMessage();

    // ---- Statics
    static DWORD m_dwDrvIndex;
    static int m_nCurrentTrack;

    // ---- Fields
    CEstBETime* m_pEstimator;
    int m_nRunStage;       // 0 set up, 1 an erase was asked, 2 a run started
    int m_nRunValue;
    DWORD m_dwEstEraseTime;
    int m_bVolumeNameChanged;
    ILogFactory* m_pLogFactory;
    ILogFile* m_pLog;      // never opened
    CuToolTip* m_pToolTip;
    // The recorder group.
    CuGroupBox m_grpRecorder;
    CStatic m_lblRecorder, m_lblSpeed, m_lblCopies;
    CComboBox m_cmbRecorder, m_cmbSpeed;
    CEdit m_edtCopies;
    CSpinButtonCtrl m_spnCopies;
    CButton m_btnAbout, m_btnAdvanced;
    int m_nCopies;         // the copies edit's value
    volatile LONG m_nThreadState;
    int m_bRecorderPresent;
    int m_bUpdateDevice;
    int m_nKeepSelection;
    int m_nSelectedRecorder, m_nPreferredRecorder;
    CEzProject* m_pProject;
    CDisc* m_pPrjDisc;
    void* m_pSrcAdvOption;  // the 316-byte source advanced-options record
    CStringArray m_astrPlayerSubFolderFiles, m_astrPlayerTopLevelFiles;
    int m_bCaptureToDisc[2];
    int m_bFirstActivation;
    int m_nPageMode;       // 0 finish, 1 disc image, 2 direct to disc
    int m_nOutputMode;     // the task's answer to 1221
    CRITICAL_SECTION m_csDialogUpdate, m_csNotify, m_csRecorderChoice, m_csDeviceChange, m_csMenuCallBack;
    int m_bActive;
    int m_nTitleSetCount;
    ULONGLONG m_aullTitleSetSize[WBP_MAX_TITLE_SETS];
    int m_nAdvWriteTest, m_nAdvBurnProof, m_nAdvAppendable, m_nAdvQuickEject, m_nAdvReformat;
    int m_bSpeedFound;
    // Folders below the working folder (_priUpdateWorkingFolder).
    CString m_strTempFolder, m_strTargetVideoTS, m_strTargetAudioTS;
    CString m_strToolTipText;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnModifyVolname();
    afx_msg void OnBrowseDiscImgBtn();
    afx_msg void OnBrowseDiscFolderBtn();
    afx_msg void OnCopiesSpn(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBurnEngineAbout();
    afx_msg void OnChangeCopies();
    afx_msg void OnSpeedCmb();
    afx_msg void OnWriteTestChk();
    afx_msg void OnBurnProfChk();
    afx_msg void OnFormatDVDPlusRW();
    afx_msg void OnMakeDiscAppenable();
    afx_msg void OnDriverAdvOptBtn();
    afx_msg BOOL OnDeviceChange(UINT nEventType, DWORD_PTR dwData);
    afx_msg LRESULT OnCBMaxVtsNo(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCBVtsSize(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCBVtsSizeLowDWord(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCBVtsSizeHighDWord(WPARAM wParam, LPARAM lParam);

    // The message box of the page's texts: the owner is the host's window.
    static HWND MessageOwner();
    // The resource library of the pages (texts, templates).
    static HINSTANCE ResourceLibrary();

private:
    void Construct();
    BOOL m_bLocksMade;

    DECLARE_MESSAGE_MAP()
};
