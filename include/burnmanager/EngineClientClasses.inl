// The engine-client classes of the burn manager, in one of its two layouts.
// Included only by BurnManager.h (the current layout) and BurnManagerOlder.h
// (the older one, BURNMGR_OLDER_LAYOUT set), each inside an inline namespace
// of its own, so that one program may use one layout and the burn manager
// serves both under distinct symbols.  No include guard: a translation unit
// includes one of the two headers.
//
// Members written here are the short ones every user compiles; the others
// are BurnManager.dll's.  Copying is member-wise, except where noted.

class CBurnDevUIParam;
class CBurningDeviceMgr;
class CXBurnFactory;
class IBurnDataSource;
class ICallBack;

// What the remaining-time estimator takes: the recorder manager.
class IDeviceMgr {
public:
    virtual ~IDeviceMgr() {}
};

// ---------------------------------------------------------------------------
// Option set.

class IBurnUIParamSetting {
public:
    virtual void SetUserDefinedRecordSpeed(long speed) = 0;
    virtual long GetUserDefinedRecordSpeed() = 0;
#ifndef BURNMGR_OLDER_LAYOUT
    virtual void SetUserDefinedRecordSpeedString(const char* text) = 0;
    virtual void GetUserDefinedRecordSpeedString(char* buffer) = 0;
#endif
    virtual void SetEnableBurnProof(int on) = 0;
    virtual int GetEnableBurnProof() = 0;
    virtual void SetReFormatDVDPlusRW(int on) = 0;
    virtual int GetReFormatDVDPlusRW() = 0;
    virtual void SetMakeDiscAppendable(int on) = 0;
    virtual int GetMakeDiscAppendable() = 0;
    virtual void SetWriteTestBeforeRecording(int on) = 0;
    virtual int GetWriteTestBeforeRecording() = 0;
    virtual int GetCopies() = 0;
    virtual void SetCopies(int copies) = 0;
    virtual void SetIncludeRuntimePlayer(int on) = 0;
    virtual int GetIncludeRuntimePlayer() = 0;
    virtual void SetIncludePersonalData(int on, const char* folder) = 0;
    virtual int GetIncludePersonalData(char* folder) = 0;
    virtual void SetDoNotConvertCompliantFile(int on) = 0;
    virtual int GetDoNotConvertCompliantFile() = 0;
    virtual void SetAcceptMpegAudioForNTSCDVD(int on) = 0;
    virtual int GetAcceptMpegAudioForNTSCDVD() = 0;
    virtual void SetOutputPlusVRDeckCompatibleFormat(int on) = 0;
    virtual int GetOutputPlusVRDeckCompatibleFormat() = 0;
    virtual void SetKeepOriginalPlusVRFormatContent(int on) = 0;
    virtual int GetKeepOriginalPlusVRFormatContent() = 0;
    virtual void SetOutputPlusRWVideoRecordingFormat(int on) = 0;
    virtual int GetOutputPlusRWVideoRecordingFormat() = 0;
    virtual void GetDiscLabelName(char* buffer) = 0;
    virtual void SetDiscLabelName(const char* text) = 0;
    virtual void SetRecordToDisc(int on) = 0;
    virtual int GetRecordToDisc() = 0;
    virtual void SetDVDQuickEject(int on) = 0;
    virtual int GetDVDQuickEject() = 0;
    virtual void SetDiscSpaceString(const char* text) = 0;
    virtual void GetDiscSpaceString(char* buffer) = 0;
    virtual void SetRequiredStorageStr(const char* text) = 0;
    virtual void GetRequiredStorageStr(char* buffer) = 0;
    virtual int GetCreateDiscImageFile() = 0;
    virtual void SetCreateDiscImageFile(int on) = 0;
    virtual int GetCreateVOBFolder() = 0;
    virtual void SetCreateVOBFolder(int on) = 0;
    virtual int GetAfterPlayType() = 0;
    virtual void SetAfterPlayType(int type) = 0;
    virtual int GetAutoRepeat() = 0;
    virtual void SetAutoRepeat(int on) = 0;
#ifndef BURNMGR_OLDER_LAYOUT
    virtual int IsArchiveImageFilesOfAllImageTitles() = 0;
    virtual void SetArchiveImageFilesOfAllImageTitltes(int on) = 0;
#endif
};

// The option set of one burn.  Texts handed out by the library members fill
// buffers of 260 chars (the disc label 33).
class CBurnDevUIParam : public IBurnUIParamSetting {
public:
    CBurnDevUIParam();
    // Writes the options back where Init read them (a copy does not).
    virtual ~CBurnDevUIParam();

