/*
 * Runs one order from start to end and gathers what happened in a DiscRun. RunPictureDisc prepares
 * the project on the calling thread, passes a Worker to BuildWorker on a second thread, and
 * dispatches window messages until that thread ends. Progress goes from the callback to the
 * window, where RecordProc appends it to the run; the hook writes its call count and thread id
 * into the same run. Everything the worker uses is lent by pointer from RunPictureDisc's stack, so
 * the thread has to end before the objects are released and the function returns.
 */
#include "PictureDiscClient.h"

#include <objbase.h>

namespace {

// The plug-in's one-operation hook.
class Hook : public IExtraContentHook {
public:
    // Holds a reference and a pointer, not copies: the order and the run must outlive the hook.
    Hook(const DiscOrder& order, DiscRun* run) : m_order(order), m_run(run) {}
    HRESULT STDMETHODCALLTYPE AddExtraContent(ILayoutFolder* root) override {
        ++m_run->hookCalls;
        m_run->hookThread = GetCurrentThreadId();
        for (const std::string& f : m_order.rootFiles) root->AddFile(f.c_str(), nullptr, nullptr, nullptr, nullptr);
        for (const std::string& f : m_order.folders) {
            HRESULT hr = root->AddDiskFolder(f.c_str(), 0, 0, 1, 0, 0, 0);
            // The first folder that fails ends the hook with that folder's own error; the folders
            // after it are not tried and hookAnswer is not used.
            if (FAILED(hr)) return hr;
        }
        return m_order.hookAnswer;
    }

private:
    const DiscOrder& m_order;
    DiscRun* m_run;
};

// The burn manager's callback of a user who presses Stop as soon as the
// percent reaches cancelAt: the stop is set on the builder's own thread, so
// that a short build cannot end before the window has read the percent.
class StoppingCallback : public CBurnCallback {
public:
    explicit StoppingCallback(int cancelAt) : m_cancelAt(cancelAt) {}
    void STDMETHODCALLTYPE PostResult(UINT message, UINT code, long value) override {
        // At or above, not equal, because percents may skip values: with cancelAt 50, a step from
        // 48 to 53 stops at 53. The default of -1 never stops. The percent is still handed on
        // afterwards, so the record shows where the stop fell.
        if (code == PICDISC_CODE_PERCENT && m_cancelAt >= 0 && value >= m_cancelAt) SetUserAbort(1);
        CBurnCallback::PostResult(message, code, value);
    }

private:
    int m_cancelAt;
};

// Reached through the window's user data, since a window procedure is a plain function with no
// object of its own.
struct Recorder {
    DiscRun* run;
};

// Messages sent while the window is being created arrive before the user data is set; they are
// passed on above the line that reads it. A progress message needs the pointer, so the window is
// bound to the callback only after recordWindow has returned.
LRESULT CALLBACK RecordProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != PICDISC_WM_PROGRESS) return DefWindowProcA(window, message, wParam, lParam);
    Recorder* r = (Recorder*)GetWindowLongPtrA(window, GWLP_USERDATA);
    long value = (long)lParam;
    if (wParam == PICDISC_CODE_TEXT) {
        // The words are copied on arrival and the record keeps their index, 0 for the first text,
        // so a record never holds a pointer into the sender's memory.
        r->run->texts.push_back((const char*)lParam);
        value = (long)r->run->texts.size() - 1;
    }
    r->run->records.push_back({(UINT)wParam, value});
    return 0;
}

HWND recordWindow(Recorder* recorder) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RecordProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "PictureDiscRecords";
    // Each run registers the class again. From the second run on this fails because the name is
    // taken, which does no harm: the class already there has the same procedure.
    RegisterClassA(&wc);
    // A message-only window: it is not shown and gets no broadcasts, but it can receive the posted
    // progress.
    HWND w = CreateWindowA("PictureDiscRecords", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    SetWindowLongPtrA(w, GWLP_USERDATA, (LONG_PTR)recorder);
    return w;
}

