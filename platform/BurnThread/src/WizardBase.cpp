// The wizard pages' burn-thread base.
#include <burnthread/BurnThreadWizard.h>

#include <TraceLog.h>

#include <map>
#include <string>

#include "BuildCore.h"
#include "BuildLog.h"
#include "ReuseHelpers.h"

namespace burnthread_wizard {

// Private state of the base, created in its constructor and deleted last in its destructor. The
// frame sources are borrowed pointers keyed by the text form of their GUID. The thread handle is
// null until a worker erase starts, and the log is null until CreateDVD opens it.
struct CuBurnThreadBase::Impl {
    std::map<std::string, IBurnFrameSource*> frameSources;
    HANDLE eraseThread = nullptr;
    ILogFile* log = nullptr;
};

namespace {

std::string Str(const CString& s) { return std::string((LPCSTR)s); }

// The page's callback for a recording by the burn manager: the job's
// percents mapped into the build's range; its result and thread codes are
// the build's to post, not the recording's.
class RecordingCallback : public ICallBack {
public:
    // Borrows the page's callback without owning it, so the page's callback must outlive this
    // object.
    RecordingCallback(ICallBack* page, int from, int to) : m_page(page), m_from(from), m_to(to) {}
    long STDMETHODCALLTYPE Function(long status) override { return m_page->Function(status); }
    long STDMETHODCALLTYPE Progress(long percent, long* cancel) override {
        // The cancel pointer goes straight through, so a cancel on the page reaches the recording
        // although the percent was rescaled.
        return m_page->Progress(Map(percent), cancel);
    }
    void STDMETHODCALLTYPE PostResult(UINT message, UINT code, long value) override {
        // Dropped because the recording is one stage of a longer job: passing its end on would
        // tell the page that the whole job is over. Other messages and codes go through.
        if (message == BURN_WM_PROGRESS && (code == BURN_CODE_RESULT || code == BURN_CODE_THREAD)) return;
        if (message == BURN_WM_PROGRESS && code == BURN_CODE_PERCENT) value = Map(value);
        m_page->PostResult(message, code, value);
    }
    ILCDRProgress* STDMETHODCALLTYPE GetILCDRProg() override { return m_page->GetILCDRProg(); }
    ILdvdProgress* STDMETHODCALLTYPE GetILdvdProg() override { return m_page->GetILdvdProg(); }
    void STDMETHODCALLTYPE Reset() override { m_page->Reset(); }
    int STDMETHODCALLTYPE IsAbort() override { return m_page->IsAbort(); }
    void STDMETHODCALLTYPE SetUserAbort(int abort) override { m_page->SetUserAbort(abort); }

private:
    long Map(long percent) const {
        // Clamping first keeps the result between from and to. With a range of 50 to 100, a
        // percent of 40 gives 50 + 50 * 40 / 100 = 70, and 120 counts as 100.
        percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
        return m_from + (m_to - m_from) * percent / 100;
    }
    ICallBack* m_page;
    int m_from, m_to;
};

}  // namespace

// How a job of this face reports: the burn manager's codes through the
// page's callback.
class WizardHooks : public btcore::CoreHooks {
public:
    // Keeps a reference and two borrowed pointers. The hooks live on the stack of the job that
    // uses them and must not be held beyond it.
    WizardHooks(CuBurnThreadBase& base, ICallBack* callback, ILogFile* log)
        : m_base(base), m_callback(callback), m_log(log) {}

