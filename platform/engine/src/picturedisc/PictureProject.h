#pragma once
// The picture-disc project: its tracks (a video file, or still pictures
// from the caller's image source over a sound file), its introduction clip
// and the content center the builders take.

#include <engine/PictureDiscInterfaces.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../ComBase.h"
#include "../World.h"

namespace txengine {

// What a track holds when a build takes it.  The source is held (one
// reference) for as long as the description lives.
struct TrackContent {
    enum class Kind { Video, Stills };
    Kind kind = Kind::Video;
    std::string video;  // the video file
    std::string sound;  // the still track's sound, or empty
    bool pal = true;
    IPictureImageSource* source = nullptr;

    TrackContent() = default;
    TrackContent(const TrackContent& other);
    TrackContent& operator=(const TrackContent& other);
    ~TrackContent();
    // Empty: no file and no source.
    bool empty() const { return video.empty() && !source; }
};

// What a build takes from the project: the clip (when it has content) and
// the tracks, in order.
struct ProjectContent {
    std::vector<TrackContent> tracks;
    bool hasIntro = false;
    TrackContent intro;
    bool pal = true;  // of the first track that says
    bool tvKnown = false;  // a track said
};

class PictureTrack : public ObjectBase, public IPictureDiscTrack, public IPictureTrackSetup {
public:
    explicit PictureTrack(TrackContent::Kind kind) { m_content.kind = kind; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE SetUsage(int reserved1, int use, int reserved2) override;
    HRESULT STDMETHODCALLTYPE SetSound(const char* path, int, int) override;
    HRESULT STDMETHODCALLTYPE SetTvSystem(int pal) override;
    HRESULT STDMETHODCALLTYPE AddVideoFile(const char* path, int, int, int, int) override;
    HRESULT STDMETHODCALLTYPE SetImageSource(IPictureImageSource* source, int) override;
    HRESULT STDMETHODCALLTYPE Clear(int) override;

    TrackContent content();
    bool tvSet();

private:
    std::mutex m_lock;
    TrackContent m_content;
    bool m_tvSet = false;
    int m_usage[3] = {0, 0, 0};
};

class PictureProject : public ObjectBase, public IPictureDiscProject {
public:
    explicit PictureProject(std::shared_ptr<World> world) : m_world(std::move(world)) {}
    ~PictureProject() override;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    TXENGINE_REFCOUNT

    HRESULT STDMETHODCALLTYPE GetVideoTrack(IPictureDiscTrack** track, int) override;
    HRESULT STDMETHODCALLTYPE GetStillTrack(IPictureDiscTrack** track, int) override;
    HRESULT STDMETHODCALLTYPE GetContentCenter(IPictureContentCenter** center) override;
    HRESULT STDMETHODCALLTYPE NewRun() override;
    HRESULT STDMETHODCALLTYPE GetState() override;
    HRESULT STDMETHODCALLTYPE BeginTrack(int) override;
    HRESULT STDMETHODCALLTYPE GetIntroClip(IPictureDiscTrack** clip, int) override;

    // The tracks as they stand; a track left empty is not part of it.
    ProjectContent content();
    World& world() { return *m_world; }

private:
    HRESULT newTrack(TrackContent::Kind kind, IPictureDiscTrack** track);

    std::shared_ptr<World> m_world;
    std::mutex m_lock;
    std::vector<PictureTrack*> m_tracks;  // one reference each
    PictureTrack* m_intro = nullptr;
};

// The project behind a content center the engine handed out; NULL for any
// other object.  One reference for the caller.
PictureProject* ProjectOfCenter(IUnknown* center);

HRESULT MakePictureProject(const std::shared_ptr<World>& world, REFIID riid, void** ppv);

}  // namespace txengine