// Lends pointers without adding references. The worker writes result, and it is read once the
// thread has ended.
struct Worker {
    const DiscOrder* order;
    IPictureContentCenter* center;
    IPictureDiscCallBack* callback;
    IExtraContentHook* hook;
    HRESULT result;
};

DWORD WINAPI BuildWorker(void* p) {
    Worker* w = (Worker*)p;
    const DiscOrder& o = *w->order;
    // COM is set up per thread, so the worker needs its own call, and the builder is created and
    // released between this and CoUninitialize.
    CoInitialize(NULL);
    // Stands if the builder cannot be created; otherwise the build's own answer replaces it.
    w->result = E_FAIL;
    switch (o.kind) {
    case DiscOrder::Kind::Dvd: {
        IPictureDvdBuilder* b = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_PictureDvdBuilder, NULL, CLSCTX_INPROC_SERVER, IID_IPictureDvdBuilder,
                                       (void**)&b))) {
            w->result = b->Build(w->center, w->callback, 0, o.label.c_str(), o.dvdFolder.c_str(), o.image.c_str(),
                                 w->hook, 1, 0, 0);
            b->Release();
        }
        break;
    }
    case DiscOrder::Kind::Vcd:
    case DiscOrder::Kind::Svcd: {
        IPictureVcdBuilder* b = nullptr;
        // Video CD and Super Video CD share one builder interface and differ in the class that is
        // created.
        const CLSID& cls = o.kind == DiscOrder::Kind::Vcd ? CLSID_PictureVcdBuilder : CLSID_PictureSvcdBuilder;
        if (SUCCEEDED(CoCreateInstance(cls, NULL, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                       IID_IPictureVcdBuilder, (void**)&b))) {
            w->result = b->Build(w->center, w->callback, o.joliet ? PICDISC_VCD_JOLIET_NAMES : 0, o.label.c_str(),
                                 o.image.c_str(), w->hook, 1, 0, 0);
            b->Release();
        }
        break;
    }
    // The two data kinds. They have no project, so the content center is null here and is not
    // passed on.
    default: {
        IPcDiscDataWriter* d = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_PcDiscDataWriter, NULL, CLSCTX_INPROC_SERVER, IID_IPcDiscDataWriter,
                                       (void**)&d))) {
            w->result = d->Write(o.kind == DiscOrder::Kind::DataDvd ? PICDISC_DATA_DVD : PICDISC_DATA_CD,
                                 o.label.c_str(), o.image.c_str(), w->hook, w->callback);
            d->Release();
        }
        break;
    }
    }
    CoUninitialize();
    return 0;
}

// The track's set-up face, called with 0 right after the track is had.
void setUp(IPictureDiscTrack* track) {
    void* face = nullptr;
    if (SUCCEEDED(track->QueryInterface(IID_IPictureTrackSetup, &face))) {
        static_cast<IPictureTrackSetup*>(face)->Clear(0);
        // Released through the track because the face shares the track's reference count.
        track->Release();  // the reference the query added
    }
}

bool nonEmptyFile(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA fa;
    // Both halves of the size count: a file of exactly 4 GiB has 0 in the low half and 1 in the
    // high half.
    return !path.empty() && GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &fa) &&
           !(fa.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && (fa.nFileSizeLow || fa.nFileSizeHigh);
}