    bool Progress(int percent) override {
        long cancel = 0;
        // The page hears a percent only when it changes; a negative one reports nothing and merely
        // asks about a stop. The abort flag is still read in those cases, so a long stretch at one
        // percent can be broken off.
        if (percent >= 0 && percent != m_last) {
            m_last = percent;
            m_callback->Progress(percent, &cancel);
        }
        return cancel != 0 || m_callback->IsAbort() != 0;
    }
    void Status(const std::string& text) override { btcore::WriteLog(m_log, text); }
    void Phase(int phase) override {
        if (phase == btcore::kPhaseRecording) Post(BURN_CODE_STATUS, BURN_STATUS_WRITING_DISC);
    }
    void Log(const std::string& text) override { btcore::WriteLog(m_log, text); }
    HRESULT RomData(ILayoutFolder* root) override { return m_base.GetRomData(root, 0, 0); }
    long Cache(unsigned type, long arg) override { return m_base.OnCheckCacheStatus(type, arg); }
    // Motion calls the function pointer without testing it, so it may be used only when this
    // returns true.
    bool HasMotion() override { return m_base.m_pfnMotionMenuFrameCB != nullptr; }
    long Motion(int type, int track, int page, unsigned long frame, BITMAPINFOHEADER** image) override {
        // Without a context of its own, the page's function gets the base object as its last
        // argument.
        void* builder = m_base.m_pMotionContext ? m_base.m_pMotionContext : static_cast<void*>(&m_base);
        const long answer = m_base.m_pfnMotionMenuFrameCB(type, track, page, frame, image, builder);
        // Counts finished menu pages whatever the function answered; CreateDVD sets the count back
        // to 0 before each build.
        if (type == BURNTHREAD_MOTION_PAGE_END) ++m_base.m_nMenuPageDone;
        return answer;
    }
    void TitleSets(int count) override { Send(BURNTHREAD_WM_VTS_COUNT, (WPARAM)count, 0); }
    void TitleSetSize(int set, ULONGLONG bytes) override {
        // Stored in the member because the next message carries its address; the address stays
        // good as long as the base object does.
        m_base.m_ullVtsSize = bytes;
        Send(BURNTHREAD_WM_VTS_SIZE, (WPARAM)set, (LPARAM)&m_base.m_ullVtsSize);
        // The size is sent again in two halves that fit a DWORD. For 5,368,709,120 bytes, which is
        // 0x140000000, the low half is 0x40000000 and the high half is 1.
        Send(BURNTHREAD_WM_VTS_SIZE_LOW, (WPARAM)set, (LPARAM)(DWORD)bytes);
        Send(BURNTHREAD_WM_VTS_SIZE_HIGH, (WPARAM)set, (LPARAM)(DWORD)(bytes >> 32));
    }
    // Burns a finished image with the active recorder, fitting its percents into from to to. The
    // drive is checked first, so without one neither the image source nor the data source pointer
    // changes. The unnamed second argument is not used.
    HRESULT Record(const std::string& image, int, int from, int to) override {
        if (!m_base.m_BurningDeviceMgr.GetActiveDrive()) return BURN_E_NO_RECORDER;
        HRESULT hr = m_base.m_DiscImageSource.SetFilename(image.c_str());
        if (FAILED(hr)) return hr;
        // Replaces the direct source that the constructor put here, and stays in place after the
        // call.
        m_base.m_pBurnDataSource = &m_base.m_DiscImageSource;
        // This object is on the stack, so BurnEx must be finished with it when it returns.
        RecordingCallback callback(m_callback, from, to);
        // Zeroed first, so fields not filled below are 0 or null.
        _burndiscinfo_tag info = {};
        info.pSource = &m_base.m_DiscImageSource;
        info.pOptions = m_base.GetBurnUIparamSetting();
        info.pCallback = &callback;
        info.pRecorders = &m_base.m_BurningDeviceMgr;
        info.pShowMessage = &m_base;
        info.pFactory = &m_base.m_BurnFactory;
        return m_base.m_BurnFactory.BurnEx(&info);
    }
    std::string ResultText(HRESULT hr) override {
        char text[261] = "";
        // An error without a text in the resources gives an empty string.
        return SUCCEEDED(m_base.m_BurnFactory.GetRCString((UINT)hr, text, sizeof text)) ? text : "";
    }
    void Post(UINT code, long value) { m_callback->PostResult(BURN_WM_PROGRESS, code, value); }

private:
    void Send(UINT message, WPARAM w, LPARAM l);

