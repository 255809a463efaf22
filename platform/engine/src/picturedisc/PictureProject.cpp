/*
 * Keeps the tracks and the introduction clip that a caller fills in, and gives a build a copy of
 * them. The project creates each track, keeps one reference and hands the caller another, so the
 * caller can go on editing it. content() copies every track under that track's own lock, and later
 * edits do not reach the copy. A content center carries the project to a builder, which gets back
 * to it through ProjectOfCenter.
 */
#include "PictureProject.h"

#include <new>

namespace txengine {

namespace {

// Answered only by the engine's own content centers: the project behind it.
ENGINE_GUID(IID_ProjectOfCenter, 0x3F0B9A62, 0x51D7, 0x4C84, 0x9E, 0x2A, 0x6B, 0x07, 0xC1, 0x93, 0x5E, 0x48);

// Keeps the project alive while a caller holds only the center. The project keeps no pointer to
// its centers, so the two cannot hold each other in a cycle.
class ContentCenter : public ObjectBase, public IPictureContentCenter {
public:
    explicit ContentCenter(PictureProject* project) : m_project(project) {
        static_cast<IPictureDiscProject*>(m_project)->AddRef();
    }
    ~ContentCenter() override { static_cast<IPictureDiscProject*>(m_project)->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_ProjectOfCenter)) {
            // What goes out is the PictureProject pointer itself, the type ProjectOfCenter casts
            // the void* back to. An interface pointer could have another address, as the class has
            // two bases, and the cast back would then be wrong.
            static_cast<IPictureDiscProject*>(m_project)->AddRef();
            *ppv = m_project;
            return S_OK;
        }
        return answerSingle<IPictureContentCenter>(this, riid, IID_IPictureContentCenter, ppv);
    }
    TXENGINE_REFCOUNT

private:
    PictureProject* m_project;
};

bool fileExists(const std::string& path) {
    const DWORD a = GetFileAttributesA(path.c_str());
    // A folder of that name counts as missing.
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// ---------------------------------------------------------------------------

TrackContent::TrackContent(const TrackContent& other)
    : kind(other.kind), video(other.video), sound(other.sound), pal(other.pal), source(other.source) {
    if (source) source->AddRef();
}

TrackContent& TrackContent::operator=(const TrackContent& other) {
    if (this == &other) return *this;
    // The new source gains its reference before the old one loses its own: when both descriptions
    // share one source, the other order could drop the last reference in between.
    if (other.source) other.source->AddRef();
    if (source) source->Release();
    kind = other.kind;
    video = other.video;
    sound = other.sound;
    pal = other.pal;
    source = other.source;
    return *this;
}

TrackContent::~TrackContent() {
    if (source) source->Release();
}

// ---------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE PictureTrack::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IPictureTrackSetup)) {
        AddRef();
        *ppv = static_cast<IPictureTrackSetup*>(this);
        return S_OK;
    }
    return answerSingle<IPictureDiscTrack>(this, riid, IID_IPictureDiscTrack, ppv);
}