    void SetUserDefinedRecordSpeed(long speed) override { m_lUserDefinedRecordSpeed = speed; }
    long GetUserDefinedRecordSpeed() override { return m_lUserDefinedRecordSpeed; }
#ifndef BURNMGR_OLDER_LAYOUT
    // The text is cut to the field's 31 chars; NULL leaves it as it is.
    void SetUserDefinedRecordSpeedString(const char* text) override {
        if (!text) return;
        lstrcpynA(m_szUserDefinedRecordSpeed, text, sizeof m_szUserDefinedRecordSpeed);
    }
    // buffer holds 32 chars.
    void GetUserDefinedRecordSpeedString(char* buffer) override {
        if (buffer) lstrcpynA(buffer, m_szUserDefinedRecordSpeed, sizeof m_szUserDefinedRecordSpeed);
    }
#endif
    void SetEnableBurnProof(int on) override { m_bEnableBurnProof = on; }
    int GetEnableBurnProof() override { return m_bEnableBurnProof; }
    void SetReFormatDVDPlusRW(int on) override { m_bReFormatDVDPlusRW = on; }
    int GetReFormatDVDPlusRW() override { return m_bReFormatDVDPlusRW; }
    void SetMakeDiscAppendable(int on) override { m_bMakeDiscAppendable = on; }
    int GetMakeDiscAppendable() override { return m_bMakeDiscAppendable; }
    void SetWriteTestBeforeRecording(int on) override { m_bWriteTestBeforeRecording = on; }
    int GetWriteTestBeforeRecording() override { return m_bWriteTestBeforeRecording; }
    int GetCopies() override { return m_nCopies; }
    void SetCopies(int copies) override { m_nCopies = copies; }
    void SetIncludeRuntimePlayer(int on) override { m_bIncludeRuntimePlayer = on; }
    int GetIncludeRuntimePlayer() override { return m_bIncludeRuntimePlayer; }
    void SetIncludePersonalData(int on, const char* folder) override;
    int GetIncludePersonalData(char* folder) override;
    void SetDoNotConvertCompliantFile(int on) override { m_bDoNotConvertCompliantFile = on; }
    int GetDoNotConvertCompliantFile() override { return m_bDoNotConvertCompliantFile; }
    void SetAcceptMpegAudioForNTSCDVD(int on) override { m_bAcceptMpegAudioForNTSCDVD = on; }
    int GetAcceptMpegAudioForNTSCDVD() override { return m_bAcceptMpegAudioForNTSCDVD; }
    void SetOutputPlusVRDeckCompatibleFormat(int on) override;
    int GetOutputPlusVRDeckCompatibleFormat() override;
    void SetKeepOriginalPlusVRFormatContent(int on) override;
    int GetKeepOriginalPlusVRFormatContent() override;
    void SetOutputPlusRWVideoRecordingFormat(int on) override;
    int GetOutputPlusRWVideoRecordingFormat() override;
    void GetDiscLabelName(char* buffer) override;
    void SetDiscLabelName(const char* text) override;
    void SetRecordToDisc(int on) override { m_bRecordToDisc = on; }
    int GetRecordToDisc() override { return m_bRecordToDisc; }
    void SetDVDQuickEject(int on) override { m_bDVDQuickEject = on; }
    int GetDVDQuickEject() override { return m_bDVDQuickEject; }
    void SetDiscSpaceString(const char* text) override;
    void GetDiscSpaceString(char* buffer) override;
    void SetRequiredStorageStr(const char* text) override;
    void GetRequiredStorageStr(char* buffer) override;
    int GetCreateDiscImageFile() override { return m_bCreateDiscImageFile; }
    void SetCreateDiscImageFile(int on) override { m_bCreateDiscImageFile = on; }
    int GetCreateVOBFolder() override { return m_bCreateVOBFolder; }
    void SetCreateVOBFolder(int on) override { m_bCreateVOBFolder = on; }
    int GetAfterPlayType() override { return m_nAfterPlayType; }
    void SetAfterPlayType(int type) override { m_nAfterPlayType = type; }
    int GetAutoRepeat() override { return m_bAutoRepeat; }
    void SetAutoRepeat(int on) override { m_bAutoRepeat = on; }
#ifndef BURNMGR_OLDER_LAYOUT
    int IsArchiveImageFilesOfAllImageTitles() override { return m_bArchiveImageFiles; }
    void SetArchiveImageFilesOfAllImageTitltes(int on) override { m_bArchiveImageFiles = on; }
    virtual int GetVCDCompliant() { return m_bVCDCompliant; }
    virtual void SetVCDCompliant(int on) { m_bVCDCompliant = on; }
#endif

