// The job-service tests' client, fixtures and job run.

#include "JobTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "testkit/AudioFiles.h"
#include "testkit/TempDir.h"

namespace jobtest {

// If the factory refuses, m_p stays null and the reason stays in error. get() and as() then give
// null, and the destructor has nothing to free.
Obj::Obj(const GUID& clsid) {
    void* p = nullptr;
    if (CafObjectFactory::afCreateObject(clsid, &p, &error)) m_p = static_cast<IafServiceObject*>(p);
}

Obj::~Obj() {
    if (m_p) CafObjectFactory::afFreeObject((void**)&m_p, nullptr);
}

BOOL Client::OnProgress(int* code, int* a, int*, void*) {
    Call c{*code, *a, {}};
    // For these three codes the number is the address of a text, with 0 for no text. The
    // characters are copied now because the record outlives the call. For other codes the number
    // is kept as it is and the text stays empty.
    if ((*code == JOB_PROGRESS_PART_BEGIN || *code == JOB_PROGRESS_PART_END || *code == JOB_PROGRESS_TEXT) && *a)
        c.text = reinterpret_cast<const char*>((INT_PTR)*a);
    std::function<void()> hook;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_calls.push_back(c);
        // The part's text only has to begin with onPartText, so an empty onPartText matches the
        // first part that begins. The hook is taken out under the lock and cleared, so it runs
        // once until a test sets it again.
        if (onPart && *code == JOB_PROGRESS_PART_BEGIN && c.text.compare(0, onPartText.size(), onPartText) == 0) {
            hook = onPart;
            onPart = nullptr;
        }
    }
    // The hook runs after the lock is released: m_lock is not recursive, so a hook that called
    // calls() or clear() under it would block itself.
    if (hook) hook();
    return TRUE;
}

BOOL Client::OnEngineEvent(int event, int value, int) {
    std::lock_guard<std::mutex> hold(m_lock);
    m_events.emplace_back(event, value);
    return TRUE;
}

// A copy is returned, so a test can walk the list while further progress calls are being added.
std::vector<Client::Call> Client::calls() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_calls;
}

std::vector<std::pair<int, int>> Client::events() const {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_events;
}

std::vector<std::string> Client::parts() const {
    std::vector<std::string> out;
    // calls() takes the lock itself; holding it here as well would deadlock.
    for (const Call& c : calls())
        if (c.code == JOB_PROGRESS_PART_BEGIN) out.push_back(c.text);
    return out;
}

// Only the records go; a hook that has not run yet stays set.
void Client::clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    m_calls.clear();
    m_events.clear();
}

namespace {

// A 24-bit bitmap file of a colour field with a bright band that moves
// with the index, so that every picture differs.
void writeBitmap(const std::string& path, int width, int height, int hue, int index) {
    // Bitmap rows are padded to a multiple of four bytes: 640 pixels need 1920 bytes as they are,
    // while 5 pixels need 15 and take 16.
    const int row = (width * 3 + 3) & ~3;
    std::string data((size_t)row * height, '\0');
    // The hue wraps at 360 and becomes an angle of roughly one full turn. The three channels are
    // about a third of a turn apart, and each stays between 7 and 247, so the casts below cannot
    // overflow a byte.
    const double h = (hue % 360) / 60.0;
    const int r = (int)(127 + 120 * std::cos(h)), g = (int)(127 + 120 * std::cos(h - 2.1)),
              b = (int)(127 + 120 * std::cos(h + 2.1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bands are 40 pixels wide and come every 160. Index 0 lights columns 0 to 39, index 1
            // columns 120 to 159; the pattern returns after four pictures, where only the hue
            // still differs.
            const bool band = (x / 40 + index) % 4 == 0;
            char* p = &data[(size_t)y * row + x * 3];
            // Bytes go in the bitmap order blue, green, red. A band takes the inverse of the base
            // colour; elsewhere blue grows with the row and red with the column.
            p[0] = (char)(band ? 255 - b : b * y / height);
            p[1] = (char)(band ? 255 - g : g);
            p[2] = (char)(band ? 255 - r : r * x / width);
        }
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + (DWORD)data.size();
    ih.biSize = sizeof ih;
    ih.biWidth = width;
    // A positive height means the rows are stored from the bottom up, so row 0 above is the lowest
    // line of the picture.
    ih.biHeight = height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::ofstream f(path, std::ios::binary);
    f.write((const char*)&fh, sizeof fh);
    f.write((const char*)&ih, sizeof ih);
    f.write(data.data(), data.size());
}

}  // namespace

std::vector<std::string> MakePhotos(const std::string& folder, const std::string& name, int count, int hue) {
    testkit::makeDirs(folder);
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(folder + "\\" + name + "_" + std::to_string(i + 1) + ".bmp");
        // File names count from 1 but the band index from 0. Hues step by 40: a start of 150 gives
        // 150, 190 and 230.
        writeBitmap(out.back(), 640, 480, hue + i * 40, i);
    }
    return out;
}

