// The job service object: the disc job, its recorder and its options.

#include "DiscJobService.h"

#include "RecorderSettings.h"
#include "SlideShowProject.h"

#include <dbt.h>

#include <cstring>
#include <memory>

namespace jobs {

namespace {

// Errors carry one of these two as their source: kJob for the job and its options, kRec where the
// recorder or its disc is the cause.
const GUID* const kJob = &AFDETAIL_DISC_JOB;
const GUID* const kRec = &AFDETAIL_RECORDER;

// IsReusable and SetOption both check through here, so the level held in the options is one of
// these three. The code below relies on that when it treats a level other than JOB_LEVEL_DVD as
// one of the two CD kinds.
bool validLevel(int level) { return level == JOB_LEVEL_VCD || level == JOB_LEVEL_SVCD || level == JOB_LEVEL_DVD; }

// Clears the running flag when a call ends.
class RunningFlag {
public:
    // exchange returns the old value in one atomic step, so of two calls that start together just
    // one reads false and gets the flag; the other reads true and must give up.
    explicit RunningFlag(std::atomic<bool>& f) : m_flag(f) { m_got = !f.exchange(true); }
    ~RunningFlag() {
        // A refused call leaves the flag alone on its way out. Without the test it would clear the
        // flag of the call that is still running.
        if (m_got) m_flag = false;
    }
    bool got() const { return m_got; }

private:
    std::atomic<bool>& m_flag;
    bool m_got;
};

}  // namespace

DiscJobService::DiscJobService() {}

// Unregisters even if Uninit was not called, so that the registry is not left holding a pointer to
// a destroyed object.
DiscJobService::~DiscJobService() { UnregisterJob(this); }

BYTE DiscJobService::afQuery(REFIID iid, void** out, CafErrorInfo* error) {
    if (!out) {
        SetError(error, JOBERR_BAD_ARGUMENT, kJob);
        return 0;
    }
    *out = nullptr;
    // The casts matter: each interface is a separate base with its own address inside the object,
    // and the caller gets the pointer back as a void*, with no type left to correct it.
    if (Answer(iid, IID_IDiscJob, static_cast<IDiscJob*>(this), out) ||
        Answer(iid, IID_IDiscRecorder, static_cast<IDiscRecorder*>(this), out) ||
        Answer(iid, IID_IDiscJobOptions, static_cast<IDiscJobOptions*>(this), out))
        return 1;
    SetError(error, JOBERR_UNKNOWN_INTERFACE, kJob);
    return 0;
}

// ---------------------------------------------------------------------------
// Reporting.

void DiscJobService::Report(int code, int a) {
    // The pointer is copied under the lock and called after the lock is released. m_lock is not
    // recursive, so a callback that answers a report by calling a locking method of this object
    // would otherwise deadlock. Without a callback the report is dropped.
    IDiscJobCallback* cb;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        cb = m_callback;
    }
    int b = 0;
    if (cb) cb->OnProgress(&code, &a, &b, nullptr);
}

// Copies the sink and then calls it unlocked, for the same reason as in Report.
void DiscJobService::event(int ev, int value) {
    IBurnEngineSink* sink;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        sink = m_sink;
    }
    if (sink) sink->OnEngineEvent(ev, value, 0);
}

void DiscJobService::partBegin(const char* text) { Report(JOB_PROGRESS_PART_BEGIN, (int)(INT_PTR)text); }
void DiscJobService::partEnd(const char* text) { Report(JOB_PROGRESS_PART_END, (int)(INT_PTR)text); }

// Makes the function that long steps call with their percentage. It passes a number on when it
// differs from the last one, so 40, 40, 41 gives two reports, and 130 counts as 100. The return
// value is how a cancel reaches the step: false means stop.
PartProgress DiscJobService::partProgress() {
    // Held by shared_ptr so that copies of the returned function go on sharing one last value. The
    // start at -1 makes a first 0 count as a change.
    auto last = std::make_shared<int>(-1);
    return [this, last](int percent) {
        if (percent > 100) percent = 100;
        if (percent != *last) {
            *last = percent;
            Report(JOB_PROGRESS_PERCENT, percent);
        }
        return !m_cancel.load();
    };
}

// ---------------------------------------------------------------------------
// IDiscJob

BYTE DiscJobService::Init(const char* workPath, IBurnEngineSink* sink, IDiscJobCallback* callback, int, int, int) {
    // A null or empty path is refused before anything is stored, so a failed Init leaves the
    // earlier state as it was.
    if (!workPath || !*workPath) return 0;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_initPath = workPath;
        m_sink = sink;
        m_callback = callback;
        m_initialised = true;
    }
    // Registered once the fields are filled and the lock is released, so the job enters the
    // registry already initialised.
    RegisterJob(workPath, this);
    return 1;
}

BYTE DiscJobService::Uninit(int, int) {
    // Undoes Init in reverse: out of the registry first, then the sink and callback are dropped,
    // after which Report and event go nowhere. The paths and the options stay as they are.
    UnregisterJob(this);
    std::lock_guard<std::mutex> hold(m_lock);
    m_sink = nullptr;
    m_callback = nullptr;
    m_initialised = false;
    return 1;
}

// Returns a copy, so Build and Write work to the end with the options as they stood at this call,
// whatever SetOption changes meanwhile.
DiscJobService::Options DiscJobService::options() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_options;
}

std::string DiscJobService::workPath() const {
    std::lock_guard<std::mutex> hold(m_lock);
    // A path set through JOB_OPT_WORK_PATH wins over the one given to Init.
    return m_options.workPath.empty() ? m_initPath : m_options.workPath;
}

