// The engine project of slide shows.

#include "SlideShowProject.h"

#include <SnvSlide.h>

#include <cmath>

namespace jobs {

// Keeps the shows, disc kind, TV system and name of a project and works out how many bytes its
// outputs take. All access to m_data and m_changed goes through m_lock, while opening a document
// and estimating sizes run outside it, the latter on a snapshot. Clearing or adding shows, or a
// real change of kind or TV system, raises m_changed; a successful EstimateSizes stores the sizes
// and lowers it. The kind decides the level, and level and TV system together pick the render mode
// used for estimating.
int RenderMode(int level, bool ntsc) {
    switch (level) {
    case JOB_LEVEL_VCD: return ntsc ? SNV_MODE_VCD_NTSC : SNV_MODE_VCD_PAL;
    case JOB_LEVEL_SVCD: return ntsc ? SNV_MODE_SVCD_NTSC : SNV_MODE_SVCD_PAL;
    case JOB_LEVEL_DVD: return ntsc ? SNV_MODE_DVD_NTSC : SNV_MODE_DVD_PAL;
    default: return 0;
    }
}

// Any kind other than the two Video CD ones counts as DVD, so the result is a level that
// RenderMode knows.
int LevelOfKind(int kind) {
    return kind == JOB_KIND_VCD ? JOB_LEVEL_VCD : kind == JOB_KIND_SVCD ? JOB_LEVEL_SVCD : JOB_LEVEL_DVD;
}

// Asks for the private id, which afQuery answers with the SlideShowProject pointer itself. That
// makes the cast back from void* valid; a pointer to one of the interface bases could have another
// address.
SlideShowProject* ProjectOf(IafServiceObject* object) {
    void* p = nullptr;
    if (!object || !object->afQuery(IID_SlideShowProjectObject, &p, nullptr) || !p) return nullptr;
    return static_cast<SlideShowProject*>(p);
}

BYTE SlideShowProject::afQuery(REFIID iid, void** out, CafErrorInfo* error) {
    if (!out) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_DISC_JOB);
        return 0;
    }
    *out = nullptr;
    // With several interface bases, each cast picks the address of the base that the caller will
    // use through the void pointer.
    if (Answer(iid, IID_ISlideShowProject, static_cast<ISlideShowProject*>(this), out) ||
        Answer(iid, IID_IEngineProjectItems, static_cast<IEngineProjectItems*>(this), out) ||
        Answer(iid, IID_IEngineProjectDisc, static_cast<IEngineProjectDisc*>(this), out) ||
        Answer(iid, IID_IEngineProjectState, static_cast<IEngineProjectState*>(this), out) ||
        Answer(iid, IID_SlideShowProjectObject, this, out))
        return 1;
    SetError(error, JOBERR_UNKNOWN_INTERFACE, &AFDETAIL_DISC_JOB);
    return 0;
}

BYTE SlideShowProject::Clear() {
    std::lock_guard<std::mutex> hold(m_lock);
    // The shows alone go; kind, TV system and name stay as set.
    m_data.shows.clear();
    m_changed = true;
    return 1;
}

BYTE SlideShowProject::AddShow(const char* showPath, CafErrorInfo* error) {
    if (!showPath || !*showPath) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_DISC_JOB);
        return 0;
    }
    // The document is opened just to prove it readable and to take its length and slide count.
    // This happens before the lock, so a slow file does not hold up other callers.
    HSNVSLIDE doc = snvOpenDocument(showPath, 800, 600, 0);
    if (!doc) {
        SetError(error, JOBERR_SHOW_UNREADABLE, &AFDETAIL_DISC_JOB);
        return 0;
    }
    ShowEntry e;
    e.path = showPath;
    e.seconds = snvGetShowLength(doc);
    e.slides = snvGetSlideCount(doc);
    snvEndRenderer(doc);
    std::lock_guard<std::mutex> hold(m_lock);
    // Counted under the same lock as the push, so two callers cannot both take the last place.
    // With 99 shows held, the next is refused.
    if (m_data.shows.size() >= 99) {
        SetError(error, JOBERR_TOO_MANY_TITLES, &AFDETAIL_DISC_JOB);
        return 0;
    }
    m_data.shows.push_back(e);
    m_changed = true;
    return 1;
}

BYTE SlideShowProject::SetDiscKind(int kind) {
    // The range test relies on the kind constants running in order from Video CD to DVD.
    if (kind < JOB_KIND_VCD || kind > JOB_KIND_DVD) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_data.kind != kind) m_changed = true;
    m_data.kind = kind;
    return 1;
}

BYTE SlideShowProject::SetName(const char* name) {
    std::lock_guard<std::mutex> hold(m_lock);
    // A null name becomes an empty one. The changed flag stays as it is, since Estimate does not
    // use the name.
    m_data.name = name ? name : "";
    return 1;
}

BYTE SlideShowProject::SetTvSystem(int ntsc) {
    std::lock_guard<std::mutex> hold(m_lock);
    // Compared as a truth value: going from 1 to 5 is still NTSC and no change.
    if (m_data.ntsc != (ntsc != 0)) m_changed = true;
    m_data.ntsc = ntsc != 0;
    return 1;
}

