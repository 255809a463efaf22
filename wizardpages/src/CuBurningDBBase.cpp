// The burn pages' base: construction, life with the task, keys, timers,
// messages to the user and the task.  Its run and folders are in
// CuBurningDBBaseRun.cpp, its fields in CuBurningDBBaseFields.cpp.

#include "WizardBurnPages/WizardBurnPages.h"

#include "AuthorComm.h"
#include "Project/CEzProject.h"
#include "SharedWndData/SharedWndData.h"
#include "WizardBurnPagesIds.h"
#include "q32Comm.h"

// Keeps a burn page in step with its task and with the burn job that shares the object. Construct
// and fnInitVar set the defaults; OnSetActive then asks the task for the output mode, the save
// data and the working folder, passing pointers for it to write through. Timers put off the
// refresh of the recorder list after an activation or a device change. Window messages fill in the
// title-set sizes, and failure codes become texts from the resource library. An abort is asked for
// only while no disc is being written or erased.
IMPLEMENT_DYNAMIC(CuBurningDBBase, CBurnCacheParam)

BEGIN_MESSAGE_MAP(CuBurningDBBase, CBurnCacheParam)
    ON_WM_ERASEBKGND()
    ON_EN_KILLFOCUS(IDC_WBP_VOLUME_NAME, OnModifyVolname)
    ON_BN_CLICKED(IDC_WBP_BROWSE_IMAGE, OnBrowseDiscImgBtn)
    ON_BN_CLICKED(IDC_WBP_BROWSE_FOLDER, OnBrowseDiscFolderBtn)
    ON_NOTIFY(UDN_DELTAPOS, IDC_WBP_COPIES_SPIN, OnCopiesSpn)
    ON_BN_CLICKED(IDC_WBP_ENGINE_ABOUT, OnBurnEngineAbout)
    ON_CONTROL(1, IDC_WBP_RECORDER_LIST, OnRecorderSelChange)
    ON_CONTROL(0, IDC_WBP_RECORDER_LIST, OnRecorderCmb)
    ON_EN_KILLFOCUS(IDC_WBP_COPIES, OnChangeCopies)
    ON_CONTROL(1, IDC_WBP_SPEED_LIST, OnSpeedCmb)
    ON_BN_CLICKED(IDC_WBP_WRITE_TEST, OnWriteTestChk)
    ON_BN_CLICKED(IDC_WBP_BURN_PROOF, OnBurnProfChk)
    ON_BN_CLICKED(IDC_WBP_FORMAT_PLUS_RW, OnFormatDVDPlusRW)
    ON_BN_CLICKED(IDC_WBP_APPENDABLE, OnMakeDiscAppenable)
    ON_BN_CLICKED(IDC_WBP_ADVANCED, OnDriverAdvOptBtn)
    ON_WM_DEVICECHANGE()
    ON_WM_TIMER()
    ON_MESSAGE(BURNTHREAD_WM_VTS_COUNT, OnCBMaxVtsNo)
    ON_MESSAGE(BURNTHREAD_WM_VTS_SIZE, OnCBVtsSize)
    ON_MESSAGE(BURNTHREAD_WM_VTS_SIZE_LOW, OnCBVtsSizeLowDWord)
    ON_MESSAGE(BURNTHREAD_WM_VTS_SIZE_HIGH, OnCBVtsSizeHighDWord)
END_MESSAGE_MAP()

DWORD CuBurningDBBase::m_dwDrvIndex = 0;
int CuBurningDBBase::m_nCurrentTrack = 0;

namespace {

// Each row pairs a control with its text. OnInitDialog registers the control and fnToolTipNeedText
// looks up the text in the same table, so a new tip needs only a new row.
const UINT kToolTipControls[][2] = {
    {IDC_WBP_RECORDER_LIST, IDS_WBP_TIP_RECORDER}, {IDC_WBP_ENGINE_ABOUT, IDS_WBP_TIP_ABOUT},
    {IDC_WBP_SPEED_LIST, IDS_WBP_TIP_SPEED},       {IDC_WBP_COPIES, IDS_WBP_TIP_COPIES},
    {IDC_WBP_ADVANCED, IDS_WBP_TIP_ADVANCED},
};

}  // namespace

CuBurningDBBase::CuBurningDBBase(CuPageTask* pTask, UINT nPageID) : CBurnCacheParam(pTask, nPageID) {
    Construct();
    m_pToolTip = nullptr;
}