BYTE DiscJobService::Cancel(int cancel, int, int) {
    // The flag stays as set until the next Cancel call; Build and Write do not clear it. After a
    // cancelled job the caller must send 0 before starting another.
    m_cancel = cancel != 0;
    return 1;
}

BYTE DiscJobService::Estimate(int* parts, int, int, const JOB_ENGINE_RECORD*, int, int) {
    if (!parts) return 0;
    // Asked before the job's options are set: the output switches are
    // current (the page pushes them as they change), the copies and test
    // write those of the previous job.
    const Options o = options();
    int n = 1;  // the build
    if (o.makeFolder) ++n;
    if (o.makeImage) ++n;
    // A test write doubles the parts of each copy. With folder, image and three tested copies the
    // sum is 1 + 1 + 1 + 3 * 2 = 9. The count must match the partBegin calls that Build and Write
    // make.
    if (o.burn) n += o.copies * (o.testWrite ? 2 : 1);
    *parts = n;
    return 1;
}

// The return value says whether the question could be answered, *ok holds the answer. A missing,
// different or damaged build is therefore a success with *ok at 0; a return of 0 means a bad
// argument.
BYTE DiscJobService::IsReusable(BYTE* ok, const JOB_ENGINE_RECORD* record, int level, int, CafErrorInfo* error) {
    if (!ok || !record || !validLevel(level)) {
        // A bad level takes precedence when a pointer is missing too.
        SetError(error, !validLevel(level) ? JOBERR_LEVEL : JOBERR_BAD_ARGUMENT, kJob);
        return 0;
    }
    *ok = 0;
    // The cheap tests come first and BuildIntact last, so the files are looked at only for a
    // record that already matches. memcmp compares raw bytes, which means any padding in the
    // struct counts as well.
    const std::string folder = BuildFolder(workPath());
    BuildRecord r;
    if (LoadBuildRecord(folder, &r) && r.level == level && !memcmp(&r.record, record, sizeof *record) &&
        BuildIntact(folder, r))
        *ok = 1;
    return 1;
}

