/*
 * Builds a Video CD or Super Video CD image from a picture project; one class serves both, told
 * apart by a flag. Build takes a copy of the project's content, has it checked, turns it into a
 * VcdJob, lets the hook add files and passes the whole to WriteVcdImage. A failing step ends the
 * build with its result, and progress and messages go through one BuildReport.
 */
#include "VcdBuilder.h"

#include <discfs/Layout.h>
#include <vcdvideo/VcdProject.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "ContentChecks.h"
#include "ExtraContent.h"
#include "SourcePictures.h"

namespace txengine {

namespace {

// Owns what the project refers to by plain pointer: the introduction title, the picture sources
// and the extra files. It must stay in place, neither copied nor moved, from makeJob until the
// image is written.
struct VcdJob {
    vcdvideo::VcdProject project;
    vcdvideo::Title intro;
    // Held by pointer so that each keeps its address when the vector grows; the titles point at
    // them.
    std::vector<std::unique_ptr<VcdSourcePictures>> pictures;
    discfs::Layout extras;
};

vcdvideo::Title streamTitle(const std::string& path) {
    vcdvideo::Title t;
    t.kind = vcdvideo::Title::Kind::Stream;
    t.source = WidePath(path);
    t.afterPlay = vcdvideo::AfterPlay::NextTitle;
    return t;
}

// The label in the characters a Video CD's volume takes (d-characters),
// at most 32 of them.
std::string volumeLabel(const char* label) {
    std::string out;
    for (const char* p = label ? label : ""; *p && out.size() < 32; ++p) {
        const char c = (char)toupper((unsigned char)*p);
        // "My Disc-1" becomes "MY_DISC_1". A null label gives an empty string.
        out += (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
    }
    return out;
}

HRESULT makeJob(const ProjectContent& content, bool svcd, VcdJob* job, BuildReport& report) {
    vcdvideo::VcdProject& p = job->project;
    p.kind = svcd ? vcdvideo::DiscKind::Svcd : vcdvideo::DiscKind::Vcd;
    const bool pal = DiscIsPal(content);
    p.tv = pal ? vcdvideo::TvSystem::Pal : vcdvideo::TvSystem::Ntsc;
    const int width = svcd ? 480 : 352;
    const int height = svcd ? (pal ? 576 : 480) : (pal ? 288 : 240);
    const double rate = pal ? 25.0 : 30000.0 / 1001.0;
    for (const TrackContent& t : content.tracks) {
        if (t.kind == TrackContent::Kind::Video) {
            p.titles.push_back(streamTitle(t.video));
            continue;
        }
        std::vector<long> seconds;
        // A source with no items fails the build too, as a still title needs at least one picture.
        if (FAILED(SourceDurations(t.source, &seconds)) || seconds.empty()) {
            report.text("The slide show's image source gives no pictures.");
            return PICDISC_E_PICTURE;
        }
        vcdvideo::Title title;
        title.kind = vcdvideo::Title::Kind::Stills;
        title.afterPlay = vcdvideo::AfterPlay::NextTitle;
        for (long s : seconds) {
            vcdvideo::StillItem item;
            // Whole seconds become frames of the TV system, rounded to the nearest: 5 seconds are
            // 125 frames in PAL and 150 in NTSC, from 149.85.
            item.frames = (uint32_t)std::lround((double)s * rate);
            title.stills.push_back(item);
        }
        job->pictures.emplace_back(new VcdSourcePictures(t.source, width, height));
        title.pictures = job->pictures.back().get();
        if (!t.sound.empty()) title.sound.file = WidePath(t.sound);
        p.titles.push_back(title);
    }
    // Every title was set to go on to the next, and the last has none to go to. back() needs a
    // title, so content without tracks must not get this far.
    p.titles.back().afterPlay = vcdvideo::AfterPlay::Stop;
    if (content.hasIntro) {
        job->intro = streamTitle(content.intro.video);
        p.firstPlay = &job->intro;
    }
    return S_OK;
}

HRESULT build(const ProjectContent& content, bool svcd, BuildReport& report, DWORD flags, const char* label,
              const std::wstring& image, IExtraContentHook* hook) {
    report.status(PICDISC_STATUS_CHECKING);
    report.percent(0);
    HRESULT hr = CheckContent(content, report);
    VcdJob job;
    if (SUCCEEDED(hr)) hr = makeJob(content, svcd, &job, report);
    if (FAILED(hr)) return hr;
    job.project.volumeLabel = volumeLabel(label);
    job.project.jolietNames = (flags & PICDISC_VCD_JOLIET_NAMES) != 0;

    // The hook's files, as the first track's file system will hold them.
    auto doc = NewDiscLayout(ENGINE_FS_ISO9660, label, svcd ? "SUPERVCD" : "VIDEOCD");
    hr = CallExtraContentHook(hook, *doc);
    if (FAILED(hr)) return BuildFailure(hr, S_OK, "", report);
    // The snapshot is kept in the job because the project points at its root folder while the
    // image is written.
    job.extras = doc->snapshot();
    // With nothing added by the hook, the project's extras stay as they were.
    if (job.extras.root->childCount()) job.project.extras = job.extras.root.get();
    // Last look at the caller's wish to stop before the long write begins.
    if (report.aborted()) return E_ABORT;

    report.status(PICDISC_STATUS_VIDEO_CD);
    std::string problem;
    hr = vcdvideo::WriteVcdImage(image, job.project,
                                 [&](uint64_t done, uint64_t total) { return report.part(done, total, 0, 100); },
                                 &problem);
    if (FAILED(hr)) return BuildFailure(hr, vcdvideo::VCD_E_SOURCE_NOT_COMPLIANT, problem, report);
    report.percent(100);
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE VcdBuilder::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IPictureVcdBuilder>(this, riid, IID_IPictureVcdBuilder, ppv);
}

HRESULT STDMETHODCALLTYPE VcdBuilder::Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD flags,
                                            const char* volumeLabel, const char* imagePath, IExtraContentHook* hook,
                                            int, int, int) {
    if (!imagePath || !*imagePath) return E_POINTER;
    PictureProject* project = ProjectOfCenter(center);
    if (!project) return PICDISC_E_NOT_OURS;
    // The copy holds its own references on the image sources, so the project can be released
    // before the build, and a NewRun meanwhile does not disturb it. It must outlive build, whose
    // picture sources borrow those references.
    const ProjectContent content = project->content();
    static_cast<IPictureDiscProject*>(project)->Release();
    BuildReport report(callback);
    const HRESULT hr = build(content, m_svcd, report, flags, volumeLabel, toWide(imagePath), hook);
    m_world->log(0, m_svcd ? "BuildPictureSvcd" : "BuildPictureVcd", imagePath, hr);
    return hr;
}

namespace {

HRESULT makeBuilder(const std::shared_ptr<World>& world, bool svcd, REFIID riid, void** ppv) {
    VcdBuilder* b = new (std::nothrow) VcdBuilder(world, svcd);
    if (!b) return E_OUTOFMEMORY;
    HRESULT hr = b->QueryInterface(riid, ppv);
    // The query took the caller's reference, so the creation reference goes; after a failed query
    // this deletes the builder.
    b->Release();
    return hr;
}

}  // namespace

HRESULT MakeVcdBuilder(const std::shared_ptr<World>& world, REFIID riid, void** ppv) {
    return makeBuilder(world, false, riid, ppv);
}

HRESULT MakeSvcdBuilder(const std::shared_ptr<World>& world, REFIID riid, void** ppv) {
    return makeBuilder(world, true, riid, ppv);
}

}  // namespace txengine