CuBurningDBBase::CuBurningDBBase(CWnd* pParent) : CBurnCacheParam(pParent) { Construct(); }

// Prepares what fnInitVar relies on: that function releases a non-null m_pLogFactory and skips the
// locks when m_bLocksMade is set, so both must be cleared before the call. fnInitVar does not
// touch the activation flag or the page mode, so a later call leaves them as they are.
void CuBurningDBBase::Construct() {
    m_pToolTip = nullptr;
    m_pSrcAdvOption = nullptr;
    m_pEstimator = nullptr;
    m_pLogFactory = nullptr;
    m_pLog = nullptr;
    m_nThreadState = 0;
    m_bLocksMade = FALSE;
    ZeroMemory(m_aullTitleSetSize, sizeof(m_aullTitleSetSize));
    m_nAdvWriteTest = m_nAdvAppendable = m_nAdvReformat = 0;
    m_nAdvBurnProof = m_nAdvQuickEject = 1;
    m_nSelectedRecorder = -1;
    fnInitVar();
    m_bFirstActivation = 1;
    m_nPageMode = 0;
}

// The order counts: the window must be gone before the locks are deleted, since its timer handler
// enters m_csDeviceChange. m_pSrcAdvOption is released with free, so whoever fills it must
// allocate it with malloc, not new.
CuBurningDBBase::~CuBurningDBBase() {
    if (m_pToolTip != nullptr) {
        if (m_pToolTip->GetSafeHwnd() != nullptr) m_pToolTip->DestroyWindow();
        delete m_pToolTip;
        m_pToolTip = nullptr;
    }
    // The window goes while the page's own parts are still whole.
    if (m_hWnd != nullptr) DestroyWindow();
    DeleteIntermData(0);
    ::free(m_pSrcAdvOption);
    m_pSrcAdvOption = nullptr;
    // The reverse of the copy in fnInitVar: settings changed in the device manager during the
    // page's life are written back to the job's own record.
    if (CGenericBurnDevParam* generic = GetGenericBurnDevParam())
        *generic = *m_BurningDeviceMgr.GetGenericBurnDevParam();
    ::DeleteCriticalSection(&m_csDialogUpdate);
    ::DeleteCriticalSection(&m_csNotify);
    ::DeleteCriticalSection(&m_csRecorderChoice);
    ::DeleteCriticalSection(&m_csDeviceChange);
    ::DeleteCriticalSection(&m_csMenuCallBack);
    delete m_pEstimator;
    if (m_pLogFactory != nullptr) m_pLogFactory->Release();
    SetSaveData(nullptr);
    delete m_pSaveData;
    m_pSaveData = nullptr;
}

void CuBurningDBBase::fnInitVar() {
    m_pProject = nullptr;
    m_pPrjDisc = nullptr;
    m_bActive = 0;
    m_nOutputMode = 0;
    SetOutputPlusRWVideoRecordingFormat(0);
    SetCopies(1);
    m_nCopies = 1;
    SetDiscSpaceString("0");
    fnSetVolumeName("");
    SetThreadState(0);
    m_bRecorderPresent = 1;
    m_bUpdateDevice = 1;
    m_nKeepSelection = 0;
    m_nRunStage = 0;
    m_pEstimator = nullptr;
    m_nRunValue = 0;
    m_dwEstEraseTime = 0;
    m_bVolumeNameChanged = 0;
    SetEnableBurnProof(1);
    if (CGenericBurnDevParam* generic = m_BurningDeviceMgr.GetGenericBurnDevParam())
        *generic = *GetGenericBurnDevParam();
    SetCreateDiscImageFile(0);
    SetCreateVOBFolder(0);
    m_pSrcAdvOption = nullptr;
    SetIncludeRuntimePlayer(0);
    SetIncludePrjFile(0);
    SetIncludePersonalData(0, "");
    m_bCaptureToDisc[0] = m_bCaptureToDisc[1] = 0;
    m_pLog = nullptr;
    // TraceLog's factory is kept for the page's life; no log is opened.
    void* factory = nullptr;
    if (m_pLogFactory != nullptr) m_pLogFactory->Release();
    m_pLogFactory = nullptr;
    // When this fails, for instance because COM is not initialised on the thread, the pointer
    // stays null and the rest of the set-up still runs.
    if (SUCCEEDED(::CoCreateInstance(CLSID_TXXLogCObj, nullptr, CLSCTX_INPROC_SERVER, IID_ILogFactory, &factory)))
        m_pLogFactory = (ILogFactory*)factory;
    // The working folder is made whether or not TraceLog answered.
    if (m_szWorkingFolder[0] != '\0' && !IsFolderExist(m_szWorkingFolder)) ufdCreateDir(m_szWorkingFolder);
    // Initialising a live critical section again is undefined, so the flag lets only the first
    // fnInitVar make them.
    if (!m_bLocksMade) {
        ::InitializeCriticalSection(&m_csDialogUpdate);
        ::InitializeCriticalSection(&m_csNotify);
        ::InitializeCriticalSection(&m_csRecorderChoice);
        ::InitializeCriticalSection(&m_csDeviceChange);
        ::InitializeCriticalSection(&m_csMenuCallBack);
        m_bLocksMade = TRUE;
    }
    m_nTitleSetCount = 0;
    m_nPreferredRecorder = 0;
    m_bSpeedFound = 0;
}