BYTE DiscJobService::Build(int, IafServiceObject* projectObject, BYTE reuse, const JOB_ENGINE_RECORD* record, int,
                           int, CafErrorInfo* error) {
    // Taken before anything else and held to the end of the call, so a second Build, Write or
    // Erase is refused with JOBERR_JOB_RUNNING rather than queued.
    RunningFlag running(m_running);
    if (!running.got()) {
        SetError(error, JOBERR_JOB_RUNNING, kJob, 0, 3);
        return 0;
    }
    ComScope com;
    bool initialised;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        initialised = m_initialised;
    }
    SlideShowProject* project = ProjectOf(projectObject);
    if (!initialised || !record) {
        SetError(error, !initialised ? JOBERR_NOT_INITIALISED : JOBERR_BAD_ARGUMENT, kJob, 0, 3);
        return 0;
    }
    if (!project) {
        SetError(error, JOBERR_NO_PROJECT, kJob, 0, 3);
        return 0;
    }
    const Options o = options();
    const SlideShowProject::Snapshot s = project->snapshot();
    // The show's streams were made for one level, so a job set to another level cannot use them.
    // The job's own level goes along as the error detail.
    if (s.level() != o.level) {
        SetError(error, JOBERR_LEVEL, kJob, (DWORD)o.level, 3);
        return 0;
    }
    if (s.shows.empty()) {
        SetError(error, JOBERR_NO_SHOWS, kJob, 0, 3);
        return 0;
    }
    const std::string folder = BuildFolder(workPath());
    // The checks above just fill the error and return. From here on the listeners have been told
    // of a start, so each failure goes through fail, which also tells them of the end.
    Report(JOB_PROGRESS_STARTED, o.level);
    event(JOB_EVENT_BUILD_BEGINS, o.level);
    auto fail = [&](int code, HRESULT hr) {
        // A cancel hides the error it caused: with E_ABORT or the cancel flag set the code is
        // JOBERR_CANCELLED, whatever step was stopped. Otherwise CodeOfResult chooses from the
        // result and the step's own code.
        SetError(error, hr == E_ABORT || m_cancel ? JOBERR_CANCELLED : CodeOfResult(hr, code), kJob, (DWORD)hr, 3);
        Report(JOB_PROGRESS_RESULT, 0);
        event(JOB_EVENT_JOB_ENDED, 0);
        return (BYTE)0;
    };

    // What the disc is made from: the kept build, or the streams the show
    // writer has just left.
    BuildRecord r;
    const bool kept = LoadBuildRecord(folder, &r);
    // The options this job asks for, put together first so that they can be compared with those
    // stored in the kept build. An empty name falls back to the project's.
    AuthorOptions wanted;
    wanted.name = o.name.empty() ? s.name : o.name;
    wanted.menu = o.menu;
    wanted.repeat = o.repeat;
    wanted.afterPlay = o.afterPlay;
    bool author = true;
    if (reuse) {
        // The kept build must have the right level and its files in place. The engine record is
        // not compared here as it is in IsReusable, so a caller that needs that check has to ask
        // there first.
        if (!kept || r.level != o.level || !BuildIntact(folder, r)) return fail(JOBERR_REUSE_MISSING, E_FAIL);
        // With equal options the finished disc is used as it is. A changed name, menu, repeat or
        // after-play setting means authoring again, but from the kept streams, without a new
        // render.
        author = !(r.options == wanted);
    } else {
        // LoadBuildRecord may have filled r from an earlier build, so it is emptied before the new
        // streams are listed.
        r = BuildRecord{};
        r.level = o.level;
        r.ntsc = s.ntsc;
        std::vector<std::string> shows;
        for (size_t i = 0; i < s.shows.size(); ++i) {
            r.streams.push_back(StreamName((int)i));
            shows.push_back(s.shows[i].path);
            // The streams must already be in the work folder, one for each show and named by its
            // index. The first one missing ends the build.
            if (!FileExists(folder + r.streams.back())) return fail(JOBERR_RENDER_FAILED, E_FAIL);
        }
        r.sources = SourcesOf(shows);
    }
    r.record = *record;
    r.options = wanted;
    // A menu needs its page file. Without it the disc is made with no menu and the record says so,
    // which makes a later reuse that asks for a menu differ from the record and author again.
    if (r.options.menu && !FileExists(folder + JOB_MENU_PAGE_NAME)) r.options.menu = false;

    // For a DVD this is a folder with VIDEO_TS inside; for the CD levels it is a single file. The
    // folder and image steps below depend on that difference.
    const std::string disc = folder + BuiltDiscName(o.level);
    const PartProgress progress = partProgress();
    Report(JOB_PROGRESS_STAGE, JOB_STAGE_BUILD);
    partBegin("Building the disc");
    if (author) {
        // The old record goes before the disc is touched and the new one is saved after authoring
        // has succeeded. A run that fails or is cancelled in between leaves no record, so neither
        // Write nor a reuse takes a half-made disc for a finished one.
        DeleteBuildRecord(folder);
        std::string problem;
        const HRESULT hr = AuthorDisc(folder, r, disc, progress, &problem);
        if (FAILED(hr)) return fail(JOBERR_AUTHORING_FAILED, hr);
        if (!SaveBuildRecord(folder, r)) return fail(JOBERR_WORK_FOLDER, HRESULT_FROM_WIN32(GetLastError()));
    }
    // Brings the part to its end also when nothing had to be authored. If 100 was already
    // reported, partProgress drops the repeat.
    progress(100);
    partEnd("The disc is built");
    event(JOB_EVENT_OUTPUT_MADE, JOB_OUTPUT_BUILD);

    if (o.makeFolder) Report(JOB_PROGRESS_STAGE, JOB_STAGE_FOLDER);
    if (o.makeFolder && o.level != JOB_LEVEL_DVD) {
        // The empty part is still begun and ended, because Estimate counts a folder part without
        // looking at the level.
        partBegin("No DVD folder: a DVD folder is made for DVDs only");
        partEnd("No DVD folder");
    } else if (o.makeFolder) {
        if (o.folderPath.empty()) return fail(JOBERR_FOLDER_NAME, E_INVALIDARG);
        partBegin("Writing the DVD folder");
        const HRESULT hr = CopyDvdFolder(disc + "\\VIDEO_TS", o.folderPath, progress);
        if (FAILED(hr)) return fail(JOBERR_FOLDER_FAILED, hr);
        partEnd("The DVD folder is written");
        event(JOB_EVENT_OUTPUT_MADE, JOB_OUTPUT_FOLDER);
    }
    if (o.makeImage) {
        // The last four characters in lower case, so "show.IXA" gives ".ixa". A path of four
        // characters or fewer gives an empty ending.
        const std::string ext = Lower(o.imagePath.size() > 4 ? o.imagePath.substr(o.imagePath.size() - 4) : "");
        const bool mode2 = ext == ".ixa" || ext == ".ixb";
        // The two endings .ixa and .ixb belong to the CD levels and no others are taken there; a
        // DVD takes any ending but these two. So an SVCD to "a.iso" and a DVD to "a.ixa" are both
        // refused, before a file is touched.
        if (o.imagePath.empty() || (o.level != JOB_LEVEL_DVD && !mode2) || (o.level == JOB_LEVEL_DVD && mode2))
            return fail(JOBERR_IMAGE_NAME, E_INVALIDARG);
        Report(JOB_PROGRESS_STAGE, JOB_STAGE_IMAGE);
        partBegin("Writing the disc image");
        HRESULT hr;
        // Three ways to an image: a DVD is packed from its folder, an .ixb is a plain copy of the
        // built file, and an .ixa is authored again from the streams straight into the target
        // path.
        if (o.level == JOB_LEVEL_DVD) {
            hr = WriteDvdImage(disc, VolumeName(r.options.name, o.level), o.imagePath, progress);
        } else if (ext == ".ixb") {
            hr = CopyFileA(disc.c_str(), o.imagePath.c_str(), FALSE) ? S_OK : HRESULT_FROM_WIN32(GetLastError());
        } else {
            std::string problem;
            hr = AuthorDisc(folder, r, o.imagePath, progress, &problem);
        }
        if (FAILED(hr)) {
            // hr already holds the cause, so the delete cannot disturb it.
            DeleteFileA(o.imagePath.c_str());  // no half image is left for a player
            return fail(JOBERR_IMAGE_FAILED, hr);
        }
        progress(100);
        partEnd("The disc image is written");
        event(JOB_EVENT_OUTPUT_MADE, JOB_OUTPUT_IMAGE);
    }
    // A good Build sends a result but no JOB_EVENT_JOB_ENDED. That event comes from Write, which
    // sends it even when burning is switched off.
    Report(JOB_PROGRESS_RESULT, 1);
    return 1;
}

