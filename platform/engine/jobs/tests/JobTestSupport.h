#pragma once
// What the job-service tests share: objects made and freed through
// DvdClient, a client with the callback and sink faces that the burn page
// hands the disc job, slide shows made at test time, and the job run in
// the order the burn page's job controller calls the slots.

#include <DvdClient.h>
#include <engine/DiscJobServices.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace jobtest {

// A service object made by class id, freed when the holder goes.
class Obj {
public:
    explicit Obj(const GUID& clsid);
    ~Obj();
    Obj(const Obj&) = delete;
    Obj& operator=(const Obj&) = delete;
    IafServiceObject* get() const { return m_p; }
    template <class T>
    T* as(const GUID& iid) const {
        void* out = nullptr;
        return m_p && m_p->afQuery(iid, &out, nullptr) ? static_cast<T*>(out) : nullptr;
    }
    CafErrorInfo error = {};

private:
    IafServiceObject* m_p = nullptr;
};

// The burn page's faces as the disc job sees them: every progress call and
// event is kept, texts copied; a cancel can be asked at a code.
class Client : public IDiscJobCallback, public IBurnEngineSink {
public:
    BOOL STDMETHODCALLTYPE Ready() override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnProgress(int* code, int* a, int* b, void* reserved) override;
    void STDMETHODCALLTYPE Destroy() override {}
    BOOL STDMETHODCALLTYPE QueryItems(int* out) override {
        *out = 1;
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE OnEngineEvent(int event, int value, int reserved) override;

    IDiscJobCallback* callback() { return this; }
    IBurnEngineSink* sink() { return this; }

    struct Call {
        int code, a;
        std::string text;
    };
    std::vector<Call> calls() const;
    std::vector<std::pair<int, int>> events() const;
    // The part texts (code 7) in order.
    std::vector<std::string> parts() const;
    void clear();
    // Called on the first progress call with this code and text beginning.
    std::function<void()> onPart;
    std::string onPartText;

private:
    mutable std::mutex m_lock;
    std::vector<Call> m_calls;
    std::vector<std::pair<int, int>> m_events;
};

// A slide show document of `slides` pictures (drawn here as bitmaps, a
// colour each) of `seconds` each, with a tone under it when sound is set;
// returns the document's path.
std::string MakeShow(const std::string& folder, const std::string& name, int slides, double seconds, int hue,
                     bool sound);

// Photos drawn here as bitmaps (a colour each, from hue), and a tone of a
// length; their paths.
std::vector<std::string> MakePhotos(const std::string& folder, const std::string& name, int count, int hue);
std::string MakeTone(const std::string& path, double seconds);

// The job controller's run of one job, slot by slot.
struct JobSetup {
    int level = JOB_LEVEL_DVD;
    std::string workPath;
    std::string name = "SLIDES";
    bool burn = false, makeFolder = false, makeImage = false;
    std::string folderPath, imagePath;
    int copies = 1;
    int contentMode = 0;  // writer 2: 1 draws a menu
    bool reuse = false;   // the job controller decided the build may be kept
    JOB_ENGINE_RECORD record = {};
};

struct JobResult {
    bool built = false, written = false;
    int parts = 0;       // the estimate: writers and disc job
    bool reused = false; // the disc job said the build can serve again
    CafErrorInfo error = {};
    int failedSlot = -1;  // 1 writer 1, 2 writer 2, 3 build, 10 write
};

class JobRun {
public:
    JobRun(IafServiceObject* service, Client* client, const std::string& workPath);
    ~JobRun();
    // Runs a job on the project; stopAfter: the step after which it ends
    // (3 = build only).
    JobResult run(IafServiceObject* project, const JobSetup& setup, int stopAfter = 4);
    Obj writer1{CLSID_ShowWriter}, writer2{CLSID_MenuWriter}, checker{CLSID_DiscProjectChecker};
    IDiscJob* job = nullptr;
    IDiscRecorder* recorder = nullptr;
    IDiscJobOptions* options = nullptr;
    IContentWriter* w1 = nullptr;
    IContentWriter* w2 = nullptr;
};

// A project of shows for a disc kind.
void FillProject(IafServiceObject* project, const std::vector<std::string>& shows, int kind, const char* name);

// The folder the read-back checks look at (DISCJOBS_READBACK_DIR), or "".
std::string ReadbackDir();

}  // namespace jobtest