std::string MakeTone(const std::string& path, double seconds) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete when
    // the path is returned.
    std::ofstream(path, std::ios::binary)
        << testkit::wavFileBytes(1, 2, 16, 44100, testkit::toneFrames(44100, 2, (int)(44100 * seconds), 440, 0.3));
    return path;
}

std::string MakeShow(const std::string& folder, const std::string& name, int slides, double seconds, int hue,
                     bool sound) {
    const std::vector<std::string> photos = MakePhotos(folder, name, slides, hue);
    std::string doc = "TalixSlideShow 1\r\n";
    char line[64];
    std::snprintf(line, sizeof line, "%.2f", seconds);
    for (int i = 0; i < slides; ++i) {
        // Cutting the folder and its backslash leaves a bare file name such as first_1.bmp, so the
        // document refers to pictures beside itself.
        doc += "Item\r\nFile " + photos[i].substr(folder.size() + 1) + "\r\nDuration " + line + "\r\n";
        // The first slide has none before it to fade from, so three slides get two transitions.
        if (i > 0) doc += "Transition 1 0.3\r\n";
        doc += "End\r\n";
    }
    if (sound) {
        // The tone lasts as long as the slides' durations together: three slides of 0.8 seconds
        // give 2.4 seconds.
        MakeTone(folder + "\\" + name + ".wav", slides * seconds);
        doc += "Sound\r\nStart 0\r\nFile " + name + ".wav\r\nEnd\r\n";
    }
    const std::string path = folder + "\\" + name + ".sls";
    std::ofstream(path, std::ios::binary) << doc;
    return path;
}

void FillProject(IafServiceObject* project, const std::vector<std::string>& shows, int kind, const char* name) {
    void* out = nullptr;
    project->afQuery(IID_ISlideShowProject, &out, nullptr);
    ISlideShowProject* p = static_cast<ISlideShowProject*>(out);
    p->Clear();
    for (const std::string& s : shows) p->AddShow(s.c_str(), nullptr);
    p->SetDiscKind(kind);
    p->SetName(name);
}

std::string ReadbackDir() {
    char dir[MAX_PATH] = {};
    // The call returns 0 for a variable that is not set, which gives the empty string that callers
    // test for.
    return GetEnvironmentVariableA("DISCJOBS_READBACK_DIR", dir, MAX_PATH) ? dir : "";
}

// The three interfaces are faces of the caller's service object and are not freed here. Service
// and client must outlive this run, since the destructor still calls Uninit on the job.
JobRun::JobRun(IafServiceObject* service, Client* client, const std::string& workPath) {
    void* out = nullptr;
    service->afQuery(IID_IDiscJob, &out, nullptr);
    job = static_cast<IDiscJob*>(out);
    service->afQuery(IID_IDiscRecorder, &out, nullptr);
    recorder = static_cast<IDiscRecorder*>(out);
    service->afQuery(IID_IDiscJobOptions, &out, nullptr);
    options = static_cast<IDiscJobOptions*>(out);
    w1 = writer1.as<IContentWriter>(IID_IContentWriter);
    w2 = writer2.as<IContentWriter>(IID_IContentWriter);
    job->Init(workPath.c_str(), client->sink(), client->callback(), 1, 0, 0);
}

JobRun::~JobRun() { job->Uninit(0, 0); }

