// The slide-show service over the slide-show library: the host's shows by
// GUID, their frames, photos, and streams or stills for a disc.
#include <DvdShared.h>
#include <SnvSlide.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>

// Keeps a table from title GUID to show path and opens the show again from that path for each
// request. Questions about the contents go through Show, anything drawn or timed through Drawing,
// and a video render through a renderer of its own. The one lock guards the table only, so
// loading, drawing and rendering run without it. A reader takes over the document of a Drawing and
// keeps it until fnSSReadFrameEnd, so unregistering the GUID does not close it.
struct SSREADER_T {
    HSNVSLIDE doc = nullptr;
    int width = 0, height = 0;
};

namespace {

// Orders GUIDs by their bytes in memory. The order means nothing in itself; the map needs it only
// to be consistent and to tell any two different GUIDs apart.
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const { return memcmp(&a, &b, sizeof(GUID)) < 0; }
};

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

std::map<GUID, std::string, GuidLess>& Shows() {
    static std::map<GUID, std::string, GuidLess> shows;
    return shows;
}

// The path registered for a GUID; false when there is none.
bool ShowPath(const GUID& guid, std::string* path) {
    // The path is copied out under the lock, so the caller can go on with it while another thread
    // replaces or removes the entry.
    std::lock_guard<std::mutex> hold(Lock());
    auto found = Shows().find(guid);
    if (found == Shows().end()) return false;
    *path = found->second;
    return true;
}

// A show's document, freed with the holder.
struct Show {
    // Stays null both for an unknown GUID and for a show that does not load; callers cannot tell
    // the two apart.
    HSNVSHOW show = nullptr;
    explicit Show(const GUID& guid) {
        std::string path;
        if (ShowPath(guid, &path)) show = snvLoadShow(path.c_str());
    }
    ~Show() { snvFreeShow(show); }
};

// A show opened for drawing at a size, ended with the holder.
struct Drawing {
    // Owned by the holder unless a caller takes it and sets this to null, as fnSSReadFrameBegin
    // does.
    HSNVSLIDE doc = nullptr;
    Drawing(const GUID& guid, int width, int height) {
        std::string path;
        if (ShowPath(guid, &path)) doc = snvOpenDocument(path.c_str(), width, height, GSlideShowService::kMargin);
    }
    ~Drawing() { snvEndRenderer(doc); }
};

// Captions of each format's size on screen.
void FontSizes(int renderMode, int* defaultFont, int* minimumFont) {
    *minimumFont = 6;
    switch (renderMode) {
    case SNV_MODE_DVD_NTSC: case SNV_MODE_DVD_PAL: *defaultFont = 13; break;
    case SNV_MODE_SVCD_NTSC: case SNV_MODE_SVCD_PAL: *defaultFont = 12; break;
    // Takes the remaining modes, unknown ones too; no mode is refused here.
    default: *defaultFont = 10; break;
    }
}

struct Progress {
    SSPROGRESSPROC proc;
    void* user;
    // Remembers that the caller asked to stop, which lets fnRenderShowVideo tell a stop from a
    // failure.
    bool stopped = false;
};

BOOL CALLBACK OnProgress(int percent, void* user) {
    Progress* p = (Progress*)user;
    // Once set, stopped is not cleared, so later reports also answer FALSE whatever the caller's
    // function says. Without a function the work goes on.
    if (p->proc && !p->proc(percent, p->user)) p->stopped = true;
    return !p->stopped;
}

std::string InFolder(LPCSTR folder, const std::string& name) {
    std::string path = folder;
    // Both kinds of slash count as an ending; an empty folder gives the bare name.
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + name;
}

}  // namespace

BOOL GSlideShowService::fnRegisterSlideShow(const GUID& guid, LPCSTR showPath) {
    if (!showPath) return FALSE;
    // Loaded only to prove that it can be read. This comes before the table is touched, so a
    // failed replacement leaves the earlier path registered.
    HSNVSHOW show = snvLoadShow(showPath);
    if (!show) return FALSE;
    snvFreeShow(show);
    std::lock_guard<std::mutex> hold(Lock());
    Shows()[guid] = showPath;
    return TRUE;
}

BOOL GSlideShowService::fnUnregisterSlideShow(const GUID& guid) {
    std::lock_guard<std::mutex> hold(Lock());
    return Shows().erase(guid) ? TRUE : FALSE;
}

BOOL GSlideShowService::fnGetDurationFrm(const GUID& guid, double frameRate, DWORD* frames) {
    if (frames) *frames = 0;
    // Written as a negated range so that a NaN rate, for which both comparisons are false, is
    // refused too.
    if (!frames || !(frameRate > 0 && frameRate <= 1000)) return FALSE;
    // The length is asked of an opened document, which needs some frame size; the size has no part
    // in the sum below. 5.9 s at 25 frames a second is 147.5, which llround takes up to 148.
    Drawing d(guid, 800, 600);
    if (!d.doc) return FALSE;
    *frames = (DWORD)std::llround(snvGetShowLength(d.doc) * frameRate);
    return TRUE;
}

double GSlideShowService::FrameToTime(DWORD frame, double frameRate) {
    return frameRate > 0 ? frame / frameRate : 0;
}

HSSREAD GSlideShowService::fnSSReadFrameBegin(const GUID& guid, int width, int height) {
    if (width < 16 || height < 16 || width > 4096 || height > 4096) return nullptr;
    Drawing d(guid, width, height);
    if (!d.doc) return nullptr;
    HSSREAD r = new SSREADER_T;
    r->doc = d.doc;
    r->width = width;
    r->height = height;
    // The reader owns the document now; left set, it would be ended by d's destructor on return
    // and the reader would hold a dead handle.
    d.doc = nullptr;
    return r;
}

