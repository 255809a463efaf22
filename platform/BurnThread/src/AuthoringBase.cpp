// The authoring builders' burn-thread base.
#include <burnthread/BurnThread.h>

#include <engine/BurnEngineInterfaces.h>

#include <TraceLog.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "BuildCore.h"
#include "BuildLog.h"
#include "ReuseHelpers.h"

namespace burnthread_authoring {

// Turns the option set and play lists held by the base into a job, runs it through the btcore
// build functions, and records images or erases discs. CreateDVD copies the options into a CoreJob
// and hands it to RunBuild with an AuthoringHooks, through which the build reports progress, asks
// cache questions and records. A successful build leaves its image path in m_strLastImage, which a
// later Burn tries first. Erasing uses the same hooks, on the caller's thread or on one worker
// whose handle is kept here. Reports go through m_pBurnCallBack, while percents go to the callback
// passed to the job.
struct CuBurnThreadBase::Impl {
    // Keyed by the text btcore::GuidKey makes of the GUID. The pointers are borrowed: nothing here
    // deletes a source, so its owner keeps it alive while a build may use it.
    std::map<std::string, IBurnFrameSource*> frameSources;
    // Null until a worker erase starts. The handle stays here after the thread ends, until the
    // next worker erase or the destructor closes it.
    HANDLE eraseThread = nullptr;
    // m_pDevUIParam points at this record, so it is valid only as long as the Impl.
    CBurnDevUIParamRecord record;
};

namespace {

std::string Str(const CString& s) { return std::string((LPCSTR)s); }

// Returns null when the object cannot be made, so its members are tested before use. The caller
// owns one reference, which the destructor releases.
template <class T>
T* Create(REFCLSID clsid, REFIID iid) {
    T* object = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, (void**)&object))) return nullptr;
    return object;
}

// Reads one text option through a pointer to its getter. The buffer starts out empty, so a getter
// that copies nothing yields an empty string.
std::string Text(IBurnUIParamSetting* set, void (IBurnUIParamSetting::*get)(char*, int)) {
    char buffer[MAX_PATH] = "";
    (set->*get)(buffer, MAX_PATH);
    return buffer;
}

// The drive letter of the recorder the device controller answers for.
char ActiveDrive(IBurnDeviceCtrl* control) {
    if (!control) return 0;
    int a1 = 0, a2 = 0;
    long target = 0, lun = 0, caps = 0;
    // The last used drive wins, but only when the call succeeds and its first value is nonzero;
    // otherwise the recorders are listed.
    if (SUCCEEDED(control->GetLastUsedDriveRecord(&a1, &a2, &target, &lun, &caps)) && a1) return (char)a1;
    struct First {
        static BOOL CALLBACK Take(const _deviceinfotag* record, long, long context) {
            *reinterpret_cast<int*>(context) = record->nAddress1;
            return FALSE;
        }
    };
    int letter = 0, count = 0;
    control->EnumDevice(First::Take, BURN_RECORDERS_DVD, &count, (long)&letter);
    // CD recorders are asked for only when the DVD pass left letter at 0. If both find nothing the
    // answer is 0, which the callers turn into ENGINE_E_NOT_BOUND.
    if (!letter) control->EnumDevice(First::Take, BURN_RECORDERS_CD, &count, (long)&letter);
    return (char)letter;
}

}  // namespace

// How a job of this face reports: records through the base's callback,
// progress through the caller's.
class AuthoringHooks : public btcore::CoreHooks {
public:
    // Keeps a reference to the base and a borrowed callback, so it must not outlive either; each
    // job makes its own on the stack.
    AuthoringHooks(CuBurnThreadBase& base, IBurnCallBack* callback) : m_base(base), m_callback(callback) {}

