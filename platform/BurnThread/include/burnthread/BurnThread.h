#pragma once
// BurnThread.dll, the authoring builders' face: the burn-thread base
// CuBurnThreadBase from which a content builder derives, its option set
// (BurnUIParam.h), its engine callback and the play lists it fills.
//
// The base creates the engine's status object, device controller and
// disc-data object (each NULL when the engine is not there), its own burn
// callback and device option record.  CreateDVD runs on the caller's
// worker (which has initialised COM): it builds the play lists' DVD-Video,
// Video CD or Super Video CD as a folder, an image file or both, and
// records it with the engine.  Each job's records reach the window given
// to the callback's SetTargetWindow as BURNTHREAD_WM_PROGRESS messages
// whose lParam is a zeroed _cbnotify_tag the callback allocated (kind at
// 544, value at 548; kinds 3 and 10 carry their text at 24 and point the
// value at it); the window hands it to its handler and frees it with
// gfnFreeCBNotify whatever the answer.  BURNTHREAD_WM_JOB_OPEN (a record of
// kind 1, value 1) opens each job.
//
// What a job sends, in order (kind and value of each record):
// | job          | records                                                       |
// |--------------|---------------------------------------------------------------|
// | CreateDVD    | open; 5 (1); 4 (2) building; 1 percents and 3 texts; 4 (3)    |
// |              | after each complete output; recording: 4 (5), 1, 4 (6);       |
// |              | 11 (0); 5 (3).  The caller posts 2 with the result.           |
// | StartEraseTrd| open; 5 (1); 4 (5); 1 percents; 4 (6); 11 (0); 5 (3); 2 (1 or |
// |              | the HRESULT).  StartEraseTrdEx: the same without 2.           |
// | a failure    | 3 (the reason) ... 5 (3), and no 11 (a cancel: E_ABORT)       |
// "open" is BURNTHREAD_WM_JOB_OPEN with a record of kind 1 and value 1; the
// others are BURNTHREAD_WM_PROGRESS.
// Title sets of a DVD build: BURNTHREAD_WM_VTS_* (BurnThreadCommon.h).

#include <burnthread/BurnThreadCommon.h>
#include <burnthread/BurnUIParam.h>

// The engine's interfaces (engine/BurnEngineInterfaces.h, which also lays
// out _cbnotify_tag): declared only, so that this header goes beside the
// burn manager's (which names some of the engine's records itself).
struct IBurnDeviceCtrl;
struct IBurnDiscData;

// ---------------------------------------------------------------- callback

// The engine callback, primary face: where progress goes.
class IBurnCallBack {
public:
    virtual long STDMETHODCALLTYPE Progress(long percent, long* cancel) = 0;
    virtual long STDMETHODCALLTYPE Function(long status) = 0;
    virtual void STDMETHODCALLTYPE SetTargetWindow(HWND window) = 0;
    virtual HWND STDMETHODCALLTYPE GetTargetWindow() = 0;
};
// Its second face.
class IBurnCallBackControl {
public:
    // Posts message with a new record of kind and value (see above).
    virtual void STDMETHODCALLTYPE PostResult(UINT message, int kind, long value) = 0;
    virtual void STDMETHODCALLTYPE Reset() = 0;
    virtual void STDMETHODCALLTYPE SetUserAbort(int abort) = 0;
    virtual int STDMETHODCALLTYPE IsAbort() = 0;
};

// The base's callback: Progress posts kind 1 records of the percent when it
// changes and answers the abort flag in *cancel; Function posts a kind 3
// record with the engine's status text; PostResult posts one record.  A
// record whose post fails is freed at once.
class CBurnEngineCallBack : public IBurnCallBack, public IBurnCallBackControl {
public:
    CBurnEngineCallBack();
    virtual ~CBurnEngineCallBack() {}
    long STDMETHODCALLTYPE Progress(long percent, long* cancel) override;
    long STDMETHODCALLTYPE Function(long status) override;
    void STDMETHODCALLTYPE SetTargetWindow(HWND window) override;
    HWND STDMETHODCALLTYPE GetTargetWindow() override { return m_hWnd; }
    void STDMETHODCALLTYPE PostResult(UINT message, int kind, long value) override;
    void STDMETHODCALLTYPE Reset() override;
    void STDMETHODCALLTYPE SetUserAbort(int abort) override;
    int STDMETHODCALLTYPE IsAbort() override;
    // Posts a status text (kind 3).
    void PostText(int kind, const char* text);

private:
    volatile LONG m_nAbort;
    volatile LONG m_nLastPercent;
    HWND m_hWnd;
};

