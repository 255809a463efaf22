#pragma once
// BurnThread.dll, the wizard pages' face: the burn-thread base
// CuBurnThreadBase of the burn pages.  It is the page's option set (through
// AvConvert's CReuseMgr, a CBurnDevUIParam of the burn manager), holds the
// burn manager's objects (callback, recorder manager, data sources,
// factory), and builds the play lists' disc with CreateDVD on the page's
// worker thread; the disc is recorded by the burn manager.
//
// What a build sends to the callback's window: the burn manager's codes of
// BURN_WM_PROGRESS (burnmanager/BurnManagerCodes.h) - 5 (1), 4 (busy), 3
// statuses, 1 percents, the recording's own codes, 5 (3) - and the
// caller posts code 2 with the result.  StartEraseTrd posts
// BURNTHREAD_WM_JOB_STATE (2, 1) when the erase starts and (2, 0) when it
// ends, and code 2 with its result.  Title sets of a DVD build:
// BURNTHREAD_WM_VTS_* (BurnThreadCommon.h).

#include <burnthread/BurnThreadCommon.h>

#include <AvConvert.h>
#include <burnmanager/BurnManager.h>

// The extra files of a disc: the page adds them to the root folder while
// the file system is laid out.
struct IXAddRomData {
    virtual long GetRomData(ILdvdFileFolder* root, ULONG reserved1, ULONG reserved2) = 0;
};

