// The show writer.

#include "ShowWriter.h"

#include "DiscBuild.h"
#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cstdio>
#include <functional>

namespace jobs {

namespace {

// Turns each show of a project into one numbered stream in the job's build folder, a progress part
// per show. Run needs an earlier Prepare and takes a snapshot of the project, so later edits to
// the project do not reach a running render. It walks the shows in order and leaves at the first
// failure or cancel, with the shows before it already rendered. Progress and cancelling meet in
// onRender, the renderer's callback; Estimate tells beforehand how many parts Run will report.
const GUID* const kWriter = &AFDETAIL_CONTENT_WRITER;

}  // namespace

BYTE ShowWriter::afQuery(REFIID iid, void** out, CafErrorInfo* error) {
    if (!out) return 0;
    *out = nullptr;
    if (Answer(iid, IID_IContentWriter, static_cast<IContentWriter*>(this), out)) return 1;
    SetError(error, JOBERR_UNKNOWN_INTERFACE, kWriter);
    return 0;
}

BYTE ShowWriter::Estimate(IafServiceObject* projectObject, int* parts, CafErrorInfo* error) {
    SlideShowProject* project = ProjectOf(projectObject);
    if (!project || !parts) {
        SetError(error, !project ? JOBERR_NO_PROJECT : JOBERR_BAD_ARGUMENT, kWriter, 0, 3);
        return 0;
    }
    *parts = (int)project->snapshot().shows.size();
    return 1;
}

namespace {

struct RenderProgress {
    std::function<void(int)> report;
    std::function<bool()> cancelled;
    int last = -1;
};

// The cancel is asked for on every call, even when the percentage stands still, because the FALSE
// returned here is what stops the renderer. Starting last at -1 lets 0 percent be reported too.
BOOL CALLBACK onRender(int percent, void* user) {
    auto* p = static_cast<RenderProgress*>(user);
    if (percent != p->last) {
        p->last = percent;
        p->report(percent);
    }
    return p->cancelled() ? FALSE : TRUE;
}

}  // namespace

BYTE ShowWriter::Run(IafServiceObject* projectObject, HWND, CafErrorInfo* error) {
    SlideShowProject* project = nullptr;
    if (!begin(projectObject, error, &project)) return 0;
    const SlideShowProject::Snapshot s = project->snapshot();
    const int mode = RenderMode(s.level(), s.ntsc);
    const std::string folder = buildFolder();
    // A build being remade is no longer the kept one.
    DeleteBuildRecord(folder);
    for (size_t i = 0; i < s.shows.size(); ++i) {
        char text[96];
        std::snprintf(text, sizeof text, "Rendering slide show %d of %d", (int)i + 1, (int)s.shows.size());
        report(JOB_PROGRESS_PART_BEGIN, (int)(INT_PTR)text);
        const std::string out = folder + StreamName((int)i);
        HSNVSLIDE h = snvCreateRenderer(mode, 0, 1, 0, 10, 6, nullptr);
        RenderProgress progress{[&](int p) { report(JOB_PROGRESS_PERCENT, p); }, [&] { return cancelled(); }};
        const BOOL ok = h && snvRenderNow(h, out.c_str(), s.shows[i].path.c_str(), onRender, &progress);
        char problem[300] = {};
        if (h && !ok) snvGetRenderError(h, problem, sizeof problem);
        if (h) snvEndRenderer(h);
        if (!ok) {
            DeleteFileA(out.c_str());
            // The renderer gives the same FALSE for a cancel and a failure, so cancelled() decides
            // the code. The value is the show's number from 1: a failure at i = 1 gives 2.
            SetError(error, cancelled() ? JOBERR_CANCELLED : JOBERR_RENDER_FAILED, kWriter, (DWORD)i + 1, 1);
            return 0;
        }
        std::snprintf(text, sizeof text, "Slide show %d is rendered", (int)i + 1);
        report(JOB_PROGRESS_PART_END, (int)(INT_PTR)text);
    }
    // Streams of shows no longer in the project.
    for (size_t i = s.shows.size(); i < 99; ++i) {
        const std::string old = folder + StreamName((int)i);
        if (!FileExists(old)) break;
        DeleteFileA(old.c_str());
    }
    return 1;
}

}  // namespace jobs