BYTE SlideShowProject::GetShowCount(int* count) {
    if (!count) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    *count = (int)m_data.shows.size();
    return 1;
}

SlideShowProject::Snapshot SlideShowProject::snapshot() const {
    std::lock_guard<std::mutex> hold(m_lock);
    // The copy is complete before the lock is released, so the caller gets shows and settings that
    // belong together.
    return m_data;
}

namespace {

// A Video CD track's sectors: 2324 bytes of a stream each, and the pause
// and lead sectors of the track.
ULONGLONG trackSectors(ULONGLONG streamBytes) { return (streamBytes + 2323) / 2324 + 225; }

}  // namespace

bool SlideShowProject::Estimate(const Snapshot& s, JOB_PROJECT_SIZES* sizes, CafErrorInfo* error) {
    *sizes = JOB_PROJECT_SIZES{};
    const int mode = RenderMode(s.level(), s.ntsc);
    ULONGLONG streams = 0, sectors = 0;
    for (const ShowEntry& e : s.shows) {
        const __int64 bytes = snvEstimateSize(mode, e.path.c_str(), 1);
        // One unreadable show fails the whole estimate, and the sizes stay at the zeros set above.
        if (bytes < 0) {
            SetError(error, JOBERR_SHOW_UNREADABLE, &AFDETAIL_DISC_JOB);
            return false;
        }
        streams += (ULONGLONG)bytes;
        // Rounded up for each show because each is a track of its own: 1,000,000 bytes need 431
        // sectors, 656 with the fixed 225.
        sectors += trackSectors((ULONGLONG)bytes);
    }
    if (s.level() == JOB_LEVEL_DVD) {
        // Packs of 2048 bytes carry the streams again with their navigation
        // packs (about 2 %); the tables and the menu take a few hundred KB.
        const ULONGLONG disc = streams + streams / 50 + (1 << 20);
        // Streams of 500,000,000 bytes give 511,048,576 for the disc and 1,011,048,576 for the
        // work folder, which holds both streams and build.
        sizes->disc = disc;
        sizes->folder = disc;
        sizes->image = disc + (1 << 20);  // the file systems
        sizes->work = streams + disc;     // the streams and the built folder
    } else {
        // The Video CD's file system, its info files and the segment area
        // of a menu come before the tracks.
        sectors += 600;
        // The same sectors are counted with 2048 bytes for the disc and 2352 for the image. For
        // 1256 sectors that is 2,572,288 and 2,954,112 bytes.
        sizes->disc = sectors * 2048;
        sizes->image = sectors * 2352;
        sizes->folder = 0;
        sizes->work = streams + sizes->image;  // the streams and the built image
    }
    return true;
}

BYTE SlideShowProject::EstimateSizes(JOB_PROJECT_SIZES* sizes, int* seconds, CafErrorInfo* error) {
    if (!sizes) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_DISC_JOB);
        return 0;
    }
    const Snapshot s = snapshot();
    // A failure leaves the stored sizes and the changed flag as they were.
    if (!Estimate(s, sizes, error)) return 0;
    if (seconds) {
        double total = 0;
        // Rounding comes after the sum: two shows of 2.3 seconds give 5, not 6.
        for (const ShowEntry& e : s.shows) total += e.seconds;
        *seconds = (int)std::ceil(total);
    }
    std::lock_guard<std::mutex> hold(m_lock);
    m_sizes = *sizes;
    m_changed = false;
    return 1;
}

BYTE SlideShowProject::CountShows(int what, int* value, CafErrorInfo* error) {
    if (!value || what != JOB_ITEMS_ON_DISC) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_DISC_JOB);
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_lock);
    *value = (int)m_data.shows.size();
    return 1;
}

BYTE SlideShowProject::CountLeadTitles(int what, int* value, CafErrorInfo* error) {
    if (!value || what != JOB_ITEMS_ON_DISC) {
        SetError(error, JOBERR_BAD_ARGUMENT, &AFDETAIL_DISC_JOB);
        return 0;
    }
    *value = 0;
    return 1;
}

// The model is this same object, so the pointer is good just as long as the project lives.
BYTE SlideShowProject::GetDiscModel(IProjectDiscModel** model) {
    if (!model) return 0;
    *model = this;
    return 1;
}

BYTE SlideShowProject::IsChanged(BYTE* changed) {
    if (!changed) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    *changed = m_changed ? 1 : 0;
    return 1;
}

BYTE SlideShowProject::Update(int) {
    JOB_PROJECT_SIZES sizes;
    // The sizes handed back are dropped; the call is made for what EstimateSizes stores and for
    // the lowered changed flag.
    return EstimateSizes(&sizes, nullptr, nullptr);
}

BYTE SlideShowProject::GetLevel(int* level) {
    if (!level) return 0;
    std::lock_guard<std::mutex> hold(m_lock);
    *level = m_data.level();
    return 1;
}

}  // namespace jobs