HINSTANCE CuBurningDBBase::ResourceLibrary() { return WizardBurnPages_GetResource(); }

HWND CuBurningDBBase::MessageOwner() {
    CWndDataType* record = GetCWndDataType();
    return record != nullptr && record->pMainWnd != nullptr ? record->pMainWnd->GetSafeHwnd() : nullptr;
}

IBurnUIParamSetting* CuBurningDBBase::GetIBurnUIParamSetting() {
    // A null page answers null (the class library keeps such tests).
    const void* self = this;
    return self == nullptr ? nullptr : static_cast<IBurnUIParamSetting*>(static_cast<CReuseMgr*>(this));
}

// ---------------------------------------------------------------- dialog

void CuBurningDBBase::DoDataExchange(CDataExchange* pDX) {
    CBurnCacheParam::DoDataExchange(pDX);
    // A page built on this class needs all these controls in its dialog template: MFC throws when
    // DDX_Control meets an id that the dialog lacks.
    DDX_Control(pDX, IDC_WBP_RECORDER_GROUP, m_grpRecorder);
    DDX_Control(pDX, IDC_WBP_RECORDER_LABEL, m_lblRecorder);
    DDX_Control(pDX, IDC_WBP_RECORDER_LIST, m_cmbRecorder);
    DDX_Control(pDX, IDC_WBP_ENGINE_ABOUT, m_btnAbout);
    DDX_Control(pDX, IDC_WBP_SPEED_LABEL, m_lblSpeed);
    DDX_Control(pDX, IDC_WBP_SPEED_LIST, m_cmbSpeed);
    DDX_Control(pDX, IDC_WBP_COPIES_LABEL, m_lblCopies);
    DDX_Text(pDX, IDC_WBP_COPIES, m_nCopies);
    // Has to follow the DDX_Text of the same control directly, because MFC returns the focus to
    // the control exchanged last. On saving, 0 and 100 are refused; 1 and 99 pass.
    DDV_MinMaxInt(pDX, m_nCopies, 1, 99);
    DDX_Control(pDX, IDC_WBP_COPIES_SPIN, m_spnCopies);
    DDX_Control(pDX, IDC_WBP_ADVANCED, m_btnAdvanced);
}

BOOL CuBurningDBBase::OnInitDialog() {
    CBurnCacheParam::OnInitDialog();
    _UpdateDeviceDriver(1);
    m_pToolTip = new CuToolTip;
    if (!m_pToolTip->fnCreate(this)) return FALSE;
    for (const auto& tool : kToolTipControls)
        if (CWnd* control = GetDlgItem(tool[0])) m_pToolTip->fnAddTool(control, ResourceLibrary(), tool[1]);
    // Back to Construct's values each time the window is made, so choices from an earlier window
    // of the same page do not carry over.
    m_nAdvWriteTest = 0;
    m_nAdvAppendable = 0;
    m_nAdvReformat = 0;
    m_nAdvBurnProof = 1;
    m_nAdvQuickEject = 1;
    return TRUE;
}