inline namespace burnthread_wizard {

class CuBurnThreadBase : public CReuseMgr, public IXAddRomData, public IXShowMessageStr {
public:
    CuBurnThreadBase();
    CuBurnThreadBase(const CuBurnThreadBase&) = delete;
    CuBurnThreadBase& operator=(const CuBurnThreadBase&) = delete;
    ~CuBurnThreadBase() override;

    // Builds the play lists' disc into the outputs the option set asks for
    // and records it when record-to-disc is on (the burn manager records
    // the option set's copies, each after the first on the next blank
    // disc).  callback: the page's (NULL: the base's); reserved: the pages
    // pass 0; reuse: 1 takes the cached outputs OnCheckCacheStatus brings.
    // Runs on the caller's worker, which has initialised COM.
    virtual long CreateDVD(ICallBack* callback, int reserved, int reuse);
    // 1: erases on a worker of the base (returns at once); 0: on the
    // caller's thread.  StartEraseTrdEx erases on the caller's thread
    // (0 quick, 1 full).
    virtual long StartEraseTrd(int worker);
    virtual long StartEraseTrdEx(int full);
    // Records the image file of the last build (or m_strDiscImagePath).
    virtual long Burn(_DISC_tag format, int reserved);
    // Cache questions (see the authoring face): types 0 to 3 with an int*,
    // 4 to 7 with the path of a complete output.  The base answers 0.
    virtual long OnCheckCacheStatus(unsigned type, long arg);
    // Sets m_nBuildKind: 1 an image only, 2 the disc, 3 both, 4 +VR.
    virtual void UpdateBuildType() = 0;
    // The volume name of the disc to come.
    virtual void fnSetVolumeName(LPCSTR name);
    // The page's answers: play the titles again and again (nonzero), and
    // filter image sequences against flicker (nonzero).  The base answers 0.
    virtual int fnRepeatTitleList();
    virtual int fnApplyAntiFlickerFilter(DWORD* reserved);
    // Old outputs before a folder or an image is built: 0 go on.
    virtual long OnPreCheckFileStatus(int folder, int image);

    // Message boxes over the callback's window (IDOK...).
    UINT STDMETHODCALLTYPE _ShowMessageStr(const char* text, UINT type, int caption, int style, int option,
                                           int reserved) override;
    UINT STDMETHODCALLTYPE _ShowMessageID(ULONG id, UINT type, int caption, int style, int option,
                                          int reserved) override;

    // The option set: the page itself.
    IBurnUIParamSetting* GetBurnUIparamSetting() { return static_cast<IBurnUIParamSetting*>(this); }
    HRESULT SetUIParamToBurnMgr(IBurnUIParamSetting* set, CBurnDevUIParam* target);

    int IsEnginePlayListDirty() const { return m_bPlayListDirty; }
    void SetEnginePlayListDirtyFlag(int on) { m_bPlayListDirty = on; }
    int IsImgFileDirty() const { return m_bImageDirty; }
    void SetImgFileDirtyFlag(int on) { m_bImageDirty = on; }
    int IsVOBFolderDirty() const { return m_bFolderDirty; }
    void SetVOBFolderDirtyFlag(int on) { m_bFolderDirty = on; }
    void SetVolumnNameDirtyFlag(int on) { m_bVolumeDirty = on; }

    void GetBuildType(int& folder, int& image);
    int IsCachedPlayListForPlusVR() const { return 0; }
    CString GetReuseFolderName() const { return m_strReuseFolder; }
    CString GetReuseImgFileName() const { return m_strReuseImage; }
    HRESULT fnFreeConvertSpace();
    int GetAllNeedConvertFileNo(int mode);
    BOOL fnIsTitleNeedConvert(CVideoPlayList* title, int mode);
    HRESULT RegisterFrameSource(const GUID& guid, IBurnFrameSource* source);

    // The target VIDEO_TS folder: <m_strVideoTSRoot>VIDEO_TS.
    CString GetVideoFolderName() const;
    // Writes a packed DIB (24 or 8 bits) as a BMP file.
    static BOOL CreateBMPFile(LPCSTR path, const BITMAPINFOHEADER* dib);

    // ------------------------------------------------------ members
    CPlayListComposite* m_pTitlePlayList;
    CPlayListComposite* m_pFirstPlayPlayList;
    CPlayListComposite* m_pMenuPlayList;
    int m_nMenuPageTotal;
    int m_nMenuPageDone;
    int m_nMenuProgress;
    int m_bHasFirstPlay;
    int m_bMenuWithoutMainMenu;
    CString m_strWorkFolder;  // the scratch folder ("...\BurnOther")
    std::vector<BURNTHREAD_TEMP_FILE> m_adsTempFiles;
    CStringArray m_astrTempFolders;
    PFN_MOTIONMENU_FRAME_CB m_pfnMotionMenuFrameCB;
    void* m_pMotionContext;   // the builder passed to the frame callback (NULL: this)

    CBurnCallback m_BurnCallback;
    CBurningDeviceMgr m_BurningDeviceMgr;
    CDirectBurnSource m_DirectBurnSource;
    CDiscImageSource m_DiscImageSource;
    IBurnDataSource* m_pBurnDataSource;
    CXBurnFactory m_BurnFactory;
    char m_szWorkingFolder[260];
    CString m_strProjectFolder;
    CString m_strBurnProjectName;
    SAVEDATA* m_pSaveData;
    int m_nBuildType;    // 1 DVD, 2 VCD, 4 SVCD
    int m_nBuildKind;    // UpdateBuildType's 1 to 4
    int m_nBuildStage;
    int m_nTVSystem;     // 0 NTSC, 1 PAL
    CString m_strVideoTSRoot;   // the DVD folder's root (with a backslash)
    CString m_strAudioTSFolder;
    CString m_strDiscImagePath; // the image file to write
    CString m_strRecorderDrive; // "E:" (the text between '<' and '>')
    CString m_strVolumeName;
    int m_bReuse;
    ULONGLONG m_ullProjectSize;
    ULONGLONG m_ullVtsSize;
    CString m_strLastImage;
    int m_bBuilding;

    struct Impl;

protected:
    int m_bPlayListDirty, m_bImageDirty, m_bFolderDirty, m_bVolumeDirty;
    CString m_strReuseFolder, m_strReuseImage;

private:
    Impl* m_pBaseImpl;
};

}  // namespace burnthread_wizard