    CGenericBurnDevParam* GetGenericBurnDevParam() { return BURNMGR_IS_NULL(this) ? NULL : &m_GenericParam; }
    int GetSvcdFolder() { return (int)((m_dwFlags >> 1) & 3); }
    void SetSvcdFolder(int folder) { m_dwFlags = (m_dwFlags & ~0x6u) | (((DWORD)folder & 3u) << 1); }
    int GetEntryvcdTag() { return (m_dwFlags & 0x8u) ? 1 : 0; }
    void SetEntryvcdTag(int on) { m_dwFlags = on ? (m_dwFlags | 0x8u) : (m_dwFlags & ~0x8u); }
    void SetIncludePrjFile(int on) { m_bIncludePrjFile = on; }
    int GetIncludePrjFile() { return m_bIncludePrjFile; }

    // Copies every option into target.
    HRESULT CopyTo(CBurnDevUIParam* target);
    // Reads the options kept in the registry under root, key "Software",
    // "Talix Systems", module, version, section; they are written back
    // there when the object ends.
    HRESULT Init(HKEY root, const char* module, const char* version, const char* section);

protected:
    CGenericBurnDevParam m_GenericParam;
    int m_bRecordToDisc;
    int m_bCreateDiscImageFile;
    int m_bCreateVOBFolder;
    DWORD m_dwFlags;
    int m_bIncludeRuntimePlayer;
    int m_bIncludePrjFile;
    int m_bDoNotConvertCompliantFile;
    int m_bVCDCompliant;
    int m_bAcceptMpegAudioForNTSCDVD;
    int m_nAfterPlayType;
    int m_bAutoRepeat;
    long m_lUserDefinedRecordSpeed;
    int m_bEnableBurnProof;
    int m_bReFormatDVDPlusRW;
    int m_bMakeDiscAppendable;
    int m_bWriteTestBeforeRecording;
    int m_bOutputPlusVRDeck;
    int m_bKeepOriginalPlusVR;
    int m_bOutputPlusRWVR;
    int m_bIncludePersonalData;
    int m_bDVDQuickEject;
    int m_nReserved;
    int m_bArchiveImageFiles;
    int m_nCopies;
    CString m_strPersonalDataFolder;
    CString m_strDiscLabelName;
    CString m_strDiscSpace;
    CString m_strRequiredStorage;
#ifndef BURNMGR_OLDER_LAYOUT
    char m_szUserDefinedRecordSpeed[32];
#endif
    CBurnDevUIParam* m_pStoredBy;  // the object Init bound to the registry (copies are not)
    CString m_strRegistryPath;     // key below the root
    BYTE m_abReserved[564];
    char m_szSection[255];
    HKEY m_hRoot;

    // Reads (save false) or writes the options under the open key.
    static void ExchangeOptions(CBurnDevUIParam* options, HKEY key, bool save);
};

// ---------------------------------------------------------------------------
// Progress callback.

struct ILCDRProgress : public IUnknown {
    virtual long STDMETHODCALLTYPE Function(long status) = 0;
    virtual long STDMETHODCALLTYPE Progress(long percent, long* cancel) = 0;
};
struct ILdvdProgress : public IUnknown {
    virtual long STDMETHODCALLTYPE Function(long status) = 0;
    virtual long STDMETHODCALLTYPE Progress(long percent, long* cancel) = 0;
};

class ICallBack {
public:
    virtual long STDMETHODCALLTYPE Function(long status) = 0;
    virtual long STDMETHODCALLTYPE Progress(long percent, long* cancel) = 0;
    virtual void STDMETHODCALLTYPE PostResult(UINT message, UINT code, long value) = 0;
    virtual ILCDRProgress* STDMETHODCALLTYPE GetILCDRProg() = 0;
    virtual ILdvdProgress* STDMETHODCALLTYPE GetILdvdProg() = 0;
    virtual void STDMETHODCALLTYPE Reset() = 0;
    virtual int STDMETHODCALLTYPE IsAbort() = 0;
    virtual void STDMETHODCALLTYPE SetUserAbort(int abort) = 0;
};

// The callback a job reports through: Function posts a status (code 3),
// Progress a percent (code 1) and answers the abort flag.  The two progress
// faces are what the recording engine takes as a progress sink.  The abort
// flag is set by one thread and read by another: it is read and written
// with full barriers.
class CBurnCallback : public ICallBack, public ILCDRProgress, public ILdvdProgress {
public:
    CBurnCallback() : m_nUserAbort(0), m_hWnd(NULL) {}
    CBurnCallback(const CBurnCallback& other) : ICallBack(), ILCDRProgress(), ILdvdProgress(),
        m_nUserAbort(const_cast<CBurnCallback&>(other).IsAbort()), m_hWnd(other.m_hWnd) {}
    CBurnCallback& operator=(const CBurnCallback& other) {
        SetUserAbort(const_cast<CBurnCallback&>(other).IsAbort());
        m_hWnd = other.m_hWnd;
        return *this;
    }
    virtual ~CBurnCallback() {}