BOOL CuBurningDBBase::fnToolTipNeedText(NMHDR* pNMHDR) {
    if (pNMHDR == nullptr) return FALSE;
    NMTTDISPINFOA* info = (NMTTDISPINFOA*)pNMHDR;
    UINT id = (UINT)pNMHDR->idFrom;
    // The request names its tool by id or, with TTF_IDISHWND, by window handle; a handle is turned
    // back into the control id before the table is searched.
    if (info->uFlags & TTF_IDISHWND) id = (UINT)::GetDlgCtrlID((HWND)pNMHDR->idFrom);
    for (const auto& tool : kToolTipControls) {
        if (tool[0] != id) continue;
        char text[520] = "";
        ::LoadStringA(ResourceLibrary(), tool[1], text, sizeof(text));
        // lpszText is read after this method returns, so the text must live in a member; the local
        // buffer would be gone by then.
        m_strToolTipText = text;
        info->lpszText = (LPSTR)(LPCSTR)m_strToolTipText;
        return TRUE;
    }
    return FALSE;
}

UINT CuBurningDBBase::GetQueryCancelAutoPlayMessage() {
    static UINT message = ::RegisterWindowMessageA("QueryCancelAutoPlay");
    return message;
}

BOOL CuBurningDBBase::PreTranslateMessage(MSG* pMsg) {
    if (m_pToolTip != nullptr && m_pToolTip->GetSafeHwnd() != nullptr) {
        // The tooltip gets a copy addressed to the window under the pointer; the original stays
        // unchanged for the tests below and for the base class.
        MSG copy = *pMsg;
        POINT pt = pMsg->pt;
        copy.hwnd = (HWND)m_pToolTip->SendMessage(TTM_WINDOWFROMPOINT, 0, (LPARAM)&pt);
        if (copy.hwnd == nullptr) copy.hwnd = pMsg->hwnd;
        m_pToolTip->SendMessage(TTM_ACTIVATE, TRUE, 0);
        m_pToolTip->SendMessage(TTM_RELAYEVENT, 0, (LPARAM)&copy);
    }
    if (pMsg->message != WM_KEYDOWN) {
        if (pMsg->message == GetQueryCancelAutoPlayMessage()) {
            if (m_hWnd != nullptr) ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, 1);
            return TRUE;
        }
    } else if (pMsg->wParam == VK_ESCAPE) {
        // ESC stops a build, never a disc being written or erased.
        if (!m_BurningDeviceMgr.IsBurning() && !m_BurningDeviceMgr.IsErasing()) m_BurnCallback.SetUserAbort(1);
    }
    // Setting the abort flag does not consume the Escape key, so the base class still gets it.
    return CBurnCacheParam::PreTranslateMessage(pMsg);
}

// Sets the flag and returns without waiting, so the job may still be running when the caller goes
// on; GetThreadState tells.
void CuBurningDBBase::OnAbortBurnDisc() {
    if (!m_BurningDeviceMgr.IsBurning() && !m_BurningDeviceMgr.IsErasing()) m_BurnCallback.SetUserAbort(1);
}

BOOL CuBurningDBBase::OnEraseBkgnd(CDC* pDC) {
    fnPaintBackground(pDC);
    return 0;
}

// ---------------------------------------------------------------- life

int CuBurningDBBase::OnSetActive(int nCommand, void* pData) {
    m_bActive = 1;
    int mode = 0;
    // The task writes the mode into a local variable through wParam, so the message must be
    // answered before the call returns. Without an answer the mode stays 0.
    fnSendMessageToTask(WBPMSG_OUTPUT_MODE, (WPARAM)&mode, 0, nullptr);
    m_nOutputMode = mode;
    if (m_nOutputMode == 1) SetOutputPlusRWVideoRecordingFormat(1);
    if (m_hWnd != nullptr) SetTimer(WBP_TIMER_RECORDERS, 1000, nullptr);
    if (m_pSaveData == nullptr) {
        m_pSaveData = new (std::nothrow) SAVEDATA();
        if (m_pSaveData == nullptr) return FALSE;
    }
    fnSendMessageToTask(WBPMSG_GET_PROJECT_INFO, WBPINFO_SAVE_DATA, 0, m_pSaveData);
    SetSaveData(m_pSaveData);
    fnSendMessageToTask(WBPMSG_GET_VALUE, WBPVALUE_WORKING_FOLDER, 0, m_szWorkingFolder);
    // Whatever the task wrote, the string now ends inside the buffer.
    m_szWorkingFolder[sizeof(m_szWorkingFolder) - 1] = '\0';
    if (m_pProject != nullptr) m_strProjectFolder = m_pProject->fnGetProjectFolder();
    return CBurnCacheParam::OnSetActive(nCommand, pData);
}

int CuBurningDBBase::OnKillActive(void* pData) {
    m_bActive = 0;
    return CBurnCacheParam::OnKillActive(pData);
}