HRESULT GSlideShowService::fnSSReadAIKFrame(HSSREAD reader, double seconds, BITMAPINFOHEADER** frame) {
    if (frame) *frame = nullptr;
    // NaN and infinite times are refused here; a negative time is drawn as time 0.
    if (!reader || !frame || !std::isfinite(seconds)) return E_FAIL;
    *frame = snvGetFrameAt(reader->doc, std::max(0.0, seconds), reader->width, reader->height);
    return *frame ? S_OK : E_FAIL;
}

HRESULT GSlideShowService::fnSSReadFrameEnd(HSSREAD reader) {
    if (!reader) return E_FAIL;
    snvEndRenderer(reader->doc);
    delete reader;
    return S_OK;
}

int GSlideShowService::fnGetAllPhotoFilename(const GUID& guid, CStringArray& files) {
    // Emptied before the lookup, so a caller's old list does not survive a -1.
    files.RemoveAll();
    Show s(guid);
    if (!s.show) return -1;
    std::set<std::string> seen;
    // Compares paths in lower case but adds the spelling met first: p0.png followed by P0.PNG
    // gives one entry, p0.png. Empty paths are dropped.
    auto add = [&](const char* path) {
        std::string key = path;
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        if (*path && seen.insert(key).second) files.Add(path);
    };
    for (int i = 0; i < snvGetItemCount(s.show); ++i) {
        SNVSLIDE_ITEM it = {sizeof(it)};
        // An item that cannot be read is passed over and does not fail the call.
        if (!snvGetItem(s.show, i, &it)) continue;
        // A clip's own file is no photo, yet a picture laid over the clip still counts.
        if (it.nKind != SNV_ITEM_VIDEO) add(it.szFile);
        if (it.nFile2Kind == SNV_FILE2_OVERLAY) add(it.szFile2);
    }
    return (int)files.GetSize();
}

int GSlideShowService::fnIsVideoShow(const GUID& guid) {
    Show s(guid);
    return s.show ? snvGetDataFlag(s.show) : -1;
}

HRESULT GSlideShowService::fnRenderShowVideo(const GUID& guid, int renderMode, LPCSTR outPath, SSPROGRESSPROC progress,
                                             void* user) {
    std::string path;
    if (!outPath || !ShowPath(guid, &path)) return E_FAIL;
    int defaultFont, minimumFont;
    FontSizes(renderMode, &defaultFont, &minimumFont);
    HSNVSLIDE h = snvCreateRenderer(renderMode, kMargin, 1, 0, defaultFont, minimumFont, nullptr);
    if (!h) return E_FAIL;
    Progress p = {progress, user};
    // p lives on this stack frame and carries the stop back from OnProgress.
    const BOOL ok = snvRenderNow(h, outPath, path.c_str(), OnProgress, &p);
    snvEndRenderer(h);
    // Success is tested first, so a render that finished is S_OK even if a stop was asked for;
    // only a failed one is sorted into stopped or failed.
    return ok ? S_OK : p.stopped ? E_ABORT : E_FAIL;
}

HRESULT GSlideShowService::fnMakeShowStills(const GUID& guid, LPCSTR folder, int width, int height, int audioMode,
                                            CStringArray& pictures, CDWordArray& seconds, CString& sound) {
    pictures.RemoveAll();
    seconds.RemoveAll();
    sound = "";
    if (!folder || !*folder) return E_FAIL;
    // Sound may come from the show's own tracks or from a sound attached to an item; the search
    // ends at the first found. The inner block frees this copy of the show before the drawing
    // document is opened.
    bool hasSound = false;
    {
        Show s(guid);
        if (!s.show) return E_FAIL;
        hasSound = snvGetSoundCount(s.show) > 0;
        for (int i = 0; i < snvGetItemCount(s.show) && !hasSound; ++i) {
            SNVSLIDE_ITEM it = {sizeof(it)};
            hasSound = snvGetItem(s.show, i, &it) && it.nFile2Kind == SNV_FILE2_SOUND;
        }
    }
    // What failed leaves none of the files it made.
    auto fail = [&] {
        // The list is what names the files to delete, so it is emptied only afterwards. The sound
        // path needs no reset: it is set after the last step that can fail.
        for (INT_PTR i = 0; i < pictures.GetSize(); ++i) DeleteFileA(pictures[i]);
        pictures.RemoveAll();
        seconds.RemoveAll();
        return E_FAIL;
    };
    Drawing d(guid, width, height);
    // Done before the loop and the sound, so that both work from the document with its still
    // durations set.
    if (!d.doc || !snvSetStillDurations(d.doc)) return E_FAIL;
    for (int i = 0; i < snvGetSlideCount(d.doc); ++i) {
        char name[32];
        // Numbers start at 1, so index 0 becomes ~Slide001.bmp.
        snprintf(name, sizeof name, "~Slide%03d.bmp", i + 1);
        const std::string path = InFolder(folder, name);
        const BITMAPINFOHEADER* picture = snvGetSlidePicture(d.doc, i);
        if (!picture || !snvWriteBitmap(picture, path.c_str())) return fail();
        // Added only once written, which keeps pictures and seconds the same length, with matching
        // indexes.
        pictures.Add(path.c_str());
        // Rounds to the nearest second, halves up: 1.5 becomes 2 and 1.4 becomes 1.
        seconds.Add((DWORD)std::llround(snvGetSlideDuration(d.doc, i)));
    }
    if (hasSound) {
        const std::string path = InFolder(folder, "~SlideSound.mpa");
        if (!snvRenderSoundNow(d.doc, path.c_str(), audioMode, nullptr, nullptr)) return fail();
        sound = path.c_str();
    }
    return S_OK;
}
