// The space dump: a project's shows and sizes as text lines.

#include "DiscBuild.h"
#include "JobRegistry.h"
#include "ServiceClasses.h"
#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cstdio>
#include <string>
#include <new>

namespace jobs {

namespace {

// Writes a text file with a project's kind, name, shows and estimated output sizes. Dump first
// finds the engine project, either the object given or one that a host's project object makes for
// it, then writes from a snapshot and frees what was made. A dump that cannot be completed is
// deleted, so a file left by a call that returned 1 has all its lines.
const GUID* const kJob = &AFDETAIL_DISC_JOB;

// The engine project of an object: itself, or the one a host's project
// object makes (freed by the caller through the second pointer).
SlideShowProject* projectFrom(IafServiceObject* object, IafServiceObject** made) {
    *made = nullptr;
    // An object that is itself a project leaves made at null, so the caller has nothing to free.
    if (SlideShowProject* p = ProjectOf(object)) return p;
    IProjectSource* source = nullptr;
    if (!object || !object->afQuery(IID_IProjectSource, (void**)&source, nullptr) || !source) return nullptr;
    if (!source->GetEngineProject(made, nullptr)) return nullptr;
    // This can be null although an object was made; made stays set so that the caller still frees
    // it.
    return ProjectOf(*made);
}

class SpaceDump : public ServiceObject, public IDiscSpaceDump {
public:
    BYTE STDMETHODCALLTYPE afQuery(REFIID iid, void** out, CafErrorInfo* error) override {
        if (!out) return 0;
        *out = nullptr;
        if (Answer(iid, IID_IDiscSpaceDump, static_cast<IDiscSpaceDump*>(this), out)) return 1;
        SetError(error, JOBERR_UNKNOWN_INTERFACE, kJob);
        return 0;
    }
    BYTE STDMETHODCALLTYPE Dump(IafServiceObject* object, const char* path, int) override {
        if (!path || !*path) return 0;
        IafServiceObject* made = nullptr;
        SlideShowProject* project = projectFrom(object, &made);
        BYTE result = 0;
        if (project) result = write(*project, path);
        // Freed after the writing, because project may point into this object.
        if (made) CafObjectFactory::afFreeObject((void**)&made, nullptr);
        return result;
    }

private:
    static BYTE write(SlideShowProject& project, const char* path) {
        const SlideShowProject::Snapshot s = project.snapshot();
        // Binary mode keeps the written line ends as they are; text mode on Windows would add a
        // second carriage return.
        FILE* f = std::fopen(path, "wb");
        if (!f) return 0;
        static const char* kinds[] = {"Video CD", "Super Video CD", "DVD"};
        // A kind outside 0 to 2 is shown as DVD, which is also how LevelOfKind treats it.
        std::fprintf(f, "Disc space layout\r\nKind: %s (%s)\r\nName: %s\r\nShows: %d\r\n",
                     kinds[s.kind < 0 || s.kind > 2 ? 2 : s.kind], s.ntsc ? "NTSC" : "PAL", s.name.c_str(),
                     (int)s.shows.size());
        const int mode = RenderMode(s.level(), s.ntsc);
        bool ok = true;
        for (size_t i = 0; i < s.shows.size(); ++i) {
            // A copy with a single show keeps the kind and TV system, so the show is checked under
            // the project's own settings.
            SlideShowProject::Snapshot one = s;
            one.shows.assign(1, s.shows[i]);
            JOB_PROJECT_SIZES sizes;
            // Just the success counts here. After one failure the later estimates are skipped, but
            // the show lines go on.
            ok = ok && SlideShowProject::Estimate(one, &sizes, nullptr);
            std::fprintf(f, "Show %d: %s, %d slides, %.2f s, stream %s bytes\r\n", (int)i + 1,
                         s.shows[i].path.c_str(), s.shows[i].slides, s.shows[i].seconds,
                         std::to_string(snvEstimateSize(mode, s.shows[i].path.c_str(), 1)).c_str());
        }
        JOB_PROJECT_SIZES total;
        ok = ok && SlideShowProject::Estimate(s, &total, nullptr);
        if (ok)
            std::fprintf(f, "Disc: %s bytes\r\nWork folder: %s bytes\r\nImage: %s bytes\r\nFolder: %s bytes\r\n",
                         std::to_string(total.disc).c_str(), std::to_string(total.work).c_str(),
                         std::to_string(total.image).c_str(), std::to_string(total.folder).c_str());
        // The close stands first so that it happens even when ok is already false. It also catches
        // buffered text that could not be written.
        ok = std::fclose(f) == 0 && ok;
        if (!ok) DeleteFileA(path);
        return ok ? 1 : 0;
    }
};

}  // namespace

IafServiceObject* NewSpaceDump() { return new (std::nothrow) SpaceDump; }

}  // namespace jobs