    void Init(HWND window) { m_hWnd = window; }

    long STDMETHODCALLTYPE Function(long status) override;
    long STDMETHODCALLTYPE Progress(long percent, long* cancel) override;
    void STDMETHODCALLTYPE PostResult(UINT message, UINT code, long value) override;
    ILCDRProgress* STDMETHODCALLTYPE GetILCDRProg() override {
        return BURNMGR_IS_NULL(this) ? NULL : static_cast<ILCDRProgress*>(this);
    }
    ILdvdProgress* STDMETHODCALLTYPE GetILdvdProg() override {
        return BURNMGR_IS_NULL(this) ? NULL : static_cast<ILdvdProgress*>(this);
    }
    void STDMETHODCALLTYPE Reset() override { InterlockedExchange(&m_nUserAbort, 0); }
    int STDMETHODCALLTYPE IsAbort() override { return (int)InterlockedCompareExchange(&m_nUserAbort, 0, 0); }
    void STDMETHODCALLTYPE SetUserAbort(int abort) override { InterlockedExchange(&m_nUserAbort, abort); }
    ICallBack* GetICallBack() { return static_cast<ICallBack*>(this); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

protected:
    volatile LONG m_nUserAbort;
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------
// Remaining time.

class IEstBETime {
public:
    virtual unsigned long GetEstRemainBuringTime() = 0;
    virtual unsigned long GetEstRemainErasingTime() = 0;
};

// Seconds a burn or an erase is expected to take on the active recorder, from
// its real write speed and the source's size.
class CEstBETime : public IEstBETime {
public:
    CEstBETime(IDeviceMgr* recorders, IBurnDataSource* source, IBurnUIParamSetting* options);
    CEstBETime(IDeviceMgr* recorders, IBurnUIParamSetting* options);
    virtual ~CEstBETime() {}
    unsigned long GetEstRemainBuringTime() override { return m_dwBurnSeconds; }
    unsigned long GetEstRemainErasingTime() override { return m_dwEraseSeconds; }

protected:
    unsigned long m_dwBurnSeconds;
    unsigned long m_dwEraseSeconds;
};

// One phase of the remaining-time display.  Shared between copies of a map:
// each holder counts as one reference.
class CXRemainTimeItem {
public:
    CXRemainTimeItem();
    void SetRemainingTime(double seconds) { m_dRemaining = seconds; }
    double GetRemainingTime() const { return m_dRemaining; }

    _idcount_tag m_aIds[8];   // the status ids that start this phase
    int m_nIds;
    int m_nWeight;
    LONGLONG m_llAmount;      // bytes (or units) of work
    double m_dRate;           // units per second
    int m_nInterval;          // seconds between display updates
    int m_bScaleBySpeed;      // the rate follows the recorder's write speed
    int m_bEnabled;
    int m_bStarted;
    int m_nPercent;
    LONG m_nRefs;

protected:
    double m_dRemaining;
};

class CXRemainTimeItemMap {
public:
    CXRemainTimeItemMap();
    ~CXRemainTimeItemMap();
    // Copies share the items (each holds a reference of its own).
    CXRemainTimeItemMap(const CXRemainTimeItemMap& other);
    CXRemainTimeItemMap& operator=(const CXRemainTimeItemMap& other);

    // A phase started by any of the ids: amount units of work at rate units
    // per second (times weight), shown every interval seconds; scale: the
    // rate follows the recorder's speed; enabled 0 leaves the phase out.
    void AddItem(_idcount_tag* ids, int count, int weight, LONGLONG amount, double rate, int interval, int scale,
                 int enabled);
    void ClearAll();
    void ForceClearAllRemainingTime();
    // The phase the status id starts; its percent done; the seconds left
    // over every phase not yet done.
    void OnStatus(DWORD id);
    void OnPercent(int percent);
    double GetRemainingSeconds() const;
    int GetCount() const { return (int)m_items.size(); }
    CXRemainTimeItem* GetItem(int index) const { return m_items[index]; }

protected:
    std::vector<CXRemainTimeItem*> m_items;
    int m_nCurrent;
    double m_dSpeedFactor;
};

// ---------------------------------------------------------------------------
// Data sources.

class IBurnDataSource {
public:
    virtual long GetFilename(char* buffer) = 0;
    virtual _burndatasource_tag GetDataSourceType() = 0;
    virtual int IsCorrect() = 0;
    virtual long LoadDB(HWND owner, char* buffer, const char* start) = 0;
    virtual long SetFilename(const char* name) = 0;
    virtual long GetVolumeName(char* buffer) = 0;
    virtual int GetFormat() = 0;
    virtual int GetTotalBlock() = 0;
    virtual void Reset() = 0;
    virtual void ResetRomData() = 0;
    virtual long GetCapabilities() = 0;
    virtual ILdvdFileFolder* GetRootILdvdFileFolder() = 0;
    virtual ILdvdBuildUdfImage2* GetILdvdBuildUdfImage2() = 0;
#ifndef BURNMGR_OLDER_LAYOUT
    virtual long RunEscapeCode(unsigned long code, unsigned long a, unsigned long b) = 0;
#endif
};

// A layout folder or a DVD-Video folder, written as ISO 9660 with Joliet
// and UDF.  The layout is the held image builder; callers may add to its root.
class CDirectBurnSource : public IBurnDataSource {
public:
    CDirectBurnSource();
    virtual ~CDirectBurnSource();
    CDirectBurnSource(const CDirectBurnSource& other);
    CDirectBurnSource& operator=(const CDirectBurnSource& other);
    IBurnDataSource* GetIBurnDataSource() { return this; }

    long GetFilename(char* buffer) override;
    _burndatasource_tag GetDataSourceType() override;
    int IsCorrect() override;
    long LoadDB(HWND owner, char* buffer, const char* start) override;
    long SetFilename(const char* name) override;
    long GetVolumeName(char* buffer) override;
    int GetFormat() override { return m_nFormat; }
    int GetTotalBlock() override { return m_nTotalBlock; }
    void Reset() override;
    void ResetRomData() override;
    long GetCapabilities() override { return m_lCapabilities; }
    ILdvdFileFolder* GetRootILdvdFileFolder() override;
    ILdvdBuildUdfImage2* GetILdvdBuildUdfImage2() override { return m_pUdfImage; }
#ifndef BURNMGR_OLDER_LAYOUT
    long RunEscapeCode(unsigned long code, unsigned long a, unsigned long b) override;
#endif
    void SetVolumeName(const char* name);

protected:
    char m_szFilename[260];
    int m_nFormat;
    int m_nTotalBlock;
#ifndef BURNMGR_OLDER_LAYOUT
    char m_szVolumeName[33];
#else
    char m_szVolumeName[32];
    DWORD m_dwVolumeTail;
#endif
    int m_nKind;  // _burndatasource_tag
    ILdvdBuildUdfImage2* m_pUdfImage;
#ifndef BURNMGR_OLDER_LAYOUT
    int m_nReserved1;
    int m_nReserved2;
    char m_szWorkFolder[260];
    char m_szLastImage[260];
    int m_nReserved3;
    int m_nReserved4;
    char m_szReserved[260];
    int m_nReserved5;
    int m_nReserved6;
    int m_nReserved7;
    long m_lCapabilities;
#else
    enum { m_lCapabilities = BURN_SOURCE_CAN_WRITE_IMAGE | BURN_SOURCE_CAN_BURN | BURN_SOURCE_CAN_IMAGE_FIRST };
#endif
};

#ifndef BURNMGR_OLDER_LAYOUT
// The disc in another recorder ("E:"), copied through an image file.
class CDiscCopySource : public CDirectBurnSource {
public:
    CDiscCopySource();
    long LoadDB(HWND owner, char* buffer, const char* start) override;
    long SetFilename(const char* name) override;
    ILdvdFileFolder* GetRootILdvdFileFolder() override;
    ILdvdBuildUdfImage2* GetILdvdBuildUdfImage2() override;

protected:
    int m_nSourceIndex;  // the source recorder's place in the engine's list
};
#endif

// An ".iso", ".ixb" or ".ixa" image file made earlier.
class CDiscImageSource : public IBurnDataSource {
public:
    CDiscImageSource();
    virtual ~CDiscImageSource() {}
    IBurnDataSource* GetIBurnDataSource() { return this; }

    long GetFilename(char* buffer) override;
    _burndatasource_tag GetDataSourceType() override;
    int IsCorrect() override;
    long LoadDB(HWND owner, char* buffer, const char* start) override;
    long SetFilename(const char* name) override;
    long GetVolumeName(char* buffer) override;
    int GetFormat() override { return m_nFormat; }
    int GetTotalBlock() override { return m_nTotalBlock; }
    void Reset() override;
    void ResetRomData() override;
    long GetCapabilities() override { return 0; }
    ILdvdFileFolder* GetRootILdvdFileFolder() override { return NULL; }
    ILdvdBuildUdfImage2* GetILdvdBuildUdfImage2() override { return NULL; }
#ifndef BURNMGR_OLDER_LAYOUT
    long RunEscapeCode(unsigned long, unsigned long, unsigned long) override { return 0; }
#endif

protected:
    virtual long _pfGetVolumeName();

    char m_szFilename[260];
    int m_nFormat;
    int m_nTotalBlock;
#ifndef BURNMGR_OLDER_LAYOUT
    char m_szVolumeName[33];
#else
    char m_szVolumeName[32];
    DWORD m_dwVolumeTail;
#endif
    int m_nKind;
};

// ---------------------------------------------------------------------------
// Recorders.

// The recorder manager: the recorders the engine serves, the active one and
// its disc.  The masks are read afresh by Refresh (and by SetActiveDevice).
class CBurningDeviceMgr : public IDeviceMgr {
public:
    CBurningDeviceMgr();
    virtual ~CBurningDeviceMgr();

    // Slots before GetLastError.
    virtual long GetActualRecordSpeed() { return m_lActualRecordSpeed; }
    virtual HRESULT LockDevice(const char* drive, int reserved1, int reserved2);
    virtual HRESULT UnLockDevice(const char* drive, int reserved1, int reserved2);

    virtual CString GetLastError() { return m_strLastError; }
    virtual BOOL IsDVDMedia() { return _pfnCheck(m_dwDiscState, 0x4); }
    virtual BOOL IsDVDPlusRW() { return _pfnCheck(m_dwDiscState, 0x8); }
    virtual BOOL IsDVDDASHRW_SEQ() { return _pfnCheck(m_dwDiscState, 0x200); }
    virtual BOOL IsDVDDASHRW_OVERWRITER() { return _pfnCheck(m_dwDiscState, 0x400); }
    virtual BOOL IsBlankDisc() { return _pfnCheck(m_dwDiscState, 0x1); }
    virtual BOOL IsErasableDisc() { return _pfnCheck(m_dwDiscState, 0x2); }
    virtual BOOL IsCSSProtectedDisc() { return _pfnCheck(m_dwDiscState, 0x800); }
    virtual BOOL IsFormattedDisc() { return _pfnCheck(m_dwDiscState, 0x10); }
    virtual BOOL HasBufferUnderRunFree() { return _pfnCheck(m_dwRecorderCaps, 0x10); }
    virtual BOOL HasWriteTestBeforeRecording() { return _pfnCheck(m_dwRecorderCaps, 0x8); }
    virtual BOOL HasLeaveDiscOpen() { return _pfnCheck(m_dwRecorderCaps, 0x40); }
    virtual BOOL HasLeaveCDXADiscOpen() { return _pfnCheck(m_dwRecorderCaps, 0x100); }
    virtual BOOL HasEraseDiscFunction() { return _pfnCheck(m_dwRecorderCaps, 0x4); }
    virtual BOOL IsDVDPlusR() { return _pfnCheck(m_dwDiscState, 0x100); }
    virtual BOOL IsDVDRAM() { return _pfnCheck(m_dwDiscState, 0x40); }
    virtual BOOL IsFormatable() { return _pfnCheck(m_dwDiscState, 0x80); }
    virtual BOOL IsRandomWritable() { return _pfnCheck(m_dwDiscState, 0x20); }
    virtual BOOL IsSupportDVDWrite() { return _pfnCheck(m_dwRecorderCaps, 0x400); }
    virtual BOOL IsSupportStreamWriting() { return _pfnCheck(m_dwRecorderCaps, 0x200); }
    virtual BOOL IsSupportWriteISO2048() { return _pfnCheck(m_dwRecorderCaps, 0x1); }
    virtual BOOL IsSupportWriteIXA2352() { return _pfnCheck(m_dwRecorderCaps, 0x2); }
    virtual BOOL IsSupportJustLink() { return _pfnCheck(m_dwRecorderCaps, 0x80); }
    virtual BOOL IsSupportDVD_OverWriter() { return _pfnCheck(m_dwRecorderCaps, 0x800); }
    virtual BOOL IsSupportDVD_QuickEject() { return _pfnCheck(m_dwRecorderCaps, 0x1000); }
#ifndef BURNMGR_OLDER_LAYOUT
    virtual int IsBurning() { return m_bBurning; }
    virtual int IsErasing() { return m_bErasing; }
    virtual void SetIsBurning(int on) { m_bBurning = on; }
#else
    int IsBurning() { return m_bBurning; }
    int IsErasing() { return m_bErasing; }
    void SetIsBurning(int on) { m_bBurning = on; }
    // A double-layer DVD-R.
    BOOL IsDVD_R_DL_Disc() { return _pfnCheck(m_dwDiscState, 0x2000) && _pfnCheck(m_dwDiscState, 0x800000); }
#endif

    // Operations the callers know by what they answer (the burn pages'
    // recorder group and checks, and the picture-disc plug-in).
    // Reads the active recorder and its disc afresh.
    virtual HRESULT Refresh();
    // TRUE when the active recorder holds a disc.
    virtual BOOL IsDiscPresent();
    // The disc is of a kind no job writes here: a pressed disc, a closed
    // one, or one this recorder cannot write.
    virtual BOOL IsUnwritableDisc();
    // The disc holds recorded data that a job would write after or over.
    virtual BOOL HasRecordedData();
    // Free 2048-byte sectors of the disc.
    virtual HRESULT GetFreeSectors(DWORD* sectors);
    // Free capacity in megabytes (of 1048576 bytes).
    virtual HRESULT GetFreeCapacityMB(long* megabytes);
    // The disc's whole capacity in 2048-byte blocks.
    virtual HRESULT GetCapacityBlocks(DWORD* blocks);
    // A DVD+R (one or two layers) or a DVD+RW: the further DVD+ media.
    virtual BOOL IsDVDPlusRDoubleLayer();
    virtual BOOL IsDVDPlusMedia();
    // TRUE when the recorder can eject a DVD without closing it (quick eject).
    virtual BOOL CanQuickEject();
    // The recorder's name for a drive ("E:"); FALSE when it is no recorder.
    virtual BOOL GetDriveName(const char* drive, char* name, int size);
    // BURN_STATE_* of the active recorder.
    virtual HRESULT GetStatus(DWORD* status);
    // The highest and lowest write speed (KB/s) of the disc loaded.
    virtual HRESULT GetSpeedRange(long* highest, long* lowest);
    // The text of a write speed ("8x").
    virtual BOOL GetSpeedText(long speed, char* text, int size);
    // The further test of the appendable rule: the disc cannot be left open
    // (a rewritable disc without sessions: DVD+RW, DVD-RAM, restricted
    // overwrite).
    virtual BOOL IsLeaveOpenRefused();

    HRESULT EnumDevice(PFN_BURN_ENUM_DEVICE callback, DWORD flags, int* count, void* context);
    HRESULT EnumDeviceSpeed(PFN_BURN_ENUM_SPEED callback, DWORD flags, int* count, void* context);
    HRESULT SetActiveDevice(DWORD value1, DWORD value2);
    void GetLastActiveIndex(int& value1, int& value2, long& identity1, long& identity2, long& identity3);
    // The next lower write speed after speed (0 when none).
    long VerifySpeed(long speed);
    void ShowAbout(HWND owner);
    BOOL _pfnCheck(DWORD mask, DWORD bit);

    CGenericBurnDevParam* GetGenericBurnDevParam() { return &m_GenericParam; }
    IDeviceMgr* GetIDeviceMgr() { return static_cast<IDeviceMgr*>(this); }
    // The active recorder's place in the engine's list (-1: none) and drive.
    int GetActiveIndex() const { return m_nActiveIndex; }
    char GetActiveDrive() const { return (char)m_nActiveDrive; }
    void SetIsErasing(int on) { m_bErasing = on; }
    void SetActualRecordSpeed(long speed) { m_lActualRecordSpeed = speed; }
    void SetLastError(const char* text) { m_strLastError = text; }

protected:
    CGenericBurnDevParam m_GenericParam;
    CString m_strLastError;
    DWORD m_dwDiscState;
    DWORD m_dwRecorderCaps;
    long m_lActualRecordSpeed;
    int m_bBurning;
    int m_bErasing;
    int m_nActiveIndex;
    int m_nActiveDrive;
    DWORD m_dwRawDiscFlags;
    DWORD m_dwFreeBlocks;
    DWORD m_dwCapacity;
    int m_bDiscPresent;
    int m_nLocks;
};

// ---------------------------------------------------------------------------
// Jobs.

// The record of a burn.  The objects it names must live until the job posts
// code 5 with 0.
#ifndef BURNMGR_OLDER_LAYOUT
struct _burndiscinfo_tag {
    IBurnDataSource* pSource;
    IBurnUIParamSetting* pOptions;
    ICallBack* pCallback;
    CBurningDeviceMgr* pRecorders;
    DWORD dwReserved4;
    IXShowMessageStr* pShowMessage;
    int nRequest;
    DWORD dwReserved7;
    DWORD dwReserved8;
    const char* pszImagePath;  // where GenerateDiscImage wrote the source, or NULL
    CXBurnFactory* pFactory;
    DWORD dwReserved11;
    DWORD dwReserved12;
};
static_assert(sizeof(_burndiscinfo_tag) == 52, "burn record: 13 words");
#else
struct _burndiscinfo_tag {
    IBurnDataSource* pSource;
    IBurnUIParamSetting* pOptions;
    ICallBack* pCallback;
    CBurningDeviceMgr* pRecorders;
    DWORD dwReserved[6];
};
static_assert(sizeof(_burndiscinfo_tag) == 40, "burn record: 10 words");
#endif

// The record of an erase: dwKind 2; dwQuick 1 for a quick erase (blanks the
// disc's table of contents), 0 for a full one.
struct _erasediscinfo_tag {
    DWORD dwKind;
    IBurnUIParamSetting* pOptions;
    ICallBack* pCallback;
    CBurningDeviceMgr* pRecorders;
    DWORD dwReserved4;
    DWORD dwReserved5;
    DWORD dwQuick;
    DWORD dwReserved[6];
};
static_assert(sizeof(_erasediscinfo_tag) == 52, "erase record: 13 words");

// A notification to show (OnCBNotifyFilter): the controls may be NULL.
struct _cbnotify_tag {
    HWND hWnd;
    ICallBack* pCallback;
    CBurningDeviceMgr* pRecorders;
    IBurnUIParamSetting* pOptions;
    HWND hStatusText;
    HWND hProgressBar;
    HWND hRemainingTime;
    UINT nCode;
    long lValue;
    IXShowMessageStr* pShowMessage;
    DWORD dwReserved;
};
static_assert(sizeof(_cbnotify_tag) == 44, "notify record: 11 words");

class CXBurnFactory {
public:
    CXBurnFactory();
    ~CXBurnFactory() {}

    int GetDoNotCheckErase() { return m_bDoNotCheckErase; }
    void SetDoNotCheckErase(int on) { m_bDoNotCheckErase = on; }
    int GetRemainingTimeEraseDVD() { return m_nRemainingTimeEraseDVD; }
    void SetRemainingTimeEraseDVD(int seconds) { m_nRemainingTimeEraseDVD = seconds; }
    int GetCurrentBurnIndex() { return m_nCurrentBurnIndex; }
    CXRemainTimeItemMap* GetRMTMap() { return &m_RemainTimeMap; }
    void ResetLastDispTime() { m_adwLastDispTime[0] = m_adwLastDispTime[1] = m_adwLastDispTime[2] = 0; }
    int IsOkToUpdateDeviceList() { return m_bOkToUpdateDeviceList; }
    void SetIsOkToUpdateDeviceList(int on) { m_bOkToUpdateDeviceList = on; }

    // Starts the burn on the active recorder and returns; the job posts
    // BURN_WM_PROGRESS code 5 (1), 4 (BURN_SCREEN_BURNING), the steps'
    // codes 3 and 1, 2 (result) and 5 (0).
    HRESULT Burn(_burndiscinfo_tag* info);
    // The same, run to its end before it returns its result.
    HRESULT BurnEx(_burndiscinfo_tag* info);
    // Writes the source to an image file (".iso"; a copied CD keeps its
    // image kind by the path's extension).
    HRESULT GenerateDiscImage(int reserved, IBurnDataSource* source, CBurningDeviceMgr* recorders,
                              const char* imagePath, const char* volumeName, ICallBack* callback, int reserved2);
    // Erases the active recorder's disc on a job of its own.
    HRESULT Erase(_erasediscinfo_tag* info);
    // Shows a notification in the record's controls; FALSE leaves it to
    // the caller.
    BOOL OnCBNotifyFilter(_cbnotify_tag* notify);
    // The burn manager's text of id, negative when it has none.
    HRESULT GetRCString(UINT id, char* buffer, int size);
    // The registry place of the factory's own settings.
    void InitReg(const char* module, const char* version);

protected:
    int m_bDoNotCheckErase;
    int m_nRemainingTimeEraseDVD;
    int m_nCurrentBurnIndex;
    CXRemainTimeItemMap m_RemainTimeMap;
    DWORD m_adwLastDispTime[3];
    int m_bOkToUpdateDeviceList;
    char m_szModule[260];
    char m_szVersion[260];
#ifndef BURNMGR_OLDER_LAYOUT
    DWORD m_dwLastPercentTick;
#endif
};