// The device option record handed to the engine with every notification.
class IBurnDevUIParam {
public:
    virtual ~IBurnDevUIParam() {}
    virtual burnthread_options::IBurnUIParamSetting* GetUIParam() = 0;
    virtual IBurnDeviceCtrl* GetDeviceCtrl() = 0;
};
class CBurnDevUIParamRecord : public IBurnDevUIParam {
public:
    CBurnDevUIParamRecord() : m_pUIParam(NULL), m_pDeviceCtrl(NULL), m_lSpeed(0), m_nCopies(1),
        m_bBurnProof(0), m_bWriteTest(0), m_bAppendable(0), m_bEject(0) {}
    burnthread_options::IBurnUIParamSetting* GetUIParam() override { return m_pUIParam; }
    IBurnDeviceCtrl* GetDeviceCtrl() override { return m_pDeviceCtrl; }

    burnthread_options::IBurnUIParamSetting* m_pUIParam;
    IBurnDeviceCtrl* m_pDeviceCtrl;
    long m_lSpeed;  // KB/s, 0 the highest
    int m_nCopies;
    int m_bBurnProof, m_bWriteTest, m_bAppendable, m_bEject;
};

// ---------------------------------------------------------------- the base

inline namespace burnthread_authoring {

class CuBurnThreadBase {
public:
    CuBurnThreadBase();
    CuBurnThreadBase(const CuBurnThreadBase&) = delete;
    CuBurnThreadBase& operator=(const CuBurnThreadBase&) = delete;

    // Adds the derived class's extra files to the disc's root folder while
    // the file system is laid out (S_OK or a failure that stops the build).
    virtual long GetRomData(ILdvdFileFolder* root, unsigned long reserved1, unsigned long reserved2) = 0;
    virtual ~CuBurnThreadBase();
    // Sectors the menus take; the base answers 0 sectors and S_OK.
    virtual long GetMenuSpace(DWORD& space, const int& ask);
    // Sets m_nBuildType from the option set (1 to 4).
    virtual void UpdateBuildType() = 0;
    // Builds and records the play lists' disc (see above): the outputs the
    // option set asks for (DVD folder, image file, the disc).  callback:
    // where its progress goes (NULL: the base's).  burn: nonzero records
    // the disc when the option set asks for it; 0 records nothing and keeps
    // the disc's image for a later Burn (the option set's image, else one in
    // the working folder, told as cache type 7).  reuse: 1 asks
    // OnCheckCacheStatus (0 to 3) for the outputs an earlier build left.
    // A recording follows the device option record that SetUIParamToBurnMgr
    // fills from the option set: speed, burn-proof, a test write first, the
    // copies (before each after the first the tray opens and a kind 3
    // record asks for a blank disc; the job waits for one or a cancel) and
    // the eject at the end.  A Video CD or SVCD has no folder form.
    virtual long CreateDVD(IBurnCallBack* callback, int burn, unsigned long reuse);
    // 1: erases the disc on a worker of the base and returns at once;
    // 0: erases on the caller's thread.  StartEraseTrdEx runs the erase on
    // the caller's thread whatever the argument (0 a quick erase, 1 full).
    // The tray opens after an erase when the option set says eject after
    // erasing.
    virtual long StartEraseTrd(int worker);
    virtual long StartEraseTrdEx(int full);
    // Records the image of the last build (or the option set's image path)
    // to the disc as CreateDVD records; format: the image's disc format.
    virtual long Burn(_DISC_tag format, int reserved);
    virtual void fnUpdateCaptureToDiscInfo() = 0;
    // The derived class's folders: m_strWorkFolder and the temporary VOB
    // folder (the base makes them from the option set's working folder).
    virtual void _priUpdateWorkingFolder();
    // Cache questions and answers: types 0 to 3 (arg an int* set to TRUE
    // when the cached output serves; 2 and 3 bring it to its target), 4 to
    // 7 after a complete output (arg the path: 4 a DVD folder of the user's,
    // 5 an intermediate one, 6 an image of the user's, 7 an intermediate
    // one).  The base answers 0 and uses nothing.
    virtual long OnCheckCacheStatus(unsigned type, long arg);
    // Old outputs and limits before a folder or an image is built: 0 go
    // on, E_FAIL stop.  error may be NULL.
    virtual long OnPreCheckFileStatus(const int& folder, const int& image, int* error);

    // The option set the base holds (the shared set), or NULL.
    burnthread_options::IBurnUIParamSetting* GetBurnUIparamSetting();
    // Copies the options a recording needs into the device option record.
    HRESULT SetUIParamToBurnMgr(burnthread_options::IBurnUIParamSetting* set, IBurnDevUIParam* record);

    int IsEnginePlayListDirty() const { return m_bPlayListDirty; }
    void SetEnginePlayListDirtyFlag(int on) { m_bPlayListDirty = on; }
    int IsImgFileDirty() const { return m_bImageDirty; }
    void SetImgFileDirtyFlag(int on) { m_bImageDirty = on; }
    int IsVOBFolderDirty() const { return m_bFolderDirty; }
    void SetVOBFolderDirtyFlag(int on) { m_bFolderDirty = on; }
    int IsVolumnNameDirty() const { return m_bVolumeDirty; }
    void SetVolumnNameDirtyFlag(int on) { m_bVolumeDirty = on; }

    // The outputs of the coming build (after UpdateBuildType); also sets
    // m_bCountConvertSpace (sources will be converted into the working
    // folder) and m_bCountExtraData (the extra files go into an image or a
    // disc).
    void GetBuildType(int& folder, int& image);
    int IsCachedPlayListForPlusVR() const { return m_bCachedPlusVR; }
    CString GetReuseFolderName() const { return m_strReuseFolder; }
    CString GetReuseImgFileName() const { return m_strReuseImage; }
    void SetReuseFolderName(LPCSTR folder) { m_strReuseFolder = folder; }
    void SetReuseImgFileName(LPCSTR image) { m_strReuseImage = image; }
    // Deletes the converted files of the reuse manager's cache.
    HRESULT fnFreeConvertSpace();
    // Titles of the play lists whose source must be converted (mode: the
    // reuse manager's conversion parameter, 4 or 8).
    int GetAllNeedConvertFileNo(int mode);
    BOOL fnIsTitleNeedConvert(CVideoPlayList* title, int mode);

    // Frame sources of titles without a file (see BurnThreadCommon.h); the
    // base does not own them.  NULL removes one.
    HRESULT RegisterFrameSource(const GUID& guid, IBurnFrameSource* source);

    // The log in the working folder ("BurnThread.log"), opened by the first
    // build; NULL without TraceLog.
    ILogFile* GetLog() { return m_pLog; }

    // ------------------------------------------------------ members
    CPlayListComposite* m_pTitlePlayList;
    CPlayListComposite* m_pFirstPlayPlayList;
    CPlayListComposite* m_pMenuPlayList;
    int m_nMenuPageTotal;
    int m_nMenuPageDone;
    int m_nMenuProgress;
    int m_bHasFirstPlay;
    int m_bMenuWithoutMainMenu;
    CReuseMgr* m_pReuseMgr;
    CString m_strWorkFolder;
    std::vector<BURNTHREAD_TEMP_FILE> m_adsTempFiles;
    CStringArray m_astrTempFolders;
    PFN_MOTIONMENU_FRAME_CB m_pfnMotionMenuFrameCB;
    CBurnEngineCallBack* m_pBurnCallBack;
    ILogFile* m_pLog;
    IUnknown* m_pEngine;             // the engine status object (IBurnEngineStatus)
    IBurnDeviceCtrl* m_pDeviceCtrl;
    IBurnDiscData* m_pDiscData;
    IBurnDevUIParam* m_pDevUIParam;  // the base's CBurnDevUIParamRecord
    CString m_strRecorderTag;
    int m_bBuilding;
    DWORD m_dwBuildFlags;
    int m_bCountConvertSpace;
    int m_bCountExtraData;
    ULONGLONG m_ullProjectSize;      // bytes of the content the last build wrote
    int m_nBuildType;                // UpdateBuildType's 1 to 4
    int m_nTVSystem;                 // -1: the reuse manager's saved settings decide; 0 NTSC, 1 PAL
    ULONGLONG m_ullVtsSize;          // the title set last reported
    CString m_strLastImage;          // the image the last build wrote

    struct Impl;

protected:
    int m_bPlayListDirty, m_bImageDirty, m_bFolderDirty, m_bVolumeDirty;
    int m_bCachedPlusVR;
    CString m_strReuseFolder, m_strReuseImage;
    CString m_strTempVOBFolder;
    burnthread_options::IBurnUIParamSetting* m_pUIParam;

private:
    Impl* m_pImpl;
};

}  // namespace burnthread_authoring