    CuBurnThreadBase& m_base;
    ICallBack* m_callback;
    ILogFile* m_log;
    // Starts at -1 so that the first 0 percent differs from it and is reported.
    int m_last = -1;
};

// The callback's window: CBurnCallback keeps it as its Init gave it.
namespace {
class WindowOf : public CBurnCallback {
public:
    // Returns null when the callback is not a CBurnCallback; Send then sends nothing. The member
    // pointer is named through WindowOf because C++ allows access to a protected base member only
    // through the derived class.
    static HWND Get(ICallBack* callback) {
        CBurnCallback* own = dynamic_cast<CBurnCallback*>(callback);
        return own ? own->*(&WindowOf::m_hWnd) : nullptr;
    }
};
}  // namespace

void WizardHooks::Send(UINT message, WPARAM w, LPARAM l) {
    HWND window = WindowOf::Get(m_callback);
    DWORD_PTR answer = 0;
    // Waits for the window to handle the message, but at most 10 seconds, and gives up sooner if
    // the window's thread hangs. A plain SendMessage could block the build for good.
    if (window) SendMessageTimeoutA(window, message, w, l, SMTO_ABORTIFHUNG, 10000, &answer);
}

// The dirty flags start at 1 because nothing has been built yet, and the TV system starts at -1,
// which CreateDVD reads as not chosen.
CuBurnThreadBase::CuBurnThreadBase()
    : m_pTitlePlayList(nullptr), m_pFirstPlayPlayList(nullptr), m_pMenuPlayList(nullptr), m_nMenuPageTotal(0),
      m_nMenuPageDone(0), m_nMenuProgress(0), m_bHasFirstPlay(0), m_bMenuWithoutMainMenu(0),
      m_pfnMotionMenuFrameCB(nullptr), m_pMotionContext(nullptr), m_pBurnDataSource(&m_DirectBurnSource),
      m_szWorkingFolder(), m_pSaveData(nullptr), m_nBuildType(DISC_DVD), m_nBuildKind(0), m_nBuildStage(0),
      m_nTVSystem(-1), m_bReuse(0), m_ullProjectSize(0), m_ullVtsSize(0), m_bBuilding(0), m_bPlayListDirty(1),
      m_bImageDirty(1), m_bFolderDirty(1), m_bVolumeDirty(1), m_pBaseImpl(new Impl()) {}

CuBurnThreadBase::~CuBurnThreadBase() {
    if (m_pBaseImpl->eraseThread) {
        // The erase thread works on this object, its callback and its log, so it must end before
        // anything below is freed. Destruction can therefore take as long as the erase.
        WaitForSingleObject(m_pBaseImpl->eraseThread, INFINITE);
        CloseHandle(m_pBaseImpl->eraseThread);
    }
    // The base owns the three playlists; deleting a null one is harmless.
    delete m_pFirstPlayPlayList;
    delete m_pTitlePlayList;
    delete m_pMenuPlayList;
    if (m_pBaseImpl->log) {
        m_pBaseImpl->log->Close();
        m_pBaseImpl->log->Release();
    }
    delete m_pBaseImpl;
}

long CuBurnThreadBase::OnCheckCacheStatus(unsigned type, long arg) {
    // For types 0 to 3, arg is taken as the address of an int that receives the answer, here
    // FALSE. Other types and a zero arg are left alone.
    if (type <= 3 && arg) *reinterpret_cast<int*>(arg) = FALSE;
    return 0;
}

void CuBurnThreadBase::fnSetVolumeName(LPCSTR name) {
    // Kept besides the disc label because CreateDVD falls back on it when the option set has no
    // label.
    m_strVolumeName = name ? name : "";
    SetDiscLabelName(m_strVolumeName);
    m_bVolumeDirty = 1;
}

// Answers 0, which CreateDVD takes as no repeat from this side; GetAutoRepeat can still turn
// repeating on.
int CuBurnThreadBase::fnRepeatTitleList() { return 0; }
int CuBurnThreadBase::fnApplyAntiFlickerFilter(DWORD*) { return 0; }
long CuBurnThreadBase::OnPreCheckFileStatus(int, int) { return 0; }

UINT STDMETHODCALLTYPE CuBurnThreadBase::_ShowMessageStr(const char* text, UINT type, int, int, int, int) {
    // The box belongs to the calling thread's active window, or has no owner if that thread has
    // none. The four unnamed arguments have no effect.
    return (UINT)MessageBoxA(GetActiveWindow(), text ? text : "", "", type);
}

UINT STDMETHODCALLTYPE CuBurnThreadBase::_ShowMessageID(ULONG id, UINT type, int caption, int style, int option,
                                                        int reserved) {
    char text[1024] = "";
    // An id without a resource text is shown as its decimal number, so the user still sees
    // something to report.
    if (FAILED(m_BurnFactory.GetRCString((UINT)id, text, sizeof text))) wsprintfA(text, "%lu", id);
    return _ShowMessageStr(text, type, caption, style, option, reserved);
}

HRESULT CuBurnThreadBase::SetUIParamToBurnMgr(IBurnUIParamSetting* set, CBurnDevUIParam* target) {
    // The set must really be a CBurnDevUIParam behind its interface; another implementation fails
    // the cast and gives E_INVALIDARG, as null does.
    CBurnDevUIParam* source = dynamic_cast<CBurnDevUIParam*>(set);
    if (!source || !target) return E_INVALIDARG;
    if (source != target) *target = *source;
    return S_OK;
}

void CuBurnThreadBase::GetBuildType(int& folder, int& image) {
    // Runs before m_nBuildType is read, as in CreateDVD. A folder is reported for DISC_DVD alone,
    // an image for each type.
    UpdateBuildType();
    folder = m_nBuildType == DISC_DVD && GetCreateVOBFolder() ? 1 : 0;
    image = GetCreateDiscImageFile() ? 1 : 0;
}

HRESULT CuBurnThreadBase::fnFreeConvertSpace() { return btcore::FreeConvertSpace(this); }

int CuBurnThreadBase::GetAllNeedConvertFileNo(int mode) {
    // Covers the first play and title lists; the menu list is not passed on.
    return btcore::CountConversions(this, m_pFirstPlayPlayList, m_pTitlePlayList, mode);
}

BOOL CuBurnThreadBase::fnIsTitleNeedConvert(CVideoPlayList* title, int mode) {
    return btcore::TitleNeedsConversion(this, title, mode);
}

// Adds or replaces the source for a GUID; a null source removes the entry, and removing an absent
// one still returns S_OK. The map does not own the sources, so the caller must keep each one alive
// until it is removed or no build can use it.
HRESULT CuBurnThreadBase::RegisterFrameSource(const GUID& guid, IBurnFrameSource* source) {
    if (IsEqualGUID(guid, GUID_NULL)) return E_INVALIDARG;
    const std::string key = btcore::GuidKey(guid);
    if (source) m_pBaseImpl->frameSources[key] = source;
    else m_pBaseImpl->frameSources.erase(key);
    return S_OK;
}

CString CuBurnThreadBase::GetVideoFolderName() const {
    std::string root = Str(m_strVideoTSRoot);
    // Adds the separator only where it is needed: "D:\Out" and "D:\Out\" both give
    // "D:\Out\VIDEO_TS". An empty root gives the relative name "VIDEO_TS".
    if (!root.empty() && root.back() != '\\') root += '\\';
    return (root + "VIDEO_TS").c_str();
}

BOOL CuBurnThreadBase::CreateBMPFile(LPCSTR path, const BITMAPINFOHEADER* dib) {
    if (!path || !dib || dib->biSize < sizeof(BITMAPINFOHEADER)) return FALSE;
    // Up to 8 bits per pixel a colour table follows the header. A biClrUsed of 0 means the full
    // table, so 8 bits give 256 entries, or 1024 bytes.
    const DWORD colours = dib->biBitCount <= 8 ? (dib->biClrUsed ? dib->biClrUsed : 1u << dib->biBitCount) : 0;
    // Bitmap rows are padded to 4 bytes. A row of 5 pixels at 24 bits is 120 bits: (120 + 31) / 32
    // is 4, times 4 gives 16 bytes.
    const DWORD stride = (((DWORD)dib->biWidth * dib->biBitCount + 31) / 32) * 4;
    // A negative height marks a top-down bitmap, so the size needs its absolute value.
    const DWORD bits = stride * (DWORD)abs(dib->biHeight);
    const DWORD header = dib->biSize + colours * sizeof(RGBQUAD);
    BITMAPFILEHEADER fh = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + header;
    fh.bfSize = fh.bfOffBits + bits;
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL ok = WriteFile(file, &fh, sizeof fh, &written, nullptr) && written == sizeof fh;
    // Header, colour table and pixels go out in one write, so the caller's block must hold them
    // back to back.
    ok = ok && WriteFile(file, dib, header + bits, &written, nullptr) && written == header + bits;
    CloseHandle(file);
    // A half-written file is removed, but only after the handle is closed, since it was opened
    // without sharing.
    if (!ok) DeleteFileA(path);
    return ok;
}

// Runs a whole build on the calling thread: it opens the log, gathers playlists and options into a
// CoreJob, lets RunBuild do the work through the hooks, and stores the results on success. A null
// callback means the base's own. A call made while m_bBuilding is set returns E_UNEXPECTED.
long CuBurnThreadBase::CreateDVD(ICallBack* callback, int, int reuse) {
    if (!callback) callback = &m_BurnCallback;
    if (m_bBuilding) return E_UNEXPECTED;
    // Cleared just before the final return. An early return added in between would have to clear
    // it, or later builds would be refused.
    m_bBuilding = 1;
    std::string working = m_szWorkingFolder;
    if (working.empty()) working = Str(fnGetWorkingDirectory());
    if (!m_pBaseImpl->log) m_pBaseImpl->log = btcore::OpenBuildLog(working);
    ILogFile* log = m_pBaseImpl->log;
    WizardHooks hooks(*this, callback, log);
    // Opens the pair that the same code with 0 closes at the end, on failure too.
    hooks.Post(BURN_CODE_THREAD, 1);
    hooks.Post(BURN_CODE_SCREEN, BURN_SCREEN_BURNING);
    btcore::WriteLog(log, "CreateDVD starts (reuse " + std::to_string(reuse) + ")");

    UpdateBuildType();
    btcore::CoreJob job;
    job.firstPlay = m_pFirstPlayPlayList;
    job.titles = m_pTitlePlayList;
    job.menus = m_pMenuPlayList;
    job.reuse = this;
    job.frameSources = &m_pBaseImpl->frameSources;
    // VCD and SVCD are kept; every other type is built as DISC_DVD.
    job.format = m_nBuildType == DISC_VCD || m_nBuildType == DISC_SVCD ? m_nBuildType : DISC_DVD;
    job.outputType = m_nBuildKind == 4 || GetOutputPlusRWVideoRecordingFormat() ? 66 : 64;
    job.folder = GetCreateVOBFolder() != 0;
    job.folderRoot = Str(m_strVideoTSRoot);
    job.image = GetCreateDiscImageFile() != 0;
    job.imagePath = Str(m_strDiscImagePath);
    job.disc = GetRecordToDisc() != 0;
    job.takeCache = reuse != 0 || m_bReuse != 0;
    // An explicit work folder wins. Otherwise "BurnOther" is added below the working folder, so
    // "C:\Work" gives "C:\Work\BurnOther". If both are empty the path stays empty and the build is
    // refused below.
    job.scratch = !m_strWorkFolder.IsEmpty() ? Str(m_strWorkFolder)
                  : working.empty()         ? std::string()
                                            : (working.back() == '\\' ? working : working + "\\") + "BurnOther";
    char label[260] = "";
    GetDiscLabelName(label);
    job.label = label[0] ? label : Str(m_strVolumeName);
    job.tv = m_nTVSystem;
    // Saved project data decides when no TV system was chosen; without it the value stays
    // negative.
    if (job.tv < 0 && m_pSaveData) job.tv = (int)m_pSaveData->dwTvSystem;
    job.antiFlicker = fnApplyAntiFlickerFilter(nullptr) != 0;
    job.afterPlay = GetAfterPlayType();
    job.repeat = fnRepeatTitleList() != 0 || GetAutoRepeat() != 0;
    job.acceptMpegNtsc = GetAcceptMpegAudioForNTSCDVD() != 0;
    // Remains the answer when there is no scratch folder and RunBuild is never called.
    HRESULT hr = E_INVALIDARG;
    if (job.scratch.empty()) {
        btcore::WriteLog(log, "No working folder");
    } else {
        m_nMenuPageDone = 0;
        m_nMenuProgress = 0;
        btcore::CoreResult result;
        hr = btcore::RunBuild(job, hooks, &result);
        if (SUCCEEDED(hr)) {
            m_ullProjectSize = result.bytes;
            m_strLastImage = result.image.c_str();
            // Cleared after success only, so a failed build leaves the earlier marks standing.
            m_bImageDirty = m_bFolderDirty = m_bPlayListDirty = m_bVolumeDirty = 0;
        }
    }
    char line[64];
    wsprintfA(line, "CreateDVD ends: 0x%08lX", (unsigned long)hr);
    btcore::WriteLog(log, line);
    m_pBaseImpl->log = btcore::FlushLog(log, working);
    hooks.Post(BURN_CODE_THREAD, 0);
    m_bBuilding = 0;
    return hr;
}

namespace {

// Erases the disc in the active drive and reports the start and end to the page. Both erase
// entries come here; postResult says whether the outcome is also posted or just returned.
HRESULT RunErase(CuBurnThreadBase& base, ICallBack* callback, ILogFile* log, bool full, bool postResult) {
    WizardHooks hooks(base, callback, log);
    hooks.Post(BURN_CODE_THREAD, 1);
    hooks.Post(BURN_CODE_SCREEN, BURN_SCREEN_ERASING);
    hooks.Post(BURN_CODE_STATUS, BURN_STATUS_ERASING);
    const char drive = base.m_BurningDeviceMgr.GetActiveDrive();
    // Marks the device manager as busy for the length of the erase. The mark is removed before
    // Refresh, and also when there was no drive.
    base.m_BurningDeviceMgr.SetIsErasing(1);
    HRESULT hr = drive ? btcore::EraseDisc(drive, full, hooks) : BURN_E_NO_RECORDER;
    base.m_BurningDeviceMgr.SetIsErasing(0);
    base.m_BurningDeviceMgr.Refresh();
    char line[64];
    wsprintfA(line, "Erase ends: 0x%08lX", (unsigned long)hr);
    btcore::WriteLog(log, line);
    // Success codes are posted as BURN_RESULT_SUCCESS, failures as their HRESULT.
    if (postResult) hooks.Post(BURN_CODE_RESULT, SUCCEEDED(hr) ? BURN_RESULT_SUCCESS : hr);
    hooks.Post(BURN_CODE_THREAD, 0);
    return hr;
}

}  // namespace

// With worker 0 the erase runs on the calling thread and its result is returned. Otherwise it runs
// on a new thread, and S_OK means just that the thread started; the outcome comes through the
// callback.
long CuBurnThreadBase::StartEraseTrd(int worker) {
    ICallBack* callback = &m_BurnCallback;
    if (!worker) {
        callback->PostResult(BURNTHREAD_WM_JOB_STATE, 2, 1);
        const HRESULT hr = RunErase(*this, callback, m_pBaseImpl->log, false, true);
        callback->PostResult(BURNTHREAD_WM_JOB_STATE, 2, 0);
        return hr;
    }
    if (m_pBaseImpl->eraseThread) {
        // A zero wait only asks whether the last thread has ended. If so, its handle is closed
        // here before a new one takes its place.
        if (WaitForSingleObject(m_pBaseImpl->eraseThread, 0) != WAIT_OBJECT_0) return BURN_E_JOB_RUNNING;
        CloseHandle(m_pBaseImpl->eraseThread);
        m_pBaseImpl->eraseThread = nullptr;
    }
    struct Start {
        // CreateThread needs a plain function, so this is static. As part of a local struct it has
        // the same access to the class's members as the method around it.
        static DWORD WINAPI Run(void* p) {
            CuBurnThreadBase* base = static_cast<CuBurnThreadBase*>(p);
            const HRESULT co = CoInitialize(nullptr);
            base->m_BurnCallback.PostResult(BURNTHREAD_WM_JOB_STATE, 2, 1);
            RunErase(*base, &base->m_BurnCallback, base->m_pBaseImpl->log, false, true);
            base->m_BurnCallback.PostResult(BURNTHREAD_WM_JOB_STATE, 2, 0);
            // CoUninitialize must match a successful CoInitialize, including S_FALSE; after a
            // failed one it would undo someone else's.
            if (SUCCEEDED(co)) CoUninitialize();
            return 0;
        }
    };
    DWORD id = 0;
    m_pBaseImpl->eraseThread = CreateThread(nullptr, 0, Start::Run, this, 0, &id);
    return m_pBaseImpl->eraseThread ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

// Runs on the calling thread and posts no result code; the caller takes the outcome from the
// return value.
long CuBurnThreadBase::StartEraseTrdEx(int full) {
    return RunErase(*this, &m_BurnCallback, m_pBaseImpl->log, full != 0, false);
}

long CuBurnThreadBase::Burn(_DISC_tag format, int) {
    // The last built image is tried first; if none is recorded or its file is gone, the configured
    // image path is used. If that is missing too, the call ends before anything is posted to the
    // page.
    std::string image = Str(m_strLastImage);
    if (image.empty() || GetFileAttributesA(image.c_str()) == INVALID_FILE_ATTRIBUTES) image = Str(m_strDiscImagePath);
    if (image.empty() || GetFileAttributesA(image.c_str()) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    WizardHooks hooks(*this, &m_BurnCallback, m_pBaseImpl->log);
    hooks.Post(BURN_CODE_THREAD, 1);
    hooks.Post(BURN_CODE_SCREEN, BURN_SCREEN_BURNING);
    // The recording is the whole job here, so it gets the full range and percents from 0 to 100
    // pass through unchanged.
    const HRESULT hr = hooks.Record(image, (int)format, 0, 100);
    hooks.Post(BURN_CODE_THREAD, 0);
    return hr;
}

}  // namespace burnthread_wizard