HRESULT DiscJobService::burnImage(const Recorder& r, const std::string& image, bool simulate, int speedKBps,
                                  bool underrun, const PartProgress& progress) {
    // Both pointers below start as null because either step may fail; the releases at the end test
    // them, and every path after the device is found runs through those releases.
    IEngineDevice* device = nullptr;
    HRESULT hr = FindEngineDevice(r.letter, &device);
    if (FAILED(hr)) return hr;
    IEngineDeviceControl* control = nullptr;
    IEngineImageBurner* burner = nullptr;
    hr = device->QueryInterface(IID_IEngineDeviceControl, (void**)&control);
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_EngineDeviceClient, nullptr, CLSCTX_INPROC_SERVER, IID_IEngineImageBurner,
                              (void**)&burner);
    if (SUCCEEDED(hr)) {
        // The results of these two settings are not looked at: a device that refuses one still
        // gets the burn. A speed of 0 means no speed was resolved, and the device keeps the one it
        // has.
        device->SetBurnProof(underrun ? 1 : 0);
        if (speedKBps > 0) control->SetSpeed(speedKBps, 0);
        PartSink sink(progress);
        // The sink lives on the stack and refers to the progress function, so Burn must be done
        // with it when it returns.
        hr = burner->Burn(image.c_str(), control, &sink, simulate ? ENGINE_BURN_SIMULATE : 0, 0);
        if (SUCCEEDED(hr)) progress(100);
    }
    if (burner) burner->Release();
    if (control) control->Release();
    device->Release();
    return hr;
}

bool DiscJobService::waitForBlankDisc(const Recorder& r) {
    // Looks again about four times a second and has no time limit, since the user may take long to
    // change the disc. Only a cancel makes it return false, and Write turns that into E_ABORT.
    while (!m_cancel.load()) {
        const DiscFacts d = ReadDisc(r);
        if (d.read && d.blank) return true;
        Sleep(250);
    }
    return false;
}

BYTE DiscJobService::Write(int, CafErrorInfo* error) {
    RunningFlag running(m_running);
    if (!running.got()) {
        SetError(error, JOBERR_JOB_RUNNING, kJob, 0, 10);
        return 0;
    }
    ComScope com;
    const Options o = options();
    const std::string folder = BuildFolder(workPath());
    auto fail = [&](int code, HRESULT hr) {
        SetError(error, hr == E_ABORT || m_cancel ? JOBERR_CANCELLED : CodeOfResult(hr, code), kJob, (DWORD)hr, 10);
        Report(JOB_PROGRESS_RESULT, 0);
        event(JOB_EVENT_JOB_ENDED, 0);
        return (BYTE)0;
    };
    Report(JOB_PROGRESS_STARTED, o.level);
    BuildRecord r;
    // Write starts from the record that Build saved. Without one, or with one for another level,
    // there is nothing to burn.
    if (!LoadBuildRecord(folder, &r) || r.level != o.level) return fail(JOBERR_NO_BUILD, E_FAIL);
    // Burning switched off is a success, not an error, and needs no recorder.
    if (!o.burn) {
        Report(JOB_PROGRESS_RESULT, 1);
        event(JOB_EVENT_JOB_ENDED, 1);
        return 1;
    }
    Recorder rec;
    if (!selected(&rec, error)) {
        Report(JOB_PROGRESS_RESULT, 0);
        return 0;
    }
    // The stored speed is an index into the recorder's list, so it is turned into KB/s here from a
    // fresh list. If the list fails or has become shorter than the index, speed stays 0 and
    // burnImage sets none.
    int speed = 0;
    {
        std::vector<Speed> speeds;
        int index;
        {
            std::lock_guard<std::mutex> hold(m_lock);
            index = m_speed;
        }
        if (SUCCEEDED(jobs::ListSpeeds(rec, &speeds)) && index >= 0 && index < (int)speeds.size())
            speed = (int)speeds[index].kbps;
    }
    std::string image = folder + BuiltDiscName(o.level);
    // Empty for the CD levels, whose built file is burned directly. That emptiness also switches
    // off the image step and the delete below.
    const std::string made = o.level == JOB_LEVEL_DVD ? folder + "disc.iso" : "";
    HRESULT hr = S_OK;
    for (int copy = 1; copy <= o.copies && SUCCEEDED(hr); ++copy) {
        if (copy > 1) {
            // The first copy goes to the disc already in the recorder. For each later one the tray
            // opens and the loop waits until a blank disc can be read.
            SetTray(rec, true);
            Report(JOB_PROGRESS_TEXT, (int)(INT_PTR) "Insert a blank disc for the next copy");
            if (!waitForBlankDisc(rec)) {
                hr = E_ABORT;
                break;
            }
        }
        // Pass 0 is the test, pass 1 the real write. Two copies with testing run as test, write,
        // test, write, each as a part of its own; a failed test stops the loops before the disc is
        // written.
        for (int pass = o.testWrite ? 0 : 1; pass < 2 && SUCCEEDED(hr); ++pass) {
            Report(JOB_PROGRESS_STAGE, pass == 0 ? JOB_STAGE_TEST_WRITE : JOB_STAGE_WRITE);
            partBegin(pass == 0 ? "Testing the write" : "Writing the disc");
            // A DVD is written from an image of its folder, made in the
            // first half of the first part.
            const PartProgress whole = partProgress();
            int base = 0, span = 100;
            // True at most once in a job: afterwards image equals made, and the later passes and
            // copies burn the same file.
            if (!made.empty() && image != made) {
                const PartProgress half = [&](int p) { return whole(p / 2); };
                hr = WriteDvdImage(image, VolumeName(r.options.name, o.level), made, half);
                // Leaves the pass loop only; the failed hr then ends the copy loop as well.
                if (FAILED(hr)) break;
                image = made;
                base = span = 50;
            }
            // After an image was made, base and span are 50, so 40 percent of the burn shows as 50
            // + 40 * 50 / 100 = 70. In the other parts they are 0 and 100 and the number passes
            // unchanged.
            const PartProgress rest = [&](int p) { return whole(base + p * span / 100); };
            hr = burnImage(rec, image, pass == 0, speed, o.underrun, rest);
            if (SUCCEEDED(hr)) {
                partEnd(pass == 0 ? "The test write passed" : "The disc is written");
                // A passed test leaves nothing on the disc, so only the real write counts as an
                // output.
                if (pass == 1) event(JOB_EVENT_OUTPUT_MADE, JOB_OUTPUT_DISC);
            }
        }
    }
    // Success, failure and cancel all come through here, so the temporary image does not outlive
    // the call.
    if (!made.empty()) DeleteFileA(made.c_str());
    if (FAILED(hr)) return fail(JOBERR_WRITE_FAILED, hr);
    if (o.eject) SetTray(rec, true);
    Report(JOB_PROGRESS_RESULT, 1);
    event(JOB_EVENT_JOB_ENDED, 1);
    return 1;
}