    bool Progress(int percent) override {
        // -1 (a wait) repeats the last percent, which the caller's callback
        // answers with its cancel flag.
        if (percent < 0) percent = m_last < 0 ? 0 : m_last;
        m_last = percent;
        long cancel = 0;
        if (m_callback) m_callback->Progress(percent, &cancel);
        // Either side can cancel: the caller's callback through its flag, or the base's callback
        // through IsAbort, even when the caller's said to go on.
        if (m_base.m_pBurnCallBack && m_base.m_pBurnCallBack->IsAbort()) cancel = 1;
        return cancel != 0;
    }
    void Status(const std::string& text) override {
        if (m_base.m_pBurnCallBack) m_base.m_pBurnCallBack->PostText(BURN_NOTIFY_STATUS, text.c_str());
    }
    void Phase(int phase) override { Post(BURN_NOTIFY_PHASE, phase); }
    void Log(const std::string& text) override { btcore::WriteLog(m_base.m_pLog, text); }
    HRESULT RomData(ILayoutFolder* root) override { return m_base.GetRomData(root, 0, 0); }
    long Cache(unsigned type, long arg) override { return m_base.OnCheckCacheStatus(type, arg); }
    bool HasMotion() override { return m_base.m_pfnMotionMenuFrameCB != nullptr; }
    // Calls the frame callback without testing it, so HasMotion has to be true first. The builder
    // argument is the base, and the callback's answer is returned unchanged.
    long Motion(int type, int track, int page, unsigned long frame, BITMAPINFOHEADER** image) override {
        const long answer = m_base.m_pfnMotionMenuFrameCB(type, track, page, frame, image, &m_base);
        // Counted whatever the callback answered; CreateDVD sets the count back to 0 before each
        // build.
        if (type == BURNTHREAD_MOTION_PAGE_END) ++m_base.m_nMenuPageDone;
        return answer;
    }
    void TitleSets(int count) override { Send(BURNTHREAD_WM_VTS_COUNT, (WPARAM)count, 0); }
    void TitleSetSize(int set, ULONGLONG bytes) override {
        // The message carries an address, so the size is stored in a member that outlives this
        // call rather than in a local.
        m_base.m_ullVtsSize = bytes;
        Send(BURNTHREAD_WM_VTS_SIZE, (WPARAM)set, (LPARAM)&m_base.m_ullVtsSize);
        // Splits the size for a receiver that reads 32-bit values: 5,000,000,000 bytes is
        // 0x12A05F200, sent as low 0x2A05F200 and high 1.
        Send(BURNTHREAD_WM_VTS_SIZE_LOW, (WPARAM)set, (LPARAM)(DWORD)bytes);
        Send(BURNTHREAD_WM_VTS_SIZE_HIGH, (WPARAM)set, (LPARAM)(DWORD)(bytes >> 32));
    }
    // Records the image as the device option record says (filled from the
    // option set): speed, burn-proof, a test write first, the copies (each
    // after the first on the next blank disc) and the eject at the end.
    HRESULT Record(const std::string& image, int, int from, int to) override {
        // The drive is looked up at recording time. Without one, nothing has been written yet when
        // the error returns.
        const char drive = ActiveDrive(m_base.m_pDeviceCtrl);
        if (!drive) return ENGINE_E_NOT_BOUND;
        CBurnDevUIParamRecord record;
        // Fills a fresh record from the options as they stand now, so changes made since the build
        // still count. The shared record behind m_pDevUIParam is not touched.
        if (IBurnUIParamSetting* set = m_base.GetBurnUIparamSetting()) m_base.SetUIParamToBurnMgr(set, &record);
        btcore::RecordSettings settings;
        settings.speedKBps = record.m_lSpeed;
        settings.burnProof = record.m_bBurnProof != 0;
        // Keeps the count within 1 to 999: an option of 0 or below still records one disc, and the
        // divisions below never divide by zero.
        const int copies = std::max(1, std::min(999, record.m_nCopies));
        HRESULT hr = S_OK;
        for (int copy = 0; SUCCEEDED(hr) && copy < copies; ++copy) {
            // Gives each copy an equal share of the percent range. With 0 to 100 and 3 copies the
            // shares are 0-33, 33-66 and 66-100; multiplying before dividing lets the last one end
            // exactly at to.
            const int start = from + (to - from) * copy / copies, end = from + (to - from) * (copy + 1) / copies;
            if (copy > 0) {
                hr = btcore::WaitForBlankDisc(drive, *this);
                if (FAILED(hr)) break;
                Status("Recording copy " + std::to_string(copy + 1) + " of " + std::to_string(copies));
            }
            // A test write takes the first half of the copy's share: for 0-33 the test reports
            // 0-16 and the real write 16-33. Without a test middle equals start, so the write gets
            // the whole share.
            const int middle = record.m_bWriteTest ? start + (end - start) / 2 : start;
            if (record.m_bWriteTest) hr = btcore::RecordImage(image, drive, *this, start, middle, true, settings);
            // Skipped when the test write failed, so the disc is not written for real; the failure
            // also ends the copy loop.
            if (SUCCEEDED(hr)) hr = btcore::RecordImage(image, drive, *this, middle, end, false, settings);
            if (SUCCEEDED(hr)) Log("Copy " + std::to_string(copy + 1) + " of " + std::to_string(copies) + " recorded");
        }
        // Ejects once, after the last copy, and not after a failure.
        if (SUCCEEDED(hr) && record.m_bEject) btcore::SetTray(drive, true);
        return hr;
    }
    // Asks the engine for the text of a result code. Without an engine, without its status
    // interface or for a code it cannot name, the answer is an empty string.
    std::string ResultText(HRESULT hr) override {
        IBurnEngineStatus* status = nullptr;
        if (!m_base.m_pEngine ||
            FAILED(m_base.m_pEngine->QueryInterface(IID_IBurnEngineStatus, (void**)&status)))
            return "";
        char text[261] = "";
        const HRESULT found = status->GetRCString((DWORD)hr, text);
        status->Release();
        return SUCCEEDED(found) ? text : "";
    }

