// Runs one slide-show job through the job services, as the burn page's
// job controller calls them: the shows written by the two writers, the
// disc built and written as an image file.  For the benchmark and by hand.
//   DiscJobRun <vcd|svcd|dvd> <work folder> <image> <show.sls>...
// Prints the parts and the seconds; the exit code is 0 on success.

#include <windows.h>

#include <DvdClient.h>
#include <engine/DiscJobServices.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Receives both the job's callbacks and the engine's events. It counts finished parts, which main
// prints beside the estimated number.
class Client : public IDiscJobCallback, public IBurnEngineSink {
public:
    BOOL STDMETHODCALLTYPE Ready() override { return TRUE; }
    BOOL STDMETHODCALLTYPE OnProgress(int* code, int* a, int*, void*) override {
        // When a part begins, *a carries the address of its text as an int; 0 means there is none
        // to print.
        if (*code == JOB_PROGRESS_PART_BEGIN && *a) std::printf("  %s\n", (const char*)(INT_PTR)*a);
        if (*code == JOB_PROGRESS_PART_END) ++parts;
        return TRUE;
    }
    // Empty because the client is a local of main, which the job must not delete.
    void STDMETHODCALLTYPE Destroy() override {}
    BOOL STDMETHODCALLTYPE QueryItems(int* out) override {
        *out = 1;
        return TRUE;
    }
    BOOL STDMETHODCALLTYPE OnEngineEvent(int, int, int) override { return TRUE; }
    int parts = 0;
};

// Gives null for a null object as well as for a refused query. T must be the type that iid names,
// since the pointer arrives as void*.
template <class T>
T* face(IafServiceObject* o, const GUID& iid) {
    void* out = nullptr;
    return o && o->afQuery(iid, &out, nullptr) ? static_cast<T*>(out) : nullptr;
}

IafServiceObject* make(const GUID& clsid) {
    void* p = nullptr;
    return CafObjectFactory::afCreateObject(clsid, &p, nullptr) ? static_cast<IafServiceObject*>(p) : nullptr;
}

// Returns 1 so that main can report and leave in one statement; wrong usage leaves with 2 instead.
int fail(const char* what, const CafErrorInfo& e) {
    std::fprintf(stderr, "%s failed: code %lu, value %08lx\n", what, (unsigned long)e.dwCode, (unsigned long)e.dwValue1);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: DiscJobRun <vcd|svcd|dvd> <work folder> <image> <show.sls>...\n");
        return 2;
    }
    // Any first argument other than vcd or svcd selects a DVD.
    const int kind = !std::strcmp(argv[1], "vcd") ? JOB_KIND_VCD : !std::strcmp(argv[1], "svcd") ? JOB_KIND_SVCD : JOB_KIND_DVD;
    const int level = kind == JOB_KIND_VCD ? JOB_LEVEL_VCD : kind == JOB_KIND_SVCD ? JOB_LEVEL_SVCD : JOB_LEVEL_DVD;
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    const DWORD start = GetTickCount();
    IafServiceObject *service = make(CLSID_DiscJobService), *project = make(CLSID_SlideShowProject),
                     *writer1 = make(CLSID_ShowWriter), *writer2 = make(CLSID_MenuWriter);
    if (!service || !project || !writer1 || !writer2) return fail("making the objects", CafErrorInfo{});
    CafErrorInfo e = {};
    ISlideShowProject* p = face<ISlideShowProject>(project, IID_ISlideShowProject);
    // The shows start at argv[4], hence argc - 4 as their number in the estimate below.
    for (int i = 4; i < argc; ++i)
        if (!p->AddShow(argv[i], &e)) return fail(argv[i], e);
    p->SetDiscKind(kind);
    Client client;
    IDiscJob* job = face<IDiscJob>(service, IID_IDiscJob);
    IDiscJobOptions* options = face<IDiscJobOptions>(service, IID_IDiscJobOptions);
    IContentWriter* w1 = face<IContentWriter>(writer1, IID_IContentWriter);
    IContentWriter* w2 = face<IContentWriter>(writer2, IID_IContentWriter);
    job->Init(argv[2], &client, &client, 1, 0, 0);
    options->SetMakeImage(TRUE, 0);
    options->SetMakeFolder(FALSE, 0);
    options->SetBurn(FALSE, 0);
    // Shared by Estimate and Build, so it must stay alive until the build is over.
    JOB_ENGINE_RECORD record = {};
    int p1 = 0, p2 = 0, p3 = 0;
    w1->Estimate(project, &p1, nullptr);
    w2->Estimate(project, &p2, nullptr);
    job->Estimate(&p3, 2, 1, &record, argc - 4, 0);
    options->SetOption(1, argv[2], JOB_OPT_WORK_PATH, nullptr);
    options->SetOption(0, &level, JOB_OPT_LEVEL, nullptr);
    options->SetOption(1, nullptr, JOB_OPT_RESET, nullptr);
    options->SetOption(1, argv[3], JOB_OPT_IMAGE_PATH, nullptr);
    w1->Prepare(argv[2], nullptr);
    w2->Prepare(argv[2], nullptr);
    job->Cancel(0, 0, 0);
    // Both writers run before the build, and the first failure ends the program with the step's
    // name.
    if (!w1->Run(project, nullptr, &e)) return fail("writer 1", e);
    if (!w2->Run(project, nullptr, &e)) return fail("writer 2", e);
    if (!job->Build(0, project, 0, &record, 0, 0, &e)) return fail("the build", e);
    if (!job->Write(0, &e)) return fail("the write", e);
    job->Uninit(0, 0);
    // Unsigned subtraction keeps the time right even if the tick counter wraps once during the
    // run.
    std::printf("%d of %d parts, %.1f s\n", client.parts, p1 + p2 + p3, (GetTickCount() - start) / 1000.0);
    // o is a copy, so the four named pointers keep their old values; neither they nor the faces
    // taken from them may be used after this.
    for (IafServiceObject* o : {service, project, writer1, writer2}) CafObjectFactory::afFreeObject((void**)&o, nullptr);
    return 0;
}