BYTE DiscJobService::Erase(int, int, CafErrorInfo* error) {
    RunningFlag running(m_running);
    if (!running.got()) {
        SetError(error, JOBERR_JOB_RUNNING, kJob, 0, 4);
        return 0;
    }
    ComScope com;
    Recorder rec;
    // No start has been reported yet, so a missing recorder needs just the error that selected
    // fills in.
    if (!selected(&rec, error)) return 0;
    Report(JOB_PROGRESS_STARTED, 0);
    // Erase tells the sink its outcome through JOB_EVENT_ERASED with 0 or 1, not through the
    // job-ended event that Build and Write use.
    auto failed = [&](int code, HRESULT hr) {
        SetError(error, CodeOfResult(hr, code), kRec, (DWORD)hr, 4);
        Report(JOB_PROGRESS_RESULT, 0);
        event(JOB_EVENT_ERASED, 0);
        return (BYTE)0;
    };
    const DiscFacts d = ReadDisc(rec);
    if (!d.read) return failed(JOBERR_NO_DISC, ENGINE_E_NO_MEDIUM);
    // The disc kind is checked before the device is asked for. IsSupported answers JOB_OPT_ERASE
    // with the same four flags, so a change here belongs there too.
    if (!(d.flags & (ENGINE_DISC_CDRW | ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO | ENGINE_DISC_DVDPLUSRW)))
        return failed(JOBERR_NOT_ERASABLE, ENGINE_E_NOT_ERASABLE);
    IEngineDevice* device = nullptr;
    HRESULT hr = FindEngineDevice(rec.letter, &device);
    if (FAILED(hr)) return failed(JOBERR_ERASE_FAILED, hr);
    partBegin("Erasing the disc");
    const PartProgress progress = partProgress();
    PartSink sink(progress);
    hr = device->Erase(0, &sink);
    // Released before hr is tested, so both outcomes give the device back.
    device->Release();
    if (FAILED(hr)) return failed(JOBERR_ERASE_FAILED, hr);
    partEnd("The disc is erased");
    event(JOB_EVENT_ERASED, 1);
    return 1;
}

// ---------------------------------------------------------------------------
// IDiscRecorder

void DiscJobService::readRecorders() {
    std::vector<Recorder> list;
    int mediaClass;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        mediaClass = m_mediaClass;
    }
    // The scan runs between two short locks, so other calls are not held up by it. The jobs::
    // prefix is needed because the member of the same name hides the free function.
    jobs::ListRecorders(mediaClass, &list);
    std::lock_guard<std::mutex> hold(m_lock);
    // The selection is carried over by drive letter, since indexes shift: with D at 0 and a list
    // that becomes C, D, the selection moves to 1. If the letter has gone it falls to the first
    // recorder, or to -1 with an empty list.
    char current = m_selected >= 0 && m_selected < (int)m_recorders.size() ? m_recorders[m_selected].letter : 0;
    m_recorders = list;
    m_selected = list.empty() ? -1 : 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].letter == current) m_selected = (int)i;
}

// Hands out a copy, so callers can talk to the device for as long as it takes without holding
// m_lock. Several callers pass a null error and just use the return value.
bool DiscJobService::selected(Recorder* r, CafErrorInfo* error) const {
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_selected < 0 || m_selected >= (int)m_recorders.size()) {
        SetError(error, JOBERR_NO_RECORDER, kRec);
        return false;
    }
    *r = m_recorders[m_selected];
    return true;
}

BYTE DiscJobService::SetMediaClass(int mediaClass, int) {
    // Other classes are refused before the stored one changes. An accepted one rereads the list at
    // once, so indexes the caller got earlier may no longer fit.
    if (mediaClass != 1 && mediaClass != 2) return 0;
    ComScope com;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_mediaClass = mediaClass;
    }
    readRecorders();
    return 1;
}

BYTE DiscJobService::Refresh(int, int) {
    ComScope com;
    readRecorders();
    return 1;
}