bool CuBurningDBBase::fnIsPageBusy(CString&) { return GetThreadState() != 0; }

void CuBurningDBBase::OnTimer(UINT nIDEvent) {
    if (nIDEvent == WBP_TIMER_RECORDERS) {
        KillTimer(nIDEvent);
        // The page may have been left during the wait. Then the list is not refreshed, though
        // OnAfter_Timer is still called.
        if (m_bActive) _UpdateDeviceDriver(0);
        OnAfter_Timer();
    } else if (nIDEvent == WBP_TIMER_DEVICE) {
        KillTimer(nIDEvent);
        ::EnterCriticalSection(&m_csDeviceChange);
        const HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        // The list stays as it is while a disc is written or erased, or while the factory refuses.
        // The 1 asks to keep the chosen recorder, where the timer of an activation passes 0.
        if (!m_BurningDeviceMgr.IsBurning() && !m_BurningDeviceMgr.IsErasing() && m_BurnFactory.IsOkToUpdateDeviceList())
            _UpdateDeviceDriver(1);
        ::SetCursor(old);
        ::LeaveCriticalSection(&m_csDeviceChange);
        OnAfter_Timer();
    }
    DefWindowProc(WM_TIMER, nIDEvent, 0);
}

int CuBurningDBBase::OnAfter_Timer() { return 1; }

// SetTimer with the id of a running timer restarts it, so a burst of device messages leads to one
// refresh, 1300 ms after the last.
BOOL CuBurningDBBase::OnDeviceChange(UINT, DWORD_PTR) {
    // The list is rebuilt once the system has settled.
    if (m_hWnd != nullptr) SetTimer(WBP_TIMER_DEVICE, 1300, nullptr);
    return TRUE;
}

void CuBurningDBBase::_UpdateDeviceDriver(int keepSelection) { m_nKeepSelection = keepSelection; }
void CuBurningDBBase::OnRecorderCmb() {}
void CuBurningDBBase::OnRecorderSelChange() {}
void CuBurningDBBase::OnSpeedCmb() {}
void CuBurningDBBase::OnBurnEngineAbout() {}
void CuBurningDBBase::OnWriteTestChk() {}
void CuBurningDBBase::OnBurnProfChk() {}
void CuBurningDBBase::OnFormatDVDPlusRW() {}
void CuBurningDBBase::OnMakeDiscAppenable() {}
void CuBurningDBBase::OnDriverAdvOptBtn() {}
void CuBurningDBBase::UpdateBurnerGroupState() {}
long CuBurningDBBase::OnPreCheckFileStatus() { return 0; }
void CuBurningDBBase::fnUpdateCaptureToDiscInfo() { m_bCaptureToDisc[0] = m_bCaptureToDisc[1] = 0; }

// The locked set locks the page bar before it turns the buttons off, and the free set unlocks it
// after turning them on, so during the switch the bar is not open while these buttons are off. The
// Next button is in neither set.
void CuBurningDBBase::UpdateCommandBar(int nType) {
    static const UINT kFree[] = {WBPMSG_BACK_ON, WBPMSG_GLOBAL_ON, WBPMSG_SETTINGS_ON, WBPMSG_CLOSE_ON, WBPMSG_HELP_ON,
                                 WBPMSG_UNLOCK_PAGE_BAR};
    static const UINT kLocked[] = {WBPMSG_LOCK_PAGE_BAR, WBPMSG_BACK_OFF, WBPMSG_GLOBAL_OFF, WBPMSG_SETTINGS_OFF,
                                   WBPMSG_CLOSE_OFF, WBPMSG_HELP_OFF};
    const UINT* messages = nullptr;
    if (nType == 0 || nType == 1 || nType == 3 || nType == 6) messages = kFree;
    else if (nType == 2 || nType == 5 || nType == 7) messages = kLocked;
    if (messages == nullptr) return;
    // Both tables must hold the six entries this count runs over; a shorter one would be read past
    // its end.
    for (int i = 0; i < 6; ++i) fnSendMessageToTask(messages[i], 0, 0, nullptr);
}

int CuBurningDBBase::fnRepeatTitleList() {
    int value = 0;
    if (m_pTask == nullptr) return 0;
    fnSendMessageToTask(WBPMSG_GET_PROJECT_INFO, WBPINFO_REPEAT_TITLES, 0, &value);
    return value;
}