    void Post(int kind, long value) {
        if (m_base.m_pBurnCallBack) m_base.m_pBurnCallBack->PostResult(BURNTHREAD_WM_PROGRESS, kind, value);
    }

private:
    void Send(UINT message, WPARAM w, LPARAM l) {
        // With no window the report is dropped. Otherwise the send waits at most 10 seconds and
        // gives up on a hung window, so a stuck page cannot stop the job; the answer is ignored.
        HWND window = m_base.m_pBurnCallBack ? m_base.m_pBurnCallBack->GetTargetWindow() : nullptr;
        DWORD_PTR answer = 0;
        if (window) SendMessageTimeoutA(window, message, w, l, SMTO_ABORTIFHUNG, 10000, &answer);
    }

    CuBurnThreadBase& m_base;
    IBurnCallBack* m_callback;
    // -1 until the first percent, so a wait reported before any progress shows as 0.
    int m_last = -1;
};

// Nothing has been built yet, so all four dirty flags start at 1. COM must already be initialised
// on this thread, or the three engine objects stay null and the calls that need them answer with
// errors.
CuBurnThreadBase::CuBurnThreadBase()
    : m_pTitlePlayList(nullptr), m_pFirstPlayPlayList(nullptr), m_pMenuPlayList(nullptr), m_nMenuPageTotal(0),
      m_nMenuPageDone(0), m_nMenuProgress(0), m_bHasFirstPlay(0), m_bMenuWithoutMainMenu(0), m_pReuseMgr(nullptr),
      m_pfnMotionMenuFrameCB(nullptr), m_pBurnCallBack(nullptr), m_pLog(nullptr), m_pEngine(nullptr),
      m_pDeviceCtrl(nullptr), m_pDiscData(nullptr), m_pDevUIParam(nullptr), m_bBuilding(0), m_dwBuildFlags(0),
      m_bCountConvertSpace(0), m_bCountExtraData(0), m_ullProjectSize(0), m_nBuildType(0), m_nTVSystem(-1),
      m_ullVtsSize(0), m_bPlayListDirty(1), m_bImageDirty(1), m_bFolderDirty(1), m_bVolumeDirty(1),
      m_bCachedPlusVR(0), m_pUIParam(nullptr), m_pImpl(new Impl()) {
    // Counts this base as one user of the shared set. On failure the pointer is null, and the
    // destructor then skips the matching free.
    if (!gfnGetUIParamSetting(&m_pUIParam)) m_pUIParam = nullptr;
    m_pReuseMgr = btcore::NewReuseMgr();
    m_pBurnCallBack = new CBurnEngineCallBack();
    m_pEngine = Create<IUnknown>(CLSID_BurnEngine, IID_IUnknown);
    m_pDeviceCtrl = Create<IBurnDeviceCtrl>(CLSID_BurnDeviceCtrl, IID_IBurnDeviceCtrl);
    m_pDiscData = Create<IBurnDiscData>(CLSID_BurnDiscData, IID_IBurnDiscData);
    m_pImpl->record.m_pUIParam = m_pUIParam;
    m_pImpl->record.m_pDeviceCtrl = m_pDeviceCtrl;
    m_pDevUIParam = &m_pImpl->record;
}