// Called twice by a client: with null entries it gives the number of recorders, then with entries
// *count is the room on entry and the number filled in on return. Three recorders and room for two
// give two entries. The list is the stored one; Refresh rereads it.
BYTE DiscJobService::ListRecorders(WORD* count, JOB_RECORDER_ENTRY* entries, int) {
    if (!count) return 0;
    ComScope com;
    std::vector<Recorder> list;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        // Copied because the loop below reads the disc in each recorder, which should not happen
        // under the lock.
        list = m_recorders;
    }
    if (!entries) {
        *count = (WORD)list.size();
        return 1;
    }
    const size_t n = list.size() < *count ? list.size() : *count;
    for (size_t i = 0; i < n; ++i) {
        JOB_RECORDER_ENTRY& e = entries[i];
        memset(&e, 0, sizeof e);
        // Cuts a long name to the field and still ends it with a zero.
        lstrcpynA(e.szName, list[i].name.c_str(), sizeof e.szName);
        e.szDrive[0] = list[i].letter;
        e.szDrive[1] = ':';
        e.dwCaps = list[i].caps;
        e.dwBufferKB = BufferKB(list[i]);
        e.dwDiscType = (DWORD)ReadDisc(list[i]).type;
    }
    *count = (WORD)n;
    return 1;
}

// Works in the same two steps as ListRecorders, but asks the selected recorder for its speeds at
// each call, so the list can differ between the two.
BYTE DiscJobService::ListSpeeds(WORD* count, JOB_SPEED_ENTRY* entries, CafErrorInfo* error) {
    if (!count) {
        SetError(error, JOBERR_BAD_ARGUMENT, kRec);
        return 0;
    }
    ComScope com;
    Recorder r;
    if (!selected(&r, error)) return 0;
    std::vector<Speed> speeds;
    const HRESULT hr = jobs::ListSpeeds(r, &speeds);
    if (FAILED(hr)) {
        SetResultError(error, hr, JOBERR_ENGINE, kRec, 3);
        return 0;
    }
    if (!entries) {
        *count = (WORD)speeds.size();
        return 1;
    }
    const size_t n = speeds.size() < *count ? speeds.size() : *count;
    for (size_t i = 0; i < n; ++i) {
        JOB_SPEED_ENTRY& e = entries[i];
        memset(&e, 0, sizeof e);
        lstrcpynA(e.szText, speeds[i].text.c_str(), sizeof e.szText);
        e.bMaximum = speeds[i].maximum ? 1 : 0;
        e.dwKBps = speeds[i].kbps;
        e.dwPerX = speeds[i].perX;
    }
    *count = (WORD)n;
    return 1;
}

BYTE DiscJobService::SelectRecorder(int index, int, int) {
    std::lock_guard<std::mutex> hold(m_lock);
    if (index < 0 || index >= (int)m_recorders.size()) return 0;
    // A speed index means something only in one recorder's list, so another recorder starts at 0.
    // Selecting the same one again keeps the chosen speed.
    if (m_selected != index) m_speed = 0;
    m_selected = index;
    return 1;
}

// With no recorder *index still gets -1, along with a return of 0.
BYTE DiscJobService::GetRecorder(int* index, int) {
    if (!index) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    *index = m_selected;
    return m_selected >= 0 ? 1 : 0;
}

BYTE DiscJobService::SelectSpeed(int index, int) {
    ComScope com;
    Recorder r;
    if (!selected(&r, nullptr)) return 0;
    std::vector<Speed> speeds;
    // The index is checked against a fresh list before it is stored, and a failed call keeps the
    // old speed. Write checks it again, because the list may change by then.
    if (FAILED(jobs::ListSpeeds(r, &speeds)) || index < 0 || index >= (int)speeds.size()) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    m_speed = index;
    return 1;
}

// The buffer needs room for three characters: letter, colon and the closing zero.
BYTE DiscJobService::GetDrive(char* drive, int) {
    Recorder r;
    if (!drive || !selected(&r, nullptr)) return 0;
    drive[0] = r.letter;
    drive[1] = ':';
    drive[2] = 0;
    return 1;
}

BYTE DiscJobService::ShowSettings(HWND owner, int) {
    ComScope com;
    Recorder r;
    if (!selected(&r, nullptr)) return 0;
    int speed;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        speed = m_speed;
    }
    // The dialog works on a local copy with no lock held while it is open. The speed is stored
    // only if the dialog reports success.
    if (!ShowRecorderSettings(owner, r, &speed)) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    m_speed = speed;
    return 1;
}

// Sorts a device message into *result: 2 when the set of recorders changed, 3 when a volume came
// or went in one of them, 0 for the rest. The recorders are compared on each call, whatever the
// message was.
BYTE DiscJobService::DeviceChange(int* result, WPARAM wParam, LPARAM lParam, int) {
    if (!result) return 0;
    *result = 0;
    ComScope com;
    std::string before, after;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        for (const Recorder& r : m_recorders) before += r.letter;
    }
    std::vector<Recorder> list;
    int mediaClass;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        mediaClass = m_mediaClass;
    }
    if (FAILED(jobs::ListRecorders(mediaClass, &list))) return 0;
    for (const Recorder& r : list) after += r.letter;
    // The letters are compared as strings, so "DE" against "D" is a change, and so is another
    // order. The selection then starts again at the first recorder with speed 0.
    if (before != after) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_recorders = list;
        m_selected = list.empty() ? -1 : 0;
        m_speed = 0;
        *result = 2;
        return 1;
    }
    if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && lParam) {
        // Read as the common header first; the volume fields exist only after the type has said
        // so.
        const DEV_BROADCAST_HDR* h = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
        if (h->dbch_devicetype == DBT_DEVTYP_VOLUME) {
            const DWORD units = reinterpret_cast<const DEV_BROADCAST_VOLUME*>(lParam)->dbcv_unitmask;
            for (const Recorder& r : list) {
                // Bit 0 of the mask is drive A, so D is bit 3 and the mask value 8. A letter
                // outside A to Z gives -1 and is skipped before the shift.
                const int bit = r.letter >= 'A' && r.letter <= 'Z' ? r.letter - 'A' : -1;
                if (bit >= 0 && (units & (1u << bit))) *result = 3;
            }
        }
    }
    return 1;
}