int CuBurningDBBase::fnApplyAntiFlickerFilter(DWORD*) {
    int value = 0;
    if (m_pTask == nullptr) return 0;
    fnSendMessageToTask(WBPMSG_GET_VALUE, WBPVALUE_ANTI_FLICKER, 0, &value);
    return value;
}

long CuBurningDBBase::GetRomData(ILdvdFileFolder* root, ULONG, ULONG) {
    // The extra files come with the disc's builder; without a root the
    // build cannot go on.
    return root != nullptr ? 0 : (long)0x80041B6C;
}

// ---------------------------------------------------------------- messages

UINT STDMETHODCALLTYPE CuBurningDBBase::_ShowMessageStr(const char* text, UINT type, int caption, int style, int option,
                                                        int) {
    if (text == nullptr) return 0;
    return ShowMessage(MessageOwner(), text, type, caption, style, option, 0);
}

UINT STDMETHODCALLTYPE CuBurningDBBase::_ShowMessageID(ULONG id, UINT type, int caption, int style, int option, int) {
    return ShowMessage(MessageOwner(), (UINT)id, type, caption, style, option, 0);
}

long CuBurningDBBase::GetRCString(UINT nID, CString* pOut) {
    // An id of 5 becomes 30006, while 20001 is used as it is.
    const UINT id = nID < 20001 ? nID + WBP_ENGINE_TEXT_SHIFT : nID;
    char text[1024] = "";
    ::LoadStringA(ResourceLibrary(), id, text, sizeof(text));
    if (text[0] == '\0') return E_FAIL;
    // A null pOut is allowed: the result then only tells whether the text exists.
    if (pOut != nullptr) *pOut = text;
    return 0;
}

void CuBurningDBBase::DisplayErrorCode(long lCode, CString strDetail) {
    // Drops the failure bit and the facility of an HRESULT: 0x80041B6C, which GetRomData returns,
    // leaves 0x1B6C, that is 7020, and the shift makes it text 37021.
    UINT id = (UINT)(lCode & 0xFFFF);
    if (id < 20001) id += WBP_ENGINE_TEXT_SHIFT;
    char text[1024] = "";
    ::LoadStringA(ResourceLibrary(), id, text, sizeof(text));
    // A code without a text shows nothing, not even strDetail, so a new code needs its string in
    // the resource library.
    if (text[0] == '\0') return;
    const CString message = CString(text) + "\n\rError: " + strDetail;
    _ShowMessageStr(message, 0, IDS_WBP_CAPTION, 10, 60, 0);
}

// ---------------------------------------------------------------- title sets

LRESULT CuBurningDBBase::OnCBMaxVtsNo(WPARAM wParam, LPARAM) {
    m_nTitleSetCount = (int)wParam;
    return 1;
}

LRESULT CuBurningDBBase::OnCBVtsSize(WPARAM wParam, LPARAM lParam) {
    // Title sets count from 1: set 3 goes to index 2, and 0 or 100 is ignored. lParam is the
    // address of the size, so the sender must keep that number alive until the message has been
    // handled.
    if (wParam >= 1 && wParam <= WBP_MAX_TITLE_SETS && lParam != 0) m_aullTitleSetSize[wParam - 1] = *(const ULONGLONG*)lParam;
    return 1;
}

LRESULT CuBurningDBBase::OnCBVtsSizeLowDWord(WPARAM wParam, LPARAM lParam) {
    if (wParam >= 1 && wParam <= WBP_MAX_TITLE_SETS) {
        ULONGLONG& size = m_aullTitleSetSize[wParam - 1];
        // Only the low half changes, so the two halves can arrive in either order. The cast to
        // DWORD stops a sign-extended lParam from spilling into the high half in a 64-bit build.
        size = (size & 0xFFFFFFFF00000000ull) | (DWORD)lParam;
    }
    return 1;
}

LRESULT CuBurningDBBase::OnCBVtsSizeHighDWord(WPARAM wParam, LPARAM lParam) {
    if (wParam >= 1 && wParam <= WBP_MAX_TITLE_SETS) {
        ULONGLONG& size = m_aullTitleSetSize[wParam - 1];
        // Cut to 32 bits, then widened before the shift, since shifting a 32-bit value by 32 is
        // undefined in C++. High 1 with low 0x20000000 gives 0x120000000, or 4,831,838,208 bytes.
        size = (size & 0xFFFFFFFFull) | ((ULONGLONG)(DWORD)lParam << 32);
    }
    return 1;
}
