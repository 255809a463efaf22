/*
 * Builds a picture DVD in two stages: a DVD-Video folder from the project's videos and slide
 * shows, then a disc image holding that folder and the files of the caller's hook. Build copies
 * the project's content and hands it to build, which checks it, makes a DvdJob and runs the
 * writers. The job owns the pictures and sounds its titles point to, so it must outlive WriteDvd.
 * The folder takes percents 0 to 80 and the image 80 to 100.
 */
#include "DvdBuilder.h"

#include <dvdvideo/DvdProject.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../AudioDvdSources.h"
#include "../LayoutImageFile.h"
#include "ContentChecks.h"
#include "ExtraContent.h"
#include "SourcePictures.h"

namespace txengine {

namespace {

// The project as a DVD, with what its titles read from.
struct DvdJob {
    dvdvideo::DvdProject project;
    // project.firstPlay points at this member, so a job must not be copied or moved once makeJob
    // has filled it.
    dvdvideo::DiscTitle intro;
    // Held by pointer because the titles keep raw addresses: the vector may move its elements as
    // it grows, but the objects stay where they are.
    std::vector<std::unique_ptr<DvdSourcePictures>> pictures;
    std::vector<std::unique_ptr<TitleAudio>> sounds;
};

dvdvideo::DiscTitle streamTitle(const std::string& path) {
    dvdvideo::DiscTitle t;
    t.kind = dvdvideo::DiscTitle::Kind::Stream;
    t.source = WidePath(path);
    t.afterPlay = dvdvideo::AfterPlay::NextTitle;
    return t;
}

// Turns one slide show into a title. The picture and sound readers go into the job and the title
// only borrows them. On failure the reason has already been sent as text, so the caller just
// passes the code on.
HRESULT stillsTitle(const TrackContent& track, const dvdvideo::TvFormat& format, double rate, DvdJob* job,
                    dvdvideo::DiscTitle* title, BuildReport& report) {
    std::vector<long> seconds;
    HRESULT hr = SourceDurations(track.source, &seconds);
    if (FAILED(hr) || seconds.empty()) {
        report.text("The slide show's image source gives no pictures.");
        return PICDISC_E_PICTURE;
    }
    title->kind = dvdvideo::DiscTitle::Kind::Stills;
    title->afterPlay = dvdvideo::AfterPlay::NextTitle;
    for (long s : seconds) {
        dvdvideo::StillItem item;
        // Seconds become whole frames by rounding: 5 seconds are 125 frames in PAL, and 149.85, so
        // 150, in NTSC.
        item.frames = (uint32_t)std::lround((double)s * rate);
        title->stills.push_back(item);
    }
    job->pictures.emplace_back(new DvdSourcePictures(track.source, format.width, format.height));
    title->pictures = job->pictures.back().get();
    if (!track.sound.empty()) {
        std::string why;
        std::vector<std::unique_ptr<PcmInput>> inputs;
        inputs.push_back(SoundFileInput(track.sound, &why));
        job->sounds.emplace_back(new TitleAudio());
        hr = job->sounds.back()->open(std::move(inputs));
        if (FAILED(hr)) {
            // The reason given by the sound's own reader is preferred; the general text is used
            // when it left none.
            report.text(why.empty() ? track.sound + ": the sound cannot be read" : why);
            return PICDISC_E_NO_SOURCE;
        }
        title->pcm = job->sounds.back().get();
        title->samples = job->sounds.back()->input.samples;
        title->audio = dvdvideo::AudioCoding::Lpcm;
    }
    return S_OK;
}

// Needs at least one track, which CheckContent has assured: titles.back() below is undefined on an
// empty list.
HRESULT makeJob(const ProjectContent& content, DvdJob* job, BuildReport& report) {
    dvdvideo::DvdProject& p = job->project;
    const bool pal = DiscIsPal(content);
    p.tv = pal ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc;
    const dvdvideo::TvFormat format = dvdvideo::FormatOf(p.tv);
    // NTSC runs at 30000/1001, about 29.97 frames a second, so the exact fraction keeps long
    // stills from drifting.
    const double rate = pal ? 25.0 : 30000.0 / 1001.0;
    for (const TrackContent& t : content.tracks) {
        if (t.kind == TrackContent::Kind::Video) {
            p.titles.push_back(streamTitle(t.video));
            continue;
        }
        dvdvideo::DiscTitle title;
        HRESULT hr = stillsTitle(t, format, rate, job, &title, report);
        if (FAILED(hr)) return hr;
        p.titles.push_back(title);
    }
    // Titles are made to run on into the next one; the last has none to follow, so it stops the
    // disc.
    p.titles.back().afterPlay = dvdvideo::AfterPlay::Stop;
    if (content.hasIntro) {
        job->intro = streamTitle(content.intro.video);
        p.firstPlay = &job->intro;
    }
    return S_OK;
}

// The folder gets "\\VIDEO_TS" appended later, so slashes at its end are dropped to avoid a
// doubled one.
std::wstring withoutSlash(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

HRESULT build(const ProjectContent& content, BuildReport& report, const char* label, const std::wstring& folder,
              const std::wstring& image, IExtraContentHook* hook) {
    report.status(PICDISC_STATUS_CHECKING);
    report.percent(0);
    HRESULT hr = CheckContent(content, report);
    DvdJob job;
    if (SUCCEEDED(hr)) hr = makeJob(content, &job, report);
    // These failures return as they are: both steps have already sent their text and chosen a
    // PICDISC code.
    if (FAILED(hr)) return hr;

    // The hook's files first: a folder it cannot add stops the build before
    // anything is written.
    auto doc = NewDiscLayout(ENGINE_FS_BRIDGE, label, "PICTURE_DVD");
    hr = CallExtraContentHook(hook, *doc);
    if (FAILED(hr)) return BuildFailure(hr, S_OK, "", report);

    // A DVD-Video of this run only: what an earlier one left goes.
    const std::wstring videoTs = folder + L"\\VIDEO_TS";
    DeleteFolderTree(videoTs);
    report.status(PICDISC_STATUS_DVD_FOLDER);
    std::string problem;
    // The callback's false, given when the caller asks to stop, is the writer's signal to end
    // early.
    hr = dvdvideo::WriteDvd(folder, job.project,
                            [&](uint64_t done, uint64_t total) { return report.part(done, total, 0, 80); }, &problem);
    if (FAILED(hr)) {
        // The folder was deleted above and may now be partly written or absent; this makes sure of
        // a VIDEO_TS folder even after a failure, and does nothing if one exists.
        CreateDirectoryW(videoTs.c_str(), nullptr);
        return BuildFailure(hr, dvdvideo::DVD_E_SOURCE_NOT_COMPLIANT, problem, report);
    }
    {
        // The layout's tree is changed under its document's lock. The block ends the hold before
        // the long image write, which works from a snapshot. The DVD files must be on disk by now,
        // since the folders are added from there.
        std::lock_guard<std::recursive_mutex> hold(doc->lock());
        hr = AddDvdVideoFolders(doc->layout().root.get(), folder);
    }
    if (SUCCEEDED(hr) && report.aborted()) hr = E_ABORT;
    if (SUCCEEDED(hr)) {
        report.status(PICDISC_STATUS_IMAGE);
        hr = WriteLayoutImage(doc->snapshot(), image, discfs::kMediumDvdRom,
                              [&](uint64_t done, uint64_t total) { return report.part(done, total, 80, 100); });
        // A success passes through unchanged, so the call needs no test of its own.
        hr = BuildFailure(hr, S_OK, "", report);
    }
    if (FAILED(hr)) {
        // A DVD folder without its image is not left looking complete.
        DeleteFolderTree(videoTs);
        CreateDirectoryW(videoTs.c_str(), nullptr);
        return hr;
    }
    report.percent(100);
    return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE DvdBuilder::QueryInterface(REFIID riid, void** ppv) {
    return answerSingle<IPictureDvdBuilder>(this, riid, IID_IPictureDvdBuilder, ppv);
}

HRESULT STDMETHODCALLTYPE DvdBuilder::Build(IPictureContentCenter* center, IPictureDiscCallBack* callback, DWORD,
                                            const char* volumeLabel, const char* dvdFolder, const char* imagePath,
                                            IExtraContentHook* hook, int, int, int) {
    if (!dvdFolder || !*dvdFolder || !imagePath || !*imagePath) return E_POINTER;
    PictureProject* project = ProjectOfCenter(center);
    if (!project) return PICDISC_E_NOT_OURS;
    // The content is copied so that the project can be released at once and the long build does
    // not depend on it.
    const ProjectContent content = project->content();
    static_cast<IPictureDiscProject*>(project)->Release();
    BuildReport report(callback);
    const HRESULT hr = build(content, report, volumeLabel, withoutSlash(toWide(dvdFolder)), toWide(imagePath), hook);
    m_world->log(0, "BuildPictureDvd", imagePath, hr);
    return hr;
}

}  // namespace txengine