CuBurnThreadBase::~CuBurnThreadBase() {
    if (m_pImpl->eraseThread) {
        // The worker uses this object, so it has to finish before any member goes. Destruction can
        // therefore block for the rest of an erase.
        WaitForSingleObject(m_pImpl->eraseThread, INFINITE);
        CloseHandle(m_pImpl->eraseThread);
    }
    // The roots own their trees.
    delete m_pFirstPlayPlayList;
    delete m_pTitlePlayList;
    delete m_pMenuPlayList;
    if (m_pLog) {
        m_pLog->Close();
        m_pLog->Release();
    }
    if (m_pDiscData) m_pDiscData->Release();
    if (m_pDeviceCtrl) m_pDeviceCtrl->Release();
    if (m_pEngine) m_pEngine->Release();
    delete m_pBurnCallBack;
    btcore::DeleteReuseMgr(m_pReuseMgr);
    // Frees the share taken in the constructor. It must run exactly once for each successful get,
    // because the last user deletes the set for the whole process.
    if (m_pUIParam) gfnFreeUIParamSetting();
    delete m_pImpl;
}

long CuBurnThreadBase::GetMenuSpace(DWORD& space, const int&) {
    space = 0;
    return S_OK;
}

IBurnUIParamSetting* CuBurnThreadBase::GetBurnUIparamSetting() { return m_pUIParam; }

// Copies the current option values into the record, so later changes to the set need another call.
// The record must be a CBurnDevUIParamRecord: a null pointer or another class fails the cast and
// gives E_INVALIDARG.
HRESULT CuBurnThreadBase::SetUIParamToBurnMgr(IBurnUIParamSetting* set, IBurnDevUIParam* record) {
    CBurnDevUIParamRecord* target = dynamic_cast<CBurnDevUIParamRecord*>(record);
    if (!set || !target) return E_INVALIDARG;
    target->m_pUIParam = set;
    target->m_pDeviceCtrl = m_pDeviceCtrl;
    if (IBurnRecorderGrpUIParam* r = gfnRecorderFace(set)) {
        target->m_lSpeed = (long)r->GetSpeedValue();
        target->m_nCopies = r->GetCopies();
    }
    if (IBurnRecorderAdvGrpUIParam* a = gfnRecorderAdvFace(set)) {
        target->m_bBurnProof = a->IsBurnProof();
        target->m_bWriteTest = a->IsWriteTest();
        target->m_bAppendable = a->IsMakeAppendable();
    }
    if (IBurnEjectGrpUIParam* e = gfnEjectFace(set)) target->m_bEject = e->IsEjectAfterRecording();
    return S_OK;
}

// Derives the scratch folders from the working folder option: "D:\Work" gives "D:\Work\BurnOther"
// and "D:\Work\TempVOB". An empty option returns early and leaves the earlier folders in place.
void CuBurnThreadBase::_priUpdateWorkingFolder() {
    if (!m_pUIParam) return;
    IBurnOutAdvGrpUIParam* adv = gfnOutAdvFace(m_pUIParam);
    char folder[MAX_PATH] = "";
    if (adv) adv->GetWorkingFolder(folder, MAX_PATH);
    std::string working = folder;
    if (working.empty()) return;
    if (working.back() != '\\') working += '\\';
    m_strWorkFolder = (working + "BurnOther").c_str();
    m_strTempVOBFolder = (working + "TempVOB").c_str();
    m_pUIParam->SetTempVOBFolder(m_strTempVOBFolder);
    btcore::SetWorkingDirectory(m_pReuseMgr, folder);
}

// Answers that nothing is cached. For types 0 to 3 arg is the address of an int, which is set to
// FALSE; for higher types it is not an int to write, so it is left alone.
long CuBurnThreadBase::OnCheckCacheStatus(unsigned type, long arg) {
    if (type <= 3 && arg) *reinterpret_cast<int*>(arg) = FALSE;
    return 0;
}

long CuBurnThreadBase::OnPreCheckFileStatus(const int&, const int&, int* error) {
    if (error) *error = 0;
    return 0;
}

