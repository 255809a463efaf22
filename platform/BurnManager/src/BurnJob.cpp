#include "BurnJob.h"

#include <burnmanager/BurnManagerCodes.h>
#include <engine/EngineDiscReader.h>

#include "RecorderCore.h"

namespace burnmgr {

namespace {

// The engine's progress sink of one step: maps the step's percent onto the
// job's and answers the abort flag.
class StepProgress : public IEngineProgressEvents {
public:
    StepProgress(JobHost& host, int from, int to) : m_host(host), m_from(from), m_to(to) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IEngineProgressEvents) {
            *out = static_cast<IEngineProgressEvents*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE OnStatus(int statusId) override {
        m_host.Post(BURN_CODE_STATUS, statusId);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnProgress(int percent, BOOL* cancel) override {
        if (percent < 0) percent = 0;
        if (percent > 100) percent = 100;
        const long overall = m_from + (long)(m_to - m_from) * percent / 100;
        bool stop = m_host.Aborted();
        if (overall != m_last) {
            m_last = overall;
            stop = m_host.Percent(overall) || stop;
        }
        if (cancel) *cancel = stop ? TRUE : FALSE;
        return S_OK;
    }

private:
    JobHost& m_host;
    int m_from, m_to;
    long m_last = -1;
};

class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    ~TemporaryFile() {
        if (!m_path.empty()) DeleteFileA(m_path.c_str());
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The write mode of a layout recorded without an image file first.
const DWORD kWriteDirect = 0x20000001;

bool IsBlankForWriting(const DiscInfo& disc) {
    return SUCCEEDED(disc.hr) && (disc.raw & ENGINE_DISC_WRITABLE) && !(disc.raw & ENGINE_DISC_HOLDS_DATA) &&
           !(disc.raw & ENGINE_DISC_NOT_WRITABLE_HERE);
}

// Opens the recorder's tray and waits, until the user stops the job, for a
// blank disc in it (a copy on one recorder, or the next copy).
HRESULT WaitForBlankDisc(JobHost& host, int recorder) {
    {
        Ref<IUnknown> object(OpenRecorder(recorder));
        Ref<IEngineDeviceControl> control(Query<IEngineDeviceControl>(object.get(), IID_IEngineDeviceControl));
        if (control) control->SetTray(1);
    }
    host.Post(BURN_CODE_STATUS, BURN_STATUS_INSERT_BLANK);
    // A drive that stays gone for 5 s ends the wait (a world file being
    // rewritten by another party can hide it for a moment).
    for (int gone = 0;;) {
        if (host.Aborted()) return E_ABORT;
        DiscInfo disc = ReadDisc(recorder);
        gone = disc.hr == ENGINE_E_DEVICE_GONE ? gone + 1 : 0;
        if (gone > 50) return disc.hr;
        if (IsBlankForWriting(disc)) return S_OK;
        Sleep(100);
    }
}

HRESULT WriteLayout(JobHost& host, IFileDiscImage* layout, const std::string& image, int from, int to) {
    if (!layout) return BURN_E_NO_SOURCE;
    host.Post(BURN_CODE_STATUS, BURN_STATUS_WRITING_IMAGE);
    StepProgress progress(host, from, to);
    DWORD blocks = 0, high = 0;
    DeleteFileA(image.c_str());
    return layout->Write(0, 0, image.c_str(), &progress, &blocks, &high);
}

HRESULT ReadSourceDisc(JobHost& host, int source, const std::string& image, int from, int to) {
    Ref<IUnknown> device(OpenRecorder(source));
    if (!device) return ENGINE_E_DEVICE_GONE;
    Ref<IEngineDiscReader> reader(CreateEngineObject<IEngineDiscReader>(CLSID_EngineDiscReader, IID_IEngineDiscReader));
    if (!reader) return REGDB_E_CLASSNOTREG;
    host.Post(BURN_CODE_STATUS, BURN_STATUS_READING_SOURCE);
    StepProgress progress(host, from, to);
    DeleteFileA(image.c_str());
    return reader->ReadDisc(device.get(), image.c_str(), &progress, 0, 0);
}

// Sets the plan's speed and buffer-underrun protection on the recorder and
// tells the host the speed it writes at: the one asked for when the disc
// offers it, else the highest below it, else the highest.
void PrepareRecorder(JobHost& host, const JobPlan& plan, IUnknown* device) {
    if (Ref<IEngineSpeed> speed{Query<IEngineSpeed>(device, IID_IEngineSpeed)}) {
        if (plan.speedKBps > 0) speed->SelectSpeed(plan.speedKBps);
        else speed->SelectMaxSpeed(-1);
    }
    if (Ref<IEngineDevice> engineDevice{Query<IEngineDevice>(device, IID_IEngineDevice)})
        engineDevice->SetBurnProof(plan.burnProof ? 1 : 0);
    long actual = 0;
    for (const WriteSpeed& speed : ReadWriteSpeeds(plan.recorder)) {
        if (!actual) actual = (long)speed.kbps;
        if (plan.speedKBps > 0 && (long)speed.kbps <= plan.speedKBps) {
            actual = (long)speed.kbps;
            break;
        }
    }
    host.SetActualSpeed(actual);
}

// One recording of the disc (a test write first when asked): write(simulate,
// from, to) records the part of the job between the two percents.
template <class Write>
HRESULT Record(JobHost& host, const JobPlan& plan, int from, int to, Write write) {
    HRESULT hr = S_OK;
    host.SetState(true, false);
    if (plan.testWrite) {
        const int middle = from + (to - from) / 2;
        hr = write(true, from, middle);
        from = middle;
    }
    if (SUCCEEDED(hr)) {
        host.Post(BURN_CODE_STATUS, BURN_STATUS_WRITING_DISC);
        hr = write(false, from, to);
    }
    host.SetState(false, false);
    return hr;
}

// Burns the image file to the recorder's disc.
HRESULT BurnImageFile(JobHost& host, const JobPlan& plan, int from, int to) {
    Ref<IUnknown> device(OpenRecorder(plan.recorder));
    Ref<IEngineDeviceControl> control(Query<IEngineDeviceControl>(device.get(), IID_IEngineDeviceControl));
    if (!control) return ENGINE_E_DEVICE_GONE;
    Ref<IEngineImageBurner> burner(
        CreateEngineObject<IEngineImageBurner>(CLSID_EngineDeviceClient, IID_IEngineImageBurner));
    if (!burner) return REGDB_E_CLASSNOTREG;
    PrepareRecorder(host, plan, device.get());
    return Record(host, plan, from, to, [&](bool simulate, int start, int end) {
        StepProgress progress(host, start, end);
        return burner->Burn(plan.image.c_str(), control.get(), &progress, simulate ? ENGINE_BURN_SIMULATE : 0, 0);
    });
}

// Writes the layout straight to the recorder's blank disc: the recorder-bound
// image takes a copy of the layout's items and records them as the disc's
// one session, so no image file is written in between.
HRESULT BurnLayoutDirectly(JobHost& host, const JobPlan& plan, int from, int to) {
    if (!plan.layout) return BURN_E_NO_SOURCE;
    Ref<IUnknown> device(OpenRecorder(plan.recorder));
    if (!device) return ENGINE_E_DEVICE_GONE;
    Ref<IDeviceDiscImage> disc(
        CreateEngineObject<IDeviceDiscImage>(CLSID_EngineDeviceDiscImage, IID_IDeviceDiscImage));
    if (!disc) return REGDB_E_CLASSNOTREG;
    Ref<ILayoutFolder> source, target;
    DWORD flags = 0;
    const char* label = nullptr;
    HRESULT hr = disc->Bind(device.get());
    if (SUCCEEDED(hr)) hr = plan.layout->GetRoot(source.out());
    if (SUCCEEDED(hr)) hr = disc->GetRoot(target.out());
    int count = 0, held = 0;
    if (SUCCEEDED(hr)) hr = target->GetCount(&held);
    // As for an image: the disc must be blank (a disc holding files binds
    // with them in the layout).
    if (SUCCEEDED(hr) && held > 0) hr = ENGINE_E_NOT_APPENDABLE;
    if (SUCCEEDED(hr)) hr = plan.layout->GetFlags(&flags);
    if (SUCCEEDED(hr)) hr = disc->SetFlags(flags);
    if (SUCCEEDED(hr)) hr = plan.layout->GetVolumeLabel(&label, nullptr);
    if (SUCCEEDED(hr)) hr = disc->SetVolumeLabel(label ? label : "");
    if (SUCCEEDED(hr)) hr = source->GetCount(&count);
    for (int i = 0; SUCCEEDED(hr) && i < count; ++i) hr = source->CopyChild(i, target.get());
    if (FAILED(hr)) return hr;
    PrepareRecorder(host, plan, device.get());
    const DWORD keepOpen = plan.leaveOpen ? ENGINE_WRITE_KEEP_OPEN : 0;
    return Record(host, plan, from, to, [&](bool simulate, int start, int end) {
        StepProgress progress(host, start, end);
        const DWORD write = ENGINE_WRITE_ALWAYS | keepOpen | (simulate ? ENGINE_WRITE_TEST : 0);
        return disc->Write(nullptr, kWriteDirect, 0, write, &progress, nullptr);
    });
}

// Each copy after the first waits for the next blank disc.
template <class BurnOne>
HRESULT BurnCopies(JobHost& host, const JobPlan& plan, int from, BurnOne burnOne) {
    const int copies = plan.copies < 1 ? 1 : (plan.copies > 99 ? 99 : plan.copies);
    HRESULT hr = S_OK;
    for (int copy = 0; SUCCEEDED(hr) && copy < copies; ++copy) {
        if (copy > 0) hr = WaitForBlankDisc(host, plan.recorder);
        const int start = from + (100 - from) * copy / copies, end = from + (100 - from) * (copy + 1) / copies;
        if (SUCCEEDED(hr)) hr = burnOne(host, plan, start, end);
    }
    return hr;
}

bool SourceIsDvd(int recorder) { return (ReadDisc(recorder).raw & ENGINE_DISC_DVD) != 0; }

HRESULT RunSteps(JobPlan& plan, JobHost& host) {
    switch (plan.kind) {
    case JobKind::BurnImage:
        return BurnCopies(host, plan, 0, BurnImageFile);
    case JobKind::BurnLayout:
        return BurnCopies(host, plan, 0, BurnLayoutDirectly);
    case JobKind::BurnCopy: {
        TemporaryFile image(TemporaryImagePath(SourceIsDvd(plan.sourceRecorder) ? ".iso" : ".ixb"));
        HRESULT hr = ReadSourceDisc(host, plan.sourceRecorder, image.path(), 0, 40);
        if (SUCCEEDED(hr) && plan.sourceRecorder == plan.recorder) hr = WaitForBlankDisc(host, plan.recorder);
        plan.image = image.path();
        return SUCCEEDED(hr) ? BurnCopies(host, plan, 40, BurnImageFile) : hr;
    }
    case JobKind::Erase: {
        Ref<IUnknown> object(OpenRecorder(plan.recorder));
        Ref<IEngineDevice> device(Query<IEngineDevice>(object.get(), IID_IEngineDevice));
        if (!device) return ENGINE_E_DEVICE_GONE;
        host.Post(BURN_CODE_STATUS, BURN_STATUS_ERASING);
        StepProgress progress(host, 0, 100);
        host.SetState(false, true);
        HRESULT hr = device->Erase(plan.quickErase ? 0 : ENGINE_ERASE_FULL, &progress);
        host.SetState(false, false);
        return hr;
    }
    case JobKind::ImageFromLayout:
        return WriteLayout(host, plan.layout, plan.image, 0, 100);
    case JobKind::ImageFromDisc:
        return ReadSourceDisc(host, plan.sourceRecorder, plan.image, 0, 100);
    case JobKind::ImageFromImage:
        host.Post(BURN_CODE_STATUS, BURN_STATUS_WRITING_IMAGE);
        return CopyFileA(plan.sourceImage.c_str(), plan.image.c_str(), FALSE)
                   ? S_OK
                   : HRESULT_FROM_WIN32(GetLastError());
    }
    return E_INVALIDARG;
}

struct ThreadStart {
    std::unique_ptr<JobPlan> plan;
    std::unique_ptr<JobHost> host;
};

DWORD WINAPI JobThread(void* parameter) {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    RunJob(*start->plan, *start->host);
    start->plan.reset();  // releases the layout while COM is still up
    if (SUCCEEDED(init)) CoUninitialize();
    return 0;
}

}  // namespace

std::string TemporaryImagePath(const char* extension) {
    char folder[MAX_PATH], file[MAX_PATH];
    if (!GetTempPathA(MAX_PATH, folder) || !GetTempFileNameA(folder, "bm", 0, file)) return std::string();
    DeleteFileA(file);  // the name is kept with the image's extension
    std::string path = file;
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos) path.resize(dot);
    return path + extension;
}

HRESULT RunJob(JobPlan& plan, JobHost& host) {
    if (plan.framed) {
        host.Post(BURN_CODE_THREAD, 1);
        host.Post(BURN_CODE_SCREEN, plan.kind == JobKind::Erase ? BURN_SCREEN_ERASING : BURN_SCREEN_BURNING);
    }
    const bool locks = plan.kind != JobKind::ImageFromLayout && plan.kind != JobKind::ImageFromImage;
    const int lockIndex = plan.recorder >= 0 ? plan.recorder : plan.sourceRecorder;
    HRESULT hr = locks && lockIndex < 0 ? BURN_E_NO_RECORDER : S_OK;
    bool locked = false;
    if (SUCCEEDED(hr) && locks) {
        hr = LockRecorder(lockIndex, true);
        locked = SUCCEEDED(hr);
    }
    if (SUCCEEDED(hr)) hr = RunSteps(plan, host);
    if (locked) LockRecorder(lockIndex, false);
    if (SUCCEEDED(hr)) host.Post(BURN_CODE_STATUS, BURN_STATUS_DONE);
    if (plan.framed) {
        host.Post(BURN_CODE_RESULT, SUCCEEDED(hr) ? BURN_RESULT_SUCCESS : hr);
        host.Post(BURN_CODE_THREAD, 0);
    }
    return SUCCEEDED(hr) ? S_OK : hr;
}

HRESULT StartJob(std::unique_ptr<JobPlan> plan, std::unique_ptr<JobHost> host) {
    auto start = std::make_unique<ThreadStart>();
    start->plan = std::move(plan);
    start->host = std::move(host);
    HANDLE thread = CreateThread(nullptr, 0, JobThread, start.get(), 0, nullptr);
    if (!thread) return HRESULT_FROM_WIN32(GetLastError());
    start.release();
    CloseHandle(thread);
    return S_OK;
}

}  // namespace burnmgr