namespace {

// Only the first character counts, in either case, so "d:" and "D:\" both find D. Both callers
// pass m_recorders and so must hold m_lock. *r is left alone when nothing matches.
bool recorderOfDrive(const std::vector<Recorder>& list, const char* drive, Recorder* r) {
    if (!drive || !drive[0]) return false;
    const char letter = (char)toupper((unsigned char)drive[0]);
    for (const Recorder& x : list)
        if (x.letter == letter) {
            *r = x;
            return true;
        }
    return false;
}

}  // namespace

// Works on any recorder in the list, not just the selected one. The tray moves after the lock is
// released.
BYTE DiscJobService::CloseTray(const char* drive, int, int, int) {
    ComScope com;
    Recorder r;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!recorderOfDrive(m_recorders, drive, &r)) return 0;
    }
    return SUCCEEDED(SetTray(r, false)) ? 1 : 0;
}

BYTE DiscJobService::OpenTray(const char* drive, int, int, int) {
    ComScope com;
    Recorder r;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (!recorderOfDrive(m_recorders, drive, &r)) return 0;
    }
    return SUCCEEDED(SetTray(r, true)) ? 1 : 0;
}

BYTE DiscJobService::GetDiscType(int* type, int) {
    // *type is set to JOB_DISC_NONE before the recorder is looked up, so a caller that ignores the
    // return value still reads a defined one.
    if (!type) return 0;
    ComScope com;
    Recorder r;
    *type = JOB_DISC_NONE;
    if (!selected(&r, nullptr)) return 0;
    *type = ReadDisc(r).type;
    return 1;
}

// In this call and the two after it, a return of 0 means a null pointer or no recorder; the answer
// itself is in *result.
BYTE DiscJobService::IsDiscReady(BYTE* result, int) {
    if (!result) return 0;
    ComScope com;
    Recorder r;
    *result = 0;
    if (!selected(&r, nullptr)) return 0;
    *result = ReadDisc(r).read ? 1 : 0;
    return 1;
}

BYTE DiscJobService::IsDiscBlank(BYTE* result, int) {
    if (!result) return 0;
    ComScope com;
    Recorder r;
    *result = 0;
    if (!selected(&r, nullptr)) return 0;
    // A disc that could not be read is not taken for a blank one.
    const DiscFacts d = ReadDisc(r);
    *result = d.read && d.blank ? 1 : 0;
    return 1;
}

BYTE DiscJobService::IsDiscErasable(BYTE* result, int) {
    if (!result) return 0;
    ComScope com;
    Recorder r;
    *result = 0;
    if (!selected(&r, nullptr)) return 0;
    const DiscFacts d = ReadDisc(r);
    *result = d.read && d.erasable ? 1 : 0;
    return 1;
}

BYTE DiscJobService::GetDiscInfo(BYTE* valid, int* type, int* sizeA, int* sizeB, WORD* state,
                                 CafErrorInfo* error) {
    // All five outputs are required. They are cleared before the recorder is looked up, so a
    // missing recorder leaves them as "no disc". With a recorder the call returns 1 even if the
    // disc is unreadable, and *valid then says 0.
    if (!valid || !type || !sizeA || !sizeB || !state) {
        SetError(error, JOBERR_BAD_ARGUMENT, kRec, 0, 22);
        return 0;
    }
    ComScope com;
    Recorder r;
    *valid = 0;
    *type = JOB_DISC_NONE;
    *sizeA = *sizeB = 0;
    *state = 0;
    if (!selected(&r, error)) return 0;
    const DiscFacts d = ReadDisc(r);
    *valid = d.read ? 1 : 0;
    *type = d.type;
    *sizeA = d.capacityMB;
    *sizeB = d.roomMB;
    *state = (WORD)d.state;
    return 1;
}

// ---------------------------------------------------------------------------
// IDiscJobOptions