void CuBurnThreadBase::GetBuildType(int& folder, int& image) {
    folder = image = 0;
    if (!m_pUIParam) return;
    // Runs before the options are read, so anything a builder's override changes in them is seen
    // below.
    UpdateBuildType();
    // The conditional covers the whole condition. A folder is reported only for the DVD format,
    // even when the folder option is on for another one.
    folder = m_pUIParam->GetDiscFormat() == DISC_DVD && m_pUIParam->IsBuildVOBFolder() ? 1 : 0;
    image = m_pUIParam->IsBuildImage() ? 1 : 0;
    // What the coming build takes room for: converted files in the working
    // folder, and the extra disc files (they go into images and discs, not
    // into a DVD folder).
    m_bCountConvertSpace = GetAllNeedConvertFileNo(0) > 0 ? 1 : 0;
    // Parsed as (image || record to disc) ? 1 : 0, so either output makes the extra files count.
    m_bCountExtraData = image || m_pUIParam->IsRecordToDisc() ? 1 : 0;
}

HRESULT CuBurnThreadBase::fnFreeConvertSpace() { return btcore::FreeConvertSpace(m_pReuseMgr); }

// Only the first-play and title lists are passed on; the menu list takes no part in the count.
int CuBurnThreadBase::GetAllNeedConvertFileNo(int mode) {
    return btcore::CountConversions(m_pReuseMgr, m_pFirstPlayPlayList, m_pTitlePlayList, mode);
}

BOOL CuBurnThreadBase::fnIsTitleNeedConvert(CVideoPlayList* title, int mode) {
    return btcore::TitleNeedsConversion(m_pReuseMgr, title, mode);
}

// Registering the same GUID again replaces the source, and a null source removes the entry.
// GUID_NULL is refused.
HRESULT CuBurnThreadBase::RegisterFrameSource(const GUID& guid, IBurnFrameSource* source) {
    if (IsEqualGUID(guid, GUID_NULL)) return E_INVALIDARG;
    const std::string key = btcore::GuidKey(guid);
    if (source) m_pImpl->frameSources[key] = source;
    else m_pImpl->frameSources.erase(key);
    return S_OK;
}