JobResult JobRun::run(IafServiceObject* project, const JobSetup& s, int stopAfter) {
    JobResult r;
    IDiscProjectChecker* check = checker.as<IDiscProjectChecker>(IID_IDiscProjectChecker);
    // The project check: the item total, the item query, the checker.
    void* out = nullptr;
    project->afQuery(IID_IEngineProjectItems, &out, nullptr);
    IEngineProjectItems* items = static_cast<IEngineProjectItems*>(out);
    int a = 0, b = 0;
    items->CountLeadTitles(JOB_ITEMS_ON_DISC, &a, nullptr);
    items->CountShows(JOB_ITEMS_ON_DISC, &b, nullptr);
    project->afQuery(IID_IEngineProjectState, &out, nullptr);
    IEngineProjectState* state = static_cast<IEngineProjectState*>(out);
    BYTE changed = 0;
    state->IsChanged(&changed);
    // The update comes before the disc model is fetched, so the level read below is that of the
    // updated project.
    if (changed) state->Update(0);
    project->afQuery(IID_IEngineProjectDisc, &out, nullptr);
    IProjectDiscModel* model = nullptr;
    static_cast<IEngineProjectDisc*>(out)->GetDiscModel(&model);
    int itemQuery = 1;
    model->GetLevel(&itemQuery);
    // The checker gets one entry of 1 for each show counted on the disc.
    std::vector<int> ones(b, 1);
    BYTE ok = 0;
    int reason = 0;
    check->Check(&ok, &reason, s.level, b, itemQuery, ones.data(), a + b, 0, 0);
    // A refused project ends the run before any option is set or any writer starts. Slot 0 marks
    // it, with the checker's reason as the error code.
    if (!ok) {
        r.failedSlot = 0;
        r.error.dwCode = (DWORD)reason;
        return r;
    }
    // Reuse: the disc job has the word when the controller allows it.
    BYTE reusable = 0;
    // When the setup does not ask for reuse, the job is not asked either; reusable stays 0 and
    // everything is built anew.
    if (s.reuse) job->IsReusable(&reusable, &s.record, s.level, 0, &r.error);
    r.reused = reusable != 0;
    // The output switches, as the page pushes them when they change.
    options->SetMakeImage(s.makeImage, 0);
    options->SetMakeFolder(s.makeFolder, 0);
    options->SetBurn(s.burn, 0);
    // Estimates, before the job's options.
    int p1 = 0, p2 = 0, p3 = 0;
    // With a reused build the writers do not run below, so their estimates stay 0 and the total
    // holds only the disc job's own parts.
    if (!r.reused) {
        w1->Estimate(project, &p1, nullptr);
        w2->Estimate(project, &p2, nullptr);
    }
    job->Estimate(&p3, 2, 1, &s.record, b, 0);
    r.parts = p1 + p2 + p3;
    // The options, in the controller's order.
    options->SetOption(1, s.workPath.c_str(), JOB_OPT_WORK_PATH, nullptr);
    options->SetOption(0, &s.level, JOB_OPT_LEVEL, nullptr);
    options->SetOption(1, nullptr, JOB_OPT_RESET, nullptr);
    options->SetOption(1, s.name.c_str(), JOB_OPT_VOLUME_NAME, nullptr);
    // The three switches were already set before the estimate; setting them again after the reset
    // makes them hold for the build whatever the reset did.
    options->SetMakeImage(s.makeImage, 0);
    options->SetMakeFolder(s.makeFolder, 0);
    options->SetBurn(s.burn, 0);
    options->SetOption(1, s.imagePath.c_str(), JOB_OPT_IMAGE_PATH, nullptr);
    options->SetOption(1, s.folderPath.c_str(), JOB_OPT_FOLDER_PATH, nullptr);
    options->SetOption(1, &s.copies, JOB_OPT_COPIES, nullptr);
    options->SetOption(1, nullptr, JOB_OPT_UNDERRUN, nullptr);
    options->SetOption(0, nullptr, JOB_OPT_TEST_WRITE, nullptr);
    options->SetOption(0, nullptr, JOB_OPT_LEAVE_OPEN, nullptr);
    options->SetOption(0, nullptr, JOB_OPT_EJECT, nullptr);
    options->SetOption(0, nullptr, JOB_OPT_SHORT_NAMES, nullptr);
    // These locals are passed by address and live until run returns, so the addresses stay valid
    // through Build and Write.
    const int menu = s.contentMode != 0, afterPlay = 1, repeat = 0;
    options->SetOption(1, &menu, JOB_OPT_MENU, nullptr);
    options->SetOption(1, &afterPlay, JOB_OPT_AFTER_PLAY, nullptr);
    options->SetOption(1, &repeat, JOB_OPT_REPEAT, nullptr);
    options->SetOption(0, nullptr, JOB_OPT_SETTINGS_CHANGED, nullptr);
    static_cast<IContentWriterMode*>(writer2.as<IContentWriterMode>(IID_IContentWriterMode))->SetMode(s.contentMode, 0);
    w1->Prepare(s.workPath.c_str(), nullptr);
    w2->Prepare(s.workPath.c_str(), nullptr);
    job->Cancel(0, 0, 0);
    // The build thread's steps, then the write thread's.
    if (!r.reused) {
        // The first step that fails ends the run, leaving its error information in r.error and its
        // number in failedSlot.
        if (!w1->Run(project, nullptr, &r.error)) {
            r.failedSlot = 1;
            return r;
        }
        if (!w2->Run(project, nullptr, &r.error)) {
            r.failedSlot = 2;
            return r;
        }
    }
    // Build is called for a reused build too, with 1 as its third argument in place of 0.
    if (!job->Build(0, project, r.reused ? 1 : 0, &s.record, 0, 0, &r.error)) {
        r.failedSlot = 3;
        return r;
    }
    r.built = true;
    // A stopAfter of 3 ends here with built set, written clear and failedSlot still -1; the
    // default of 4 goes on to the write.
    if (stopAfter < 4) return r;
    if (!job->Write(0, &r.error)) {
        // A failed write leaves built set, so a test can tell it from a failed build.
        r.failedSlot = 10;
        return r;
    }
    r.written = true;
    return r;
}

}  // namespace jobtest