BYTE DiscJobService::IsSupported(BYTE* supported, int option, int) {
    // Unknown options also return 1, with *supported at 0; only a null pointer fails the call.
    // Where the answer depends on hardware, no recorder means not supported.
    if (!supported) return 0;
    *supported = 0;
    ComScope com;
    Recorder r;
    const bool have = selected(&r, nullptr);
    switch (option) {
    case JOB_OPT_ERASE:
        if (have) {
            const DiscFacts d = ReadDisc(r);
            *supported = d.read && (d.flags & (ENGINE_DISC_CDRW | ENGINE_DISC_DVDRW_SEQ | ENGINE_DISC_DVDRW_RO |
                                               ENGINE_DISC_DVDPLUSRW)) ? 1 : 0;
        }
        return 1;
    case JOB_OPT_UNDERRUN: *supported = have && (r.caps & ENGINE_CAP_BURN_PROOF) ? 1 : 0; return 1;
    // Needs both sides: the recorder must be able to test, and the disc must not be one of the
    // DVD+R, DVD+RW or double-layer types.
    case JOB_OPT_TEST_WRITE:
        if (have && (r.caps & ENGINE_CAP_TEST_WRITE)) {
            const int t = ReadDisc(r).type;
            *supported = t != JOB_DISC_DVD_PLUS_R && t != JOB_DISC_DVD_PLUS_RW && t != JOB_DISC_DVD_DL ? 1 : 0;
        }
        return 1;
    case JOB_OPT_LEAVE_OPEN: *supported = 0; return 1;  // players read finalised video discs only
    case JOB_OPT_EJECT: *supported = have ? 1 : 0; return 1;
    case JOB_OPT_RESET: case JOB_OPT_VOLUME_NAME: case JOB_OPT_FOLDER_PATH: case JOB_OPT_IMAGE_PATH:
    case JOB_OPT_WORK_PATH: case JOB_OPT_LEVEL: case JOB_OPT_COPIES: case JOB_OPT_SETTINGS_CHANGED:
    case JOB_OPT_MENU: case JOB_OPT_SHORT_NAMES: case JOB_OPT_REPEAT: case JOB_OPT_AFTER_PLAY:
        *supported = 1;
        return 1;
    default: return 1;
    }
}

BYTE DiscJobService::SetOption(int flag, const void* value, int option, CafErrorInfo* error) {
    // The option number goes into the error as its detail, so the caller can tell which setting
    // was refused.
    auto bad = [&](int code) {
        SetError(error, code, kJob, (DWORD)option, 2);
        return (BYTE)0;
    };
    // How value is read depends on the option: as text, as a pointer to int, or not at all where
    // flag carries the setting. The wrong kind cannot be detected here.
    const char* text = static_cast<const char*>(value);
    const int* number = static_cast<const int*>(value);
    std::lock_guard<std::mutex> hold(m_lock);
    Options& o = m_options;
    switch (option) {
    // Back to the defaults, except for the work path, the level and the three output switches.
    case JOB_OPT_RESET: {
        Options fresh;
        fresh.workPath = o.workPath;
        fresh.level = o.level;
        fresh.makeImage = o.makeImage;  // the output switches have their own slots
        fresh.makeFolder = o.makeFolder;
        fresh.burn = o.burn;
        o = fresh;
        return 1;
    }
    case JOB_OPT_VOLUME_NAME:
        if (!text) return bad(JOBERR_BAD_ARGUMENT);
        // A name over 32 characters is refused, not cut. An empty one is allowed and makes Build
        // use the project's name.
        if (strlen(text) > 32) return bad(JOBERR_NAME_REFUSED);
        o.name = text;
        return 1;
    case JOB_OPT_FOLDER_PATH:
    case JOB_OPT_IMAGE_PATH:
    case JOB_OPT_WORK_PATH:
        // MAX_PATH is 260 and counts the closing zero, so 259 characters are the longest path
        // taken.
        if (!text || strlen(text) >= MAX_PATH) return bad(JOBERR_BAD_ARGUMENT);
        (option == JOB_OPT_FOLDER_PATH ? o.folderPath : option == JOB_OPT_IMAGE_PATH ? o.imagePath : o.workPath) = text;
        // Before Init the path is just stored. m_lock is held during this call, so RegisterJob
        // must not come back into a method that takes it.
        if (option == JOB_OPT_WORK_PATH && m_initialised) RegisterJob(text, this);
        return 1;
    case JOB_OPT_LEVEL:
        if (!number) return bad(JOBERR_BAD_ARGUMENT);
        if (!validLevel(*number)) return bad(JOBERR_LEVEL);
        o.level = *number;
        return 1;
    case JOB_OPT_COPIES:
        // The range keeps Estimate small: 100 tested copies with folder and image make 203 parts.
        if (!number || *number < 1 || *number > 100) return bad(JOBERR_BAD_ARGUMENT);
        o.copies = *number;
        return 1;
    case JOB_OPT_UNDERRUN: o.underrun = flag != 0; return 1;
    case JOB_OPT_TEST_WRITE: o.testWrite = flag != 0; return 1;
    case JOB_OPT_LEAVE_OPEN: o.leaveOpen = flag != 0; return 1;
    case JOB_OPT_EJECT: o.eject = flag != 0; return 1;
    case JOB_OPT_SETTINGS_CHANGED: o.settingsChanged = flag != 0; return 1;
    case JOB_OPT_SHORT_NAMES: o.shortNames = flag != 0; return 1;
    // These two arrive through value, unlike the switches above, which arrive through flag.
    case JOB_OPT_MENU:
    case JOB_OPT_REPEAT:
        if (!number) return bad(JOBERR_BAD_ARGUMENT);
        (option == JOB_OPT_MENU ? o.menu : o.repeat) = *number != 0;
        return 1;
    case JOB_OPT_AFTER_PLAY:
        if (!number || *number < 1 || *number > 3) return bad(JOBERR_BAD_ARGUMENT);
        o.afterPlay = *number;
        return 1;
    default: return bad(JOBERR_OPTION_UNKNOWN);
    }
}

// The three output switches change just the stored options. A Build or Write that has already
// taken its copy does not see the change.
BYTE DiscJobService::SetMakeImage(BOOL on, int) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_options.makeImage = on != FALSE;
    return 1;
}

BYTE DiscJobService::SetMakeFolder(BOOL on, int) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_options.makeFolder = on != FALSE;
    return 1;
}

BYTE DiscJobService::SetBurn(BOOL on, int) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_options.burn = on != FALSE;
    return 1;
}

}  // namespace jobs