long CuBurnThreadBase::CreateDVD(IBurnCallBack* callback, int burn, unsigned long reuse) {
    // Stands in for percents only; the records posted by the hooks go to the base's callback in
    // either case.
    if (!callback) callback = m_pBurnCallBack;
    if (!m_pUIParam) return E_NOINTERFACE;
    // One build at a time for each object. Each return after the flag is set has to clear it
    // again, or later builds would be refused.
    if (m_bBuilding) return E_UNEXPECTED;
    m_bBuilding = 1;
    AuthoringHooks hooks(*this, callback);
    // The job opens.
    if (m_pBurnCallBack) m_pBurnCallBack->PostResult(BURNTHREAD_WM_JOB_OPEN, 1, 1);
    hooks.Post(BURN_NOTIFY_THREAD, 1);

    // Must come before the job is filled, since it sets the m_strWorkFolder that becomes the
    // scratch folder.
    _priUpdateWorkingFolder();
    char working[MAX_PATH] = "";
    if (IBurnOutAdvGrpUIParam* adv = gfnOutAdvFace(m_pUIParam)) adv->GetWorkingFolder(working, MAX_PATH);
    if (!m_pLog) m_pLog = btcore::OpenBuildLog(working);
    btcore::WriteLog(m_pLog, "CreateDVD starts (burn " + std::to_string(burn) + ", reuse " + std::to_string(reuse) + ")");

    UpdateBuildType();
    btcore::CoreJob job;
    job.firstPlay = m_pFirstPlayPlayList;
    job.titles = m_pTitlePlayList;
    job.menus = m_pMenuPlayList;
    job.reuse = m_pReuseMgr;
    job.frameSources = &m_pImpl->frameSources;
    job.format = (int)m_pUIParam->GetDiscFormat();
    // A +VR build overrides the chosen output type with 66, one of the types BurnIsPlusVROutput
    // accepts.
    job.outputType = m_nBuildType == BURNTHREAD_BUILD_PLUS_VR ? 66 : (int)m_pUIParam->GetOutputType();
    job.folder = m_pUIParam->IsBuildVOBFolder() != 0;
    job.folderRoot = Text(m_pUIParam, &IBurnUIParamSetting::GetVOBFolderPath);
    // The folder option names the VIDEO_TS folder or the folder that holds it.
    if (job.folderRoot.size() >= 8) {
        // Cuts a closing VIDEO_TS, in upper or lower case: "D:\Out\VIDEO_TS\" becomes "D:\Out\",
        // with its backslash kept. A path without that name keeps its original text.
        std::string tail = job.folderRoot;
        while (!tail.empty() && (tail.back() == '\\' || tail.back() == '/')) tail.pop_back();
        // The length is tested again because stripping slashes may have left fewer than 8
        // characters, and size() - 8 would then wrap around.
        if (tail.size() >= 8 && lstrcmpiA(tail.substr(tail.size() - 8).c_str(), "VIDEO_TS") == 0)
            job.folderRoot = tail.substr(0, tail.size() - 8);
    }
    job.image = m_pUIParam->IsBuildImage() != 0;
    job.imagePath = Text(m_pUIParam, &IBurnUIParamSetting::GetImagePath);
    job.disc = m_pUIParam->IsRecordToDisc() != 0;
    if (job.disc && !burn) {
        // The disc is recorded later (Burn): its image is kept.
        job.disc = false;
        job.keepImage = true;
        btcore::WriteLog(m_pLog, "The disc is left for Burn: its image is kept");
    }
    job.takeCache = reuse != 0;
    // Falls back to the plain working folder when no scratch folder was derived; if that is empty
    // too, the build stops below.
    job.scratch = m_strWorkFolder.IsEmpty() ? std::string(working) : Str(m_strWorkFolder);
    job.label = Text(m_pUIParam, &IBurnUIParamSetting::GetDiscLabel);
    job.tv = m_nTVSystem;
    if (IBurnOutAdvGrpUIParam* adv = gfnOutAdvFace(m_pUIParam)) {
        job.antiFlicker = adv->GetAntiFlicker() != 0;
        job.afterPlay = adv->GetAfterPlayType();
        job.repeat = adv->GetAutoRepeat() != 0;
        job.acceptMpegNtsc = adv->GetAcceptMpegAudioNTSC() != 0;
    }
    if (job.scratch.empty()) {
        btcore::WriteLog(m_pLog, "No working folder");
        // This early exit closes the job as the normal end does: the log is flushed, the end
        // record posted and the building flag cleared.
        m_pLog = btcore::FlushLog(m_pLog, working);
        hooks.Status("No working folder is set");
        hooks.Post(BURN_NOTIFY_THREAD, 3);
        m_bBuilding = 0;
        return E_INVALIDARG;
    }
    m_nMenuPageDone = 0;
    m_nMenuProgress = 0;
    btcore::CoreResult result;
    const HRESULT hr = btcore::RunBuild(job, hooks, &result);
    // A failed build skips this block, so the dirty flags, the project size and the last image
    // keep their earlier values.
    if (SUCCEEDED(hr)) {
        m_ullProjectSize = result.bytes;
        m_strLastImage = result.image.c_str();
        m_bImageDirty = m_bFolderDirty = m_bPlayListDirty = m_bVolumeDirty = 0;
        m_bCachedPlusVR = 0;
        hooks.Post(BURN_NOTIFY_FINISHED, 0);
    }
    char line[64];
    wsprintfA(line, "CreateDVD ends: 0x%08lX", (unsigned long)hr);
    btcore::WriteLog(m_pLog, line);
    m_pLog = btcore::FlushLog(m_pLog, working);
    // Posted on success and failure alike, so it marks the end of the job; BURN_NOTIFY_FINISHED
    // before it marks success.
    hooks.Post(BURN_NOTIFY_THREAD, 3);
    m_bBuilding = 0;
    return hr;
}