// Stills win if an order has both stills and a video. An order with neither leaves the project
// without a track, which GetState is then left to report.
void prepareProject(IPictureDiscProject* project, const DiscOrder& o) {
    project->NewRun();
    IPictureDiscTrack* track = nullptr;
    if (o.stills) {
        project->BeginTrack(0);
        // The clip is begun and filled after the still track is begun but before that track is
        // fetched. For a kind other than Video CD an intro in the order is ignored.
        if (o.kind == DiscOrder::Kind::Vcd && !o.intro.empty()) {
            project->BeginTrack(0);
            IPictureDiscTrack* clip = nullptr;
            if (SUCCEEDED(project->GetIntroClip(&clip, 0))) {
                setUp(clip);
                clip->AddVideoFile(o.intro.c_str(), 0, 0, 1, 0);
                clip->SetUsage(0, 1, 0);
                clip->Release();
            }
        }
        if (SUCCEEDED(project->GetStillTrack(&track, 0))) {
            setUp(track);
            track->SetImageSource(o.stills, 0);
            // A sound that is not named, is missing or has no bytes is left out, and the still
            // track stays silent.
            if (nonEmptyFile(o.sound)) track->SetSound(o.sound.c_str(), 0, 0);
            track->SetTvSystem(o.pal ? PICDISC_TV_PAL : PICDISC_TV_NTSC);
            track->Release();
        }
    } else if (!o.video.empty()) {
        project->BeginTrack(0);
        if (SUCCEEDED(project->GetVideoTrack(&track, 0))) {
            setUp(track);
            track->AddVideoFile(o.video.c_str(), 0, 0, 1, 0);
            track->SetUsage(0, 1, 0);
            track->Release();
        }
    }
}

}  // namespace

std::vector<long> DiscRun::percents() const {
    std::vector<long> out;
    for (const auto& r : records)
        if (r.first == PICDISC_CODE_PERCENT) out.push_back(r.second);
    return out;
}

std::vector<long> DiscRun::statuses() const {
    std::vector<long> out;
    for (const auto& r : records)
        if (r.first == PICDISC_CODE_STATUS) out.push_back(r.second);
    return out;
}

DiscRun RunPictureDisc(const DiscOrder& order) {
    DiscRun run;
    StoppingCallback callback(order.cancelAt);
    Recorder recorder = {&run};
    HWND window = recordWindow(&recorder);
    callback.Init(window);
    callback.Reset();
    Hook hook(order, &run);

    const bool data = order.kind == DiscOrder::Kind::DataCd || order.kind == DiscOrder::Kind::DataDvd;
    IPictureDiscProject* project = nullptr;
    IPictureContentCenter* center = nullptr;
    if (!data) {
        // The state passes through creation, GetState and GetContentCenter, and each step runs
        // only if the one before succeeded, so it ends up holding the first failure. A data disc
        // skips all three and keeps the initial S_OK.
        run.state = CoCreateInstance(CLSID_PictureDiscProject, NULL, CLSCTX_INPROC_SERVER, IID_IPictureDiscProject,
                                     (void**)&project);
        if (SUCCEEDED(run.state)) {
            prepareProject(project, order);
            run.state = project->GetState();
        }
        if (SUCCEEDED(run.state)) run.state = project->GetContentCenter(&center);
    }
    if (SUCCEEDED(run.state)) {
        Worker w = {&order, center, reinterpret_cast<IPictureDiscCallBack*>(callback.GetICallBack()), &hook, E_FAIL};
        HANDLE thread = CreateThread(NULL, 0, BuildWorker, &w, 0, NULL);
        // The page's thread: it handles the messages while the worker runs.
        for (;;) {
            // Wakes for the end of the thread or for a message. A plain wait on the thread would
            // leave progress undelivered and would block the worker on any message it sends rather
            // than posts. The queue is emptied before the result is tested, so messages that came
            // with the thread's end are still handled.
            DWORD r = MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            if (r == WAIT_OBJECT_0) break;
        }
        CloseHandle(thread);
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
        run.result = w.result;
        // Says that the worker ran, not that it succeeded; result tells that.
        run.built = true;
    } else {
        run.result = run.state;
    }
    // The worker uses the center without a reference of its own, so this waits until the thread is
    // over.
    if (center) center->Release();
    if (project) project->Release();
    DestroyWindow(window);
    return run;
}