HRESULT STDMETHODCALLTYPE PictureTrack::SetUsage(int reserved1, int use, int reserved2) {
    std::lock_guard<std::mutex> g(m_lock);
    m_usage[0] = reserved1;
    m_usage[1] = use;
    m_usage[2] = reserved2;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureTrack::SetSound(const char* path, int, int) {
    std::lock_guard<std::mutex> g(m_lock);
    // A null path takes the sound away.
    m_content.sound = path ? path : "";
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureTrack::SetTvSystem(int pal) {
    if (pal != PICDISC_TV_PAL && pal != PICDISC_TV_NTSC) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(m_lock);
    m_content.pal = pal == PICDISC_TV_PAL;
    // pal starts out true, so only this flag tells a chosen PAL from the default. content() lets
    // only tracks with the flag decide the disc's TV system.
    m_tvSet = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureTrack::AddVideoFile(const char* path, int, int, int, int) {
    if (!path || !*path) return E_INVALIDARG;
    std::lock_guard<std::mutex> g(m_lock);
    // A track holds one video file; a second call replaces the first.
    m_content.video = path;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureTrack::SetImageSource(IPictureImageSource* source, int) {
    std::lock_guard<std::mutex> g(m_lock);
    // Taken before the old source is released, so setting the same source again is harmless to its
    // count. A null source just removes the one held.
    if (source) source->AddRef();
    if (m_content.source) m_content.source->Release();
    m_content.source = source;
    return S_OK;
}

// Empties the track but leaves its kind, usage and TV system. A cleared track gives no title, yet
// its TV system can still count in content().
HRESULT STDMETHODCALLTYPE PictureTrack::Clear(int) {
    std::lock_guard<std::mutex> g(m_lock);
    m_content.video.clear();
    m_content.sound.clear();
    if (m_content.source) m_content.source->Release();
    m_content.source = nullptr;
    return S_OK;
}

TrackContent PictureTrack::content() {
    std::lock_guard<std::mutex> g(m_lock);
    // The copy is made while the lock is held and takes its own reference on the image source, so
    // a later Clear cannot pull the source away from a build.
    return m_content;
}

bool PictureTrack::tvSet() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_tvSet;
}

// ---------------------------------------------------------------------------

PictureProject::~PictureProject() {
    for (PictureTrack* t : m_tracks) static_cast<IPictureDiscTrack*>(t)->Release();
    if (m_intro) static_cast<IPictureDiscTrack*>(m_intro)->Release();
}

HRESULT STDMETHODCALLTYPE PictureProject::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IPictureDiscProject>(this, riid, IID_IPictureDiscProject, ppv);
}

// The order of these calls is the order of the titles, as content() walks the list from the front.
HRESULT PictureProject::newTrack(TrackContent::Kind kind, IPictureDiscTrack** track) {
    if (!track) return E_POINTER;
    *track = nullptr;
    PictureTrack* t = new (std::nothrow) PictureTrack(kind);
    if (!t) return E_OUTOFMEMORY;
    std::lock_guard<std::mutex> g(m_lock);
    m_tracks.push_back(t);  // the creation reference
    static_cast<IPictureDiscTrack*>(t)->AddRef();
    *track = t;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureProject::GetVideoTrack(IPictureDiscTrack** track, int) {
    return newTrack(TrackContent::Kind::Video, track);
}

HRESULT STDMETHODCALLTYPE PictureProject::GetStillTrack(IPictureDiscTrack** track, int) {
    return newTrack(TrackContent::Kind::Stills, track);
}

HRESULT STDMETHODCALLTYPE PictureProject::GetContentCenter(IPictureContentCenter** center) {
    if (!center) return E_POINTER;
    *center = new (std::nothrow) ContentCenter(this);
    return *center ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE PictureProject::NewRun() {
    std::vector<PictureTrack*> tracks;
    PictureTrack* intro;
    {
        std::lock_guard<std::mutex> g(m_lock);
        // The swap leaves the project empty at once. Tracks the caller still holds stay valid but
        // no longer belong to the project.
        tracks.swap(m_tracks);
        intro = m_intro;
        m_intro = nullptr;
    }
    // Released outside the lock: a last release of an image source may
    // call back into anything.
    for (PictureTrack* t : tracks) static_cast<IPictureDiscTrack*>(t)->Release();
    if (intro) static_cast<IPictureDiscTrack*>(intro)->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureProject::GetState() {
    // Works on a copy, so the disk is asked without the project's lock. An image source is not
    // asked for its pictures here; only video files are looked up.
    ProjectContent c = content();
    if (c.tracks.empty()) return PICDISC_E_EMPTY;
    for (const TrackContent& t : c.tracks)
        if (t.kind == TrackContent::Kind::Video && !fileExists(t.video)) return PICDISC_E_NO_SOURCE;
    if (c.hasIntro && !fileExists(c.intro.video)) return PICDISC_E_NO_SOURCE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE PictureProject::BeginTrack(int) { return S_OK; }

HRESULT STDMETHODCALLTYPE PictureProject::GetIntroClip(IPictureDiscTrack** clip, int) {
    if (!clip) return E_POINTER;
    std::lock_guard<std::mutex> g(m_lock);
    // Created by the first call; later calls return the same clip until NewRun drops it. A clip
    // without a video file does not count as an introduction.
    if (!m_intro) {
        m_intro = new (std::nothrow) PictureTrack(TrackContent::Kind::Video);
        if (!m_intro) return E_OUTOFMEMORY;
    }
    static_cast<IPictureDiscTrack*>(m_intro)->AddRef();
    *clip = m_intro;
    return S_OK;
}

ProjectContent PictureProject::content() {
    std::vector<PictureTrack*> tracks;
    PictureTrack* intro;
    {
        std::lock_guard<std::mutex> g(m_lock);
        tracks = m_tracks;
        intro = m_intro;
        // These references keep the tracks alive once the lock is gone, even when NewRun empties
        // the project meanwhile. The tracks' own locks are then taken without holding the
        // project's.
        for (PictureTrack* t : tracks) static_cast<IPictureDiscTrack*>(t)->AddRef();
        if (intro) static_cast<IPictureDiscTrack*>(intro)->AddRef();
    }
    ProjectContent c;
    for (PictureTrack* t : tracks) {
        TrackContent tc = t->content();
        // The first track that was told a TV system decides: unset, NTSC, PAL gives pal = false.
        // This stands before the test for empty, so a track without content has its say too.
        if (!c.tvKnown && t->tvSet()) {
            c.pal = tc.pal;
            c.tvKnown = true;
        }
        if (!tc.empty()) c.tracks.push_back(tc);
        static_cast<IPictureDiscTrack*>(t)->Release();
    }
    if (intro) {
        c.intro = intro->content();
        c.hasIntro = !c.intro.video.empty();
        static_cast<IPictureDiscTrack*>(intro)->Release();
    }
    return c;
}

PictureProject* ProjectOfCenter(IUnknown* center) {
    void* project = nullptr;
    if (!center || FAILED(center->QueryInterface(IID_ProjectOfCenter, &project))) return nullptr;
    return static_cast<PictureProject*>(project);
}

HRESULT MakePictureProject(const std::shared_ptr<World>& world, REFIID riid, void** ppv) {
    PictureProject* p = new (std::nothrow) PictureProject(world);
    if (!p) return E_OUTOFMEMORY;
    HRESULT hr = p->QueryInterface(riid, ppv);
    // Gives up the creation reference. After a successful query the caller's is the one left;
    // after a failed one this deletes the project.
    p->Release();
    return hr;
}

}  // namespace txengine