// Shared by the direct and the worker erase. postEnd adds a closing record with the result, which
// a caller of the worker form cannot get from a return value.
static HRESULT RunErase(CuBurnThreadBase& base, bool full, bool postEnd) {
    AuthoringHooks hooks(base, base.m_pBurnCallBack);
    if (base.m_pBurnCallBack) base.m_pBurnCallBack->PostResult(BURNTHREAD_WM_JOB_OPEN, 1, 1);
    hooks.Post(BURN_NOTIFY_THREAD, 1);
    const char drive = ActiveDrive(base.m_pDeviceCtrl);
    HRESULT hr = drive ? btcore::EraseDisc(drive, full, hooks) : ENGINE_E_NOT_BOUND;
    char line[64];
    wsprintfA(line, "Erase ends: 0x%08lX", (unsigned long)hr);
    btcore::WriteLog(base.m_pLog, line);
    if (SUCCEEDED(hr)) {
        IBurnEjectGrpUIParam* eject = gfnEjectFace(base.GetBurnUIparamSetting());
        if (eject && eject->IsEjectAfterErasing()) btcore::SetTray(drive, true);
        if (base.m_pDeviceCtrl) base.m_pDeviceCtrl->Refresh();
        hooks.Post(BURN_NOTIFY_FINISHED, 0);
    }
    hooks.Post(BURN_NOTIFY_THREAD, 3);
    // Success is sent as 1 rather than S_OK, which is 0; a failure is sent as its HRESULT.
    if (postEnd) hooks.Post(BURN_NOTIFY_ENDED, SUCCEEDED(hr) ? 1 : hr);
    return hr;
}

// Always a quick erase. With 0 the call returns when the erase is over; otherwise S_OK only means
// the worker started, and the result comes with BURN_NOTIFY_ENDED.
long CuBurnThreadBase::StartEraseTrd(int worker) {
    if (!m_pDeviceCtrl) return E_NOINTERFACE;
    if (!worker) return RunErase(*this, false, true);
    if (m_pImpl->eraseThread) {
        // A wait of 0 only polls: a worker still erasing refuses the new request, while a finished
        // one has its handle closed and replaced.
        if (WaitForSingleObject(m_pImpl->eraseThread, 0) != WAIT_OBJECT_0) return E_UNEXPECTED;
        CloseHandle(m_pImpl->eraseThread);
        m_pImpl->eraseThread = nullptr;
    }
    struct Start {
        static DWORD WINAPI Run(void* p) {
            CuBurnThreadBase* base = static_cast<CuBurnThreadBase*>(p);
            // COM is set up per thread, so the worker does it for itself. S_FALSE also counts as
            // success and needs its CoUninitialize; a failed call must not be balanced.
            const HRESULT co = CoInitialize(nullptr);
            RunErase(*base, false, true);
            if (SUCCEEDED(co)) CoUninitialize();
            return 0;
        }
    };
    DWORD id = 0;
    m_pImpl->eraseThread = CreateThread(nullptr, 0, Start::Run, this, 0, &id);
    return m_pImpl->eraseThread ? S_OK : HRESULT_FROM_WIN32(GetLastError());
}

// Runs on the caller's thread and gives the result as the return value, so no BURN_NOTIFY_ENDED
// record is posted.
long CuBurnThreadBase::StartEraseTrdEx(int full) {
    if (!m_pDeviceCtrl) return E_NOINTERFACE;
    return RunErase(*this, full != 0, false);
}

long CuBurnThreadBase::Burn(_DISC_tag format, int) {
    std::string image = Str(m_strLastImage);
    // The last build's image is used if the file still exists, otherwise the path in the options;
    // if that is missing too, the call fails before any record is posted.
    if ((image.empty() || GetFileAttributesA(image.c_str()) == INVALID_FILE_ATTRIBUTES) && m_pUIParam)
        image = Text(m_pUIParam, &IBurnUIParamSetting::GetImagePath);
    if (image.empty() || GetFileAttributesA(image.c_str()) == INVALID_FILE_ATTRIBUTES)
        return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    AuthoringHooks hooks(*this, m_pBurnCallBack);
    if (m_pBurnCallBack) m_pBurnCallBack->PostResult(BURNTHREAD_WM_JOB_OPEN, 1, 1);
    hooks.Post(BURN_NOTIFY_THREAD, 1);
    hooks.Phase(btcore::kPhaseRecording);
    // Recording gets the whole 0 to 100 range here. Record leaves the format unnamed and unused,
    // so the image alone decides what is written.
    HRESULT hr = hooks.Record(image, (int)format, 0, 100);
    if (SUCCEEDED(hr)) {
        hooks.Phase(btcore::kPhaseRecorded);
        hooks.Post(BURN_NOTIFY_FINISHED, 0);
    }
    hooks.Post(BURN_NOTIFY_THREAD, 3);
    return hr;
}

}  // namespace burnthread_authoring
