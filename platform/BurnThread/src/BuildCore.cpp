/*
 * Turns a job of play lists into a DVD folder, a disc image, a recorded disc, or a mix of these,
 * for DVD, Video CD and Super Video CD. Run drives it in a fixed order: refuse, pick the TV
 * system, ask the cache what is still usable, weigh the progress stages, plan the titles, write,
 * then record. Planning turns play lists into PlannedTitle objects that own their pictures and
 * sound, and the writers fill project structures that only borrow those objects by pointer. A DVD
 * image is laid out from a finished folder, while a Video CD goes straight to its image. The
 * stages object is shared by all steps and also tells them whether the user has cancelled.
 */
#include "BuildCore.h"

#include <burnthread/BurnPlayList.h>
#include <burnthread/BurnThreadCommon.h>

#include <AvConvert.h>
#include <dvdvideo/DvdProject.h>
#include <engine/EngineInterfaces.h>
#include <vcdvideo/LayoutExtras.h>
#include <vcdvideo/MediaPictures.h>
#include <vcdvideo/VcdProject.h>

#include <discfs/Layout.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <memory>
#include <vector>

#include "Media.h"
#include "StageProgress.h"
#include "TitleSources.h"

namespace btcore {

namespace {

// The engine's answer to a DVD+VR recording: it does not record them.
const HRESULT kPlusVRRefused = (HRESULT)0x8004148CL;

// The output types that Refusals turns away. It consults them only for a DVD job (format 1), so
// the same numbers in another format pass.
bool IsPlusVR(int type) {
    return type == 66 || type == 68 || type == 72 || type == 74 || type == 75 || type == 76;
}

// Returns a copy, so the result stays valid after a temporary CString, such as one a play list
// getter returns, is gone.
std::string Str(const CString& s) { return std::string((LPCSTR)s); }

// One title as the build plans it, before it becomes the format's title.
struct PlannedTitle {
    // Decides which of the fields below count: a file that already holds coded video, a run of
    // pictures with a length each, or frames drawn one by one from a source and coded during the
    // write.
    enum class Kind { Stream, Stills, Frames } kind = Kind::Stream;
    std::string stream;                 // Stream: the file
    // Only a stream used directly from its source gets a range. Both stay 0 for a converted file,
    // which holds just the wanted stretch.
    uint64_t firstFrame = 0, endFrame = 0;
    std::vector<uint64_t> chapters;     // frames of the stream (Stream), of the title (Frames)
    std::vector<uint32_t> stillFrames;  // Stills
    // The pictures and sound are owned here, and the disc titles keep raw pointers to them, so a
    // planned title must outlive the write.
    std::unique_ptr<ImagePictures> images;
    std::unique_ptr<SourceFrames> frames;
    // Set instead of frames when a title is joined from several stretches; the writers look at
    // this one first.
    std::unique_ptr<SectionPictures> sections;
    std::unique_ptr<SectionSound> sectionSound;
    uint64_t frameCount = 0;
    std::string sound;                  // a sound file of Stills and Frames
    std::unique_ptr<FileSound> pcm;
    // Length of the sound at 48000 samples a second, worked out from the title's pictures and not
    // from the sound file.
    uint64_t samples = 0;
    // Set for video lists only. A main menu button then leads to the title's chapter menu,
    // provided that menu has pages.
    bool chapterMenu = false;
};

// -------------------------------------------------------------- the job

class Build {
public:
    Build(const CoreJob& job, CoreHooks& hooks) : m_job(job), m_hooks(hooks), m_stages(hooks) {}

    HRESULT Run(CoreResult* result);

private:
    HRESULT Refusals();
    HRESULT PlanTitle(CPlayBase* node, PlannedTitle* title);
    HRESULT PlanVideo(CVideoPlayList* list, PlannedTitle* title);
    HRESULT PlanImages(CImgPlayList* list, PlannedTitle* title);
    HRESULT PlanFrameSource(const GUID& guid, PlannedTitle* title);
    HRESULT PlanSections(CVideoPlayList* list, PlannedTitle* title);
    HRESULT Convert(const PLAYLIST_ELEMENT& e, std::string* converted);
    HRESULT WriteDvdFolder(const std::string& root);
    HRESULT PlanDvdMenus(dvdvideo::DvdProject* project);
    HRESULT WriteImageFromFolder(const std::string& root, const std::string& image);
    HRESULT WriteVcd(const std::string& image);
    void ReportTitleSets(const std::string& root);
    // Puts the text in both the log and the status line. The error code is left to the caller,
    // which returns it after this call.
    void Fail(const std::string& text) {
        m_hooks.Log(text);
        m_hooks.Status(text);
    }

    // Held by reference like the hooks, so both must live as long as this object; RunBuild keeps
    // it for the length of one call.
    const CoreJob& m_job;
    CoreHooks& m_hooks;
    Stages m_stages;
    // Set by Run before any planning, since the size and frame rate in it go into every picture
    // source and into all frame and sample counts.
    TvInfo m_tv;
    // In play list order: index i is title i + 1 in the menus' buttons.
    std::vector<std::unique_ptr<PlannedTitle>> m_titles;
    std::unique_ptr<PlannedTitle> m_firstPlay;
    int m_conversions = 0;
    // Owns the sounds that menu pages point to, so they must stay until the disc is written.
    std::vector<std::unique_ptr<FileSound>> m_menuMusic;
    std::unique_ptr<dvdvideo::MotionFrames> m_heldPages;  // still pages with music
};

// Looks for DVD+VR in two places: the job's output type, and any recording list among the first
// play and the titles. Run calls it before anything else, so a refused job leaves no output
// behind.
HRESULT Build::Refusals() {
    bool vr = m_job.format == 1 && IsPlusVR(m_job.outputType);
    for (CPlayListComposite* root : {m_job.firstPlay, m_job.titles})
        for (int i = 0; root && i < root->fnGetCount(); ++i)
            if (root->fnGetAt(i)->IsKindOf(RUNTIME_CLASS(CVRVideoPlayList))) vr = true;
    if (!vr) return S_OK;
    std::string text = m_hooks.ResultText(kPlusVRRefused);
    Fail(text.empty() ? "DVD+VR recordings are not written by this engine" : text);
    return kPlusVRRefused;
}

// Gives the path of a file that holds just the stretch asked for, either from the reuse manager's
// earlier conversions or from a new one. The caller must have checked that m_job.reuse is not
// null.
HRESULT Build::Convert(const PLAYLIST_ELEMENT& e, std::string* converted) {
    CReuseMgr* reuse = m_job.reuse;
    const std::string source = Str(e.strSource), audio = Str(e.strAudio);
    CString cached;
    // The manager's record is not enough: the file may have been deleted since, so it must also be
    // on disk. A reused file does not count in m_conversions.
    if (reuse->fnGetConvertedFile(source.c_str(), e.dwFirstScene, e.dwLastScene, audio.c_str(), cached) &&
        FileExists(Str(cached))) {
        *converted = Str(cached);
        m_hooks.Log("Converted file reused: " + *converted);
        return S_OK;
    }
    AVC_CONVERT_REQUEST request = {};
    request.cbSize = sizeof request;
    request.pszSource = source.c_str();
    request.dwIn = e.dwFirstScene;
    request.dwOut = e.dwLastScene;
    request.pszAudio = audio.empty() ? nullptr : audio.c_str();
    request.nSocket = -1;
    // The number of conversions to come is not known here, so the total is given as the ones done
    // plus this one: the third conversion is sent as file 2 of 3.
    request.nFile = m_conversions;
    request.nFiles = m_conversions + 1;
    struct Context {
        Stages* stages;
    } context{&m_stages};
    // A lambda without captures, as it must become a plain function pointer; the stages reach it
    // through the context. Report's answer is negated, because it is true when the work should
    // stop.
    request.pfnProgress = [](int percent, void* c) -> BOOL {
        return !static_cast<Context*>(c)->stages->Report(kConvert, (uint64_t)percent, 100);
    };
    request.pContext = &context;
    m_hooks.Status("Converting " + source);
    m_hooks.Log("Convert " + source);
    CString out;
    const HRESULT hr = reuse->fnConvertFile(request, out);
    if (FAILED(hr)) {
        // An abort is the user's own choice, so it goes back without an error text.
        if (hr != E_ABORT) Fail(Str(reuse->fnGetLastError()));
        return hr;
    }
    // Counted only after success, so the next request's file number covers finished conversions
    // alone.
    ++m_conversions;
    *converted = Str(out);
    return S_OK;
}

// Plans a title whose frames come from a registered callback object. The map is searched by
// GuidKey text, so whoever fills it must build its keys with the same function.
HRESULT Build::PlanFrameSource(const GUID& guid, PlannedTitle* title) {
    IBurnFrameSource* source = nullptr;
    if (m_job.frameSources) {
        auto it = m_job.frameSources->find(GuidKey(guid));
        if (it != m_job.frameSources->end()) source = it->second;
    }
    if (!source) {
        Fail("No frame source is registered for " + GuidKey(guid));
        return E_NOINTERFACE;
    }
    DWORD frames = 0, rate = 0;
    HRESULT hr = source->GetInfo(&frames, &rate);
    if (FAILED(hr) || !frames) {
        Fail("The frame source " + GuidKey(guid) + " has no frames");
        // A source that answers with success but has zero frames must still stop the build, so
        // E_FAIL stands in for its success code.
        return FAILED(hr) ? hr : E_FAIL;
    }
    title->kind = PlannedTitle::Kind::Frames;
    title->frames.reset(new SourceFrames(source, m_tv.width, m_tv.height));
    title->frameCount = frames;
    title->chapters = {0};
    char sound[MAX_PATH] = "";
    // The sound is optional: without a plain S_OK, or if the file is not there, the title is
    // planned without one.
    if (source->GetSoundFile(sound, MAX_PATH) == S_OK && FileExists(sound)) title->sound = sound;
    // The sound is as long as the pictures: 300 frames at 25 a second are 12 seconds, or 576000
    // samples.
    title->samples = (uint64_t)(frames / m_tv.fps * 48000.0);
    return S_OK;
}

// Tries the cases from the most special to the plainest: a frame source, several stretches, a
// frame source named in the file field, a file converted earlier, and last the source itself,
// converted if it has to be.
HRESULT Build::PlanVideo(CVideoPlayList* list, PlannedTitle* title) {
    GUID guid;
    if (list->m_fnGetEngineGUID(&guid)) return PlanFrameSource(guid, title);
    if (list->fnGetElementCount() < 1) {
        Fail("A title has no video");
        return E_INVALIDARG;
    }
    if (list->fnGetElementCount() > 1) return PlanSections(list, title);
    const PLAYLIST_ELEMENT& e = *list->fnGetElement(0);
    const std::string source = Str(e.strSource);
    // A single element can also name a frame source as "GUID:" followed by the id in text form, so
    // this must be tested before the string is treated as a path.
    if (source.compare(0, 5, "GUID:") == 0) {
        CLSID id;
        std::wstring w = Wide(source.substr(5));
        if (FAILED(CLSIDFromString(&w[0], &id))) {
            Fail("Not a frame source: " + source);
            return E_INVALIDARG;
        }
        return PlanFrameSource(id, title);
    }
    std::string file = Str(list->fnGetCvtFileName());
    bool whole = false;
    // A converted file that was named but is gone is forgotten, and the title is planned from its
    // source again.
    if (file.empty() || !FileExists(file)) {
        file.clear();
        if (!FileExists(source)) {
            Fail("The source file is missing: " + source);
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        CReuseMgr* reuse = m_job.reuse;
        // The list's own wish to convert is enough. Only without it is the reuse manager asked,
        // whose answer is an error below zero, no at zero and yes above it.
        bool convert = list->fnIsNeedConvert() != 0;
        if (!convert && reuse) {
            DWORD flags = 0;
            const long need = reuse->fnIsVideoNeedConvert(source.c_str(), e.dwFirstScene, e.dwLastScene,
                                                          Str(e.strAudio).c_str(), &flags, reuse->fnGetConvertParam(), 0);
            if (need < 0) {
                Fail(Str(reuse->fnGetLastError()));
                return need;
            }
            convert = need > 0;
        }
        // A Video CD takes a whole stream: a part of one is multiplexed anew.
        const bool part = e.dwFirstScene != 0 || e.dwLastScene != 0;
        // A DVD title can carry a frame range, so a part of a file is used in place. The other
        // formats get no range from WriteVcd, so a part has to become a file of its own first.
        if (convert || (m_job.format != 1 && part)) {
            if (!reuse) {
                Fail("No conversion is possible for " + source);
                return E_NOINTERFACE;
            }
            HRESULT hr = Convert(e, &file);
            if (FAILED(hr)) return hr;
            whole = true;
        } else {
            file = source;
            title->firstFrame = e.dwFirstScene;
            title->endFrame = e.dwLastScene;
        }
    } else {
        // The file converted earlier already begins at the first wanted frame, just as a fresh
        // conversion does.
        whole = true;
    }
    title->kind = PlannedTitle::Kind::Stream;
    title->stream = file;
    // Chapters are counted in the source's frames, but a converted file starts again at 0. With a
    // first scene of 1000, a chapter at 1500 becomes 500 in a converted file and stays 1500 when
    // the source is used directly.
    const uint64_t base = whole ? e.dwFirstScene : 0;
    for (int i = 0; i < list->fnGetCount(); ++i) {
        CChapterItem* c = DYNAMIC_DOWNCAST(CChapterItem, list->fnGetAt(i));
        if (!c) continue;
        const uint64_t at = c->fnGetEnd();
        // Chapters outside the stretch are dropped. The last scene is exclusive, and 0 means there
        // is no upper limit.
        if (at < e.dwFirstScene || (e.dwLastScene && at >= e.dwLastScene)) continue;
        title->chapters.push_back(at - base);
    }
    return S_OK;
}

// Several stretches: their frames are coded anew, one after the other.
HRESULT Build::PlanSections(CVideoPlayList* list, PlannedTitle* title) {
    std::vector<SectionPictures::Section> sections;
    std::unique_ptr<SectionSound> sound(new SectionSound());
    std::vector<std::pair<uint64_t, uint64_t>> spans;  // source frames of each section, at the title's frame
    // Frame of the title at which the current section begins.
    uint64_t at = 0;
    std::vector<uint64_t> chapters;
    for (int i = 0; i < list->fnGetElementCount(); ++i) {
        const PLAYLIST_ELEMENT& e = *list->fnGetElement(i);
        const std::string source = Str(e.strSource);
        vcdvideo::MediaPictures probe;
        // Opened only to learn the frame rate and length; the section itself keeps just the path
        // and the times.
        if (!FileExists(source) || FAILED(vcdvideo::MediaPictures::OpenVideo(Wide(source), &probe))) {
            Fail("The source file cannot be read: " + source);
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        const double rate = probe.frameRate() > 0 ? probe.frameRate() : m_tv.fps;
        // A last scene of 0 means the end of the file, and one beyond the end is cut back to it.
        const uint64_t end = e.dwLastScene ? std::min<uint64_t>(e.dwLastScene, probe.frameCount()) : probe.frameCount();
        // An empty stretch adds neither pictures nor sound and does not move the time line. If all
        // are empty, the title is refused below.
        if (end <= e.dwFirstScene) continue;
        SectionPictures::Section s;
        s.source = source;
        s.start = e.dwFirstScene / rate;
        s.seconds = (end - e.dwFirstScene) / rate;
        // Converts the length to the title's frame rate, with at least one frame. The sound below
        // is sized from this rounded count so that it cannot drift from the pictures: 51 frames at
        // 25 a second are 2.04 seconds, which gives 61 frames at 30 and therefore 97600 samples,
        // not 97920.
        s.frames = std::max<uint64_t>(1, (uint64_t)std::lround(s.seconds * m_tv.fps));
        const std::string audio = Str(e.strAudio);
        sound->Add(!audio.empty() && FileExists(audio) ? audio : source, audio.empty() ? s.start : 0, s.seconds,
                   (uint64_t)std::llround(s.frames / m_tv.fps * 48000.0));
        // The section's chapters, on the title's time line.
        for (int c = 0; c < list->fnGetCount(); ++c)
            if (CChapterItem* item = DYNAMIC_DOWNCAST(CChapterItem, list->fnGetAt(c))) {
                // A chapter moves from source frames to title frames. With 25 source and 30 title
                // frames a second, a chapter 25 frames into a section that starts at title frame
                // 61 lands on 61 + 30 = 91.
                const uint64_t f = item->fnGetEnd();
                if (f >= e.dwFirstScene && f < end)
                    chapters.push_back(at + (uint64_t)std::lround((f - e.dwFirstScene) / rate * m_tv.fps));
            }
        at += s.frames;
        sections.push_back(s);
    }
    if (sections.empty()) {
        Fail("A title has no video");
        return E_INVALIDARG;
    }
    // Sections may reuse a source in any order, and rounding can put two chapters on one frame, so
    // the list is sorted and freed of doubles. Frame 0 is added if missing: {91, 30, 91} becomes
    // {0, 30, 91}.
    std::sort(chapters.begin(), chapters.end());
    chapters.erase(std::unique(chapters.begin(), chapters.end()), chapters.end());
    if (chapters.empty() || chapters[0] != 0) chapters.insert(chapters.begin(), 0);
    title->kind = PlannedTitle::Kind::Frames;
    title->sections.reset(new SectionPictures(std::move(sections), m_tv.fps, m_tv.width, m_tv.height));
    // Asked of the new object, since the local list of sections has just been moved into it.
    title->frameCount = title->sections->Frames();
    title->chapters = chapters;
    title->samples = (uint64_t)(title->frameCount / m_tv.fps * 48000.0);
    title->sectionSound = std::move(sound);
    m_hooks.Log("A title of " + std::to_string(list->fnGetElementCount()) + " sections is coded anew");
    return S_OK;
}

// Plans a slide show. Each picture adds one entry to items and one to stillFrames, and the two
// must stay in step because the writers hand them on as separate lists.
HRESULT Build::PlanImages(CImgPlayList* list, PlannedTitle* title) {
    GUID guid;
    if (list->m_fnGetEngineGUID(&guid)) return PlanFrameSource(guid, title);
    std::vector<ImagePictures::Item> items;
    double seconds = 0;
    for (int i = 0; i < list->fnGetCount(); ++i) {
        CImgFileItem* item = DYNAMIC_DOWNCAST(CImgFileItem, list->fnGetAt(i));
        // Nodes that are not pictures are passed over without an error.
        if (!item) continue;
        ImagePictures::Item p;
        p.path = Str(item->fnGetFileName());
        if (!FileExists(p.path)) {
            Fail("The picture is missing: " + p.path);
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
        p.rotation = item->fnGetRotation();
        // Set by the picture's own choice of filter or for the whole disc by the job.
        p.filter = item->fnGetFilter() == 2 || m_job.antiFlicker;
        items.push_back(p);
        // Even a very short picture gets one frame: 0.01 seconds at 25 frames a second would round
        // to 0.
        const uint32_t frames = std::max<uint32_t>(1, (uint32_t)std::lround(item->fnGetDuration() * m_tv.fps));
        title->stillFrames.push_back(frames);
        // Adds the rounded length and not the one asked for, so the sound matches what is really
        // shown.
        seconds += frames / m_tv.fps;
    }
    if (items.empty()) {
        Fail("An image sequence has no pictures");
        return E_INVALIDARG;
    }
    title->kind = PlannedTitle::Kind::Stills;
    title->images.reset(new ImagePictures(std::move(items), m_tv.width, m_tv.height));
    const std::string audio = Str(list->fnGetAudioBKFileName(0));
    // A missing sound file does not stop the build; the pictures are then planned without sound.
    if (!audio.empty() && FileExists(audio)) title->sound = audio;
    title->samples = (uint64_t)(seconds * 48000.0);
    return S_OK;
}

// Only this method fills chapterMenu, before the list itself is planned. Picture lists keep it
// false, so their main menu button plays them at once.
HRESULT Build::PlanTitle(CPlayBase* node, PlannedTitle* title) {
    if (CVideoPlayList* v = DYNAMIC_DOWNCAST(CVideoPlayList, node)) {
        title->chapterMenu = v->fnHasChapterMenu() != 0;
        return PlanVideo(v, title);
    }
    if (CImgPlayList* i = DYNAMIC_DOWNCAST(CImgPlayList, node)) return PlanImages(i, title);
    Fail("A play list of an unknown kind");
    return E_INVALIDARG;
}

// ------------------------------------------------------------------ DVD

dvdvideo::AfterPlay DvdAfter(int type) {
    // Any value other than 1 and 2 returns to the menu.
    return type == 1 ? dvdvideo::AfterPlay::NextTitle : type == 2 ? dvdvideo::AfterPlay::Stop : dvdvideo::AfterPlay::Menu;
}

// COLORREF keeps red in the lowest byte, while the highlight colours want it in the highest:
// RGB(255, 128, 0) is stored as 0x0080FF and comes out as 0xFF8000.
uint32_t FromColorRef(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

struct DvdTitleHolder {
    // Copies the plan into the DVD title and lends it the pictures and sound by raw pointer.
    // Opening a sound file stores the reader in the plan, which is why the plan is not const.
    static void Fill(PlannedTitle& p, dvdvideo::DiscTitle* t, std::string* error) {
        switch (p.kind) {
        case PlannedTitle::Kind::Stream:
            t->kind = dvdvideo::DiscTitle::Kind::Stream;
            t->source = Wide(p.stream);
            t->firstFrame = p.firstFrame;
            t->endFrame = p.endFrame;
            t->chapterFrames = p.chapters;
            break;
        case PlannedTitle::Kind::Stills:
            t->kind = dvdvideo::DiscTitle::Kind::Stills;
            for (uint32_t f : p.stillFrames) t->stills.push_back({f, true});
            t->pictures = p.images.get();
            break;
        case PlannedTitle::Kind::Frames:
            t->kind = dvdvideo::DiscTitle::Kind::Frames;
            // The two sources are unrelated types, so both are cast to their common base for the
            // conditional to compile.
            t->pictures = p.sections ? static_cast<dvdvideo::PictureSource*>(p.sections.get())
                                     : static_cast<dvdvideo::PictureSource*>(p.frames.get());
            t->frameCount = p.frameCount;
            t->chapterFrames = p.chapters.empty() ? std::vector<uint64_t>{0} : p.chapters;
            break;
        }
        // Joined sections bring their own sound, which goes before a sound file. A plain stream
        // gets neither, whatever the plan says.
        if (p.sectionSound) {
            t->pcm = p.sectionSound.get();
            t->samples = p.samples;
        } else if (p.kind != PlannedTitle::Kind::Stream && !p.sound.empty()) {
            p.pcm.reset(new FileSound());
            if (p.pcm->Open(p.sound, error)) {
                t->pcm = p.pcm.get();
                t->samples = p.samples;
            } else {
                // A sound file that does not open is dropped, and the title is written without it.
                p.pcm.reset();
            }
        }
    }
};

// Motion pages: the frame callback, page by page.
class MotionPages : public dvdvideo::MotionFrames {
public:
    MotionPages(CoreHooks& hooks, int width, int height) : m_hooks(hooks), m_w(width), m_h(height) {}
    HRESULT pageStart(int menu, int page) override {
        BITMAPINFOHEADER* image = nullptr;
        return Answer(m_hooks.Motion(BURNTHREAD_MOTION_PAGE_START, menu, page, 0, &image));
    }
    // The callback hands out a DIB for this page and index; it is turned into plain pixels and
    // scaled to the TV frame, so the builder may draw at any size.
    HRESULT frame(int menu, int page, uint32_t index, std::vector<uint32_t>* pixels) override {
        BITMAPINFOHEADER* image = nullptr;
        HRESULT hr = Answer(m_hooks.Motion(BURNTHREAD_MOTION_FRAME, menu, page, index, &image));
        if (FAILED(hr)) return hr;
        Rgb frame;
        if (!FromDib(image, &frame)) return E_FAIL;
        *pixels = Scale(frame, m_w, m_h).pixels;
        return S_OK;
    }
    HRESULT frameDone(int menu, int page, uint32_t index) override {
        BITMAPINFOHEADER* image = nullptr;
        return Answer(m_hooks.Motion(BURNTHREAD_MOTION_FRAME_DONE, menu, page, index, &image));
    }
    HRESULT pageEnd(int menu, int page) override {
        BITMAPINFOHEADER* image = nullptr;
        return Answer(m_hooks.Motion(BURNTHREAD_MOTION_PAGE_END, menu, page, 0, &image));
    }

private:
    // Only negative answers are errors. Zero and positive ones all become S_OK, so a callback
    // cannot pass a special success code through here.
    static HRESULT Answer(long answer) { return answer < 0 ? (HRESULT)answer : S_OK; }
    CoreHooks& m_hooks;
    int m_w, m_h;
};

// Still pages with music: each page's picture held for as long as the
// longest music plays, so that the music has pictures to play under; the
// pages loop as motion pages do.
class HeldPages : public dvdvideo::MotionFrames {
public:
    // Keeps its own copy of the pixels. Pages count from 0 here, and menu 0 is the main menu.
    void Add(int menu, int page, const std::vector<uint32_t>& pixels) { m_pages[{menu, page}] = pixels; }
    HRESULT pageStart(int, int) override { return S_OK; }
    // The frame index is ignored because the picture does not change. A page that was not added is
    // an error, as there is nothing to show.
    HRESULT frame(int menu, int page, uint32_t, std::vector<uint32_t>* pixels) override {
        auto it = m_pages.find({menu, page});
        if (it == m_pages.end()) return E_UNEXPECTED;
        *pixels = it->second;
        return S_OK;
    }
    HRESULT frameDone(int, int, uint32_t) override { return S_OK; }
    HRESULT pageEnd(int, int) override { return S_OK; }

private:
    std::map<std::pair<int, int>, std::vector<uint32_t>> m_pages;
};

// The menu pages under the menu root, by menu and page.
std::map<int, std::vector<CMenuPlayList*>> MenuPages(CPlayListComposite* root) {
    std::map<int, std::vector<CMenuPlayList*>> menus;
    // A null root gives an empty map, which callers take as a disc without menus. Being a map, it
    // also hands out the main menu (0) before the chapter menus.
    for (int i = 0; root && i < root->fnGetCount(); ++i)
        if (CMenuPlayList* page = DYNAMIC_DOWNCAST(CMenuPlayList, root->fnGetAt(i)))
            menus[page->fnGetMenuNumber()].push_back(page);
    // Buttons refer to pages by their position after this sort. It is stable, so pages with the
    // same number keep their order in the list.
    for (auto& m : menus)
        std::stable_sort(m.second.begin(), m.second.end(), [](CMenuPlayList* a, CMenuPlayList* b) {
            return a->fnGetPageNumber() < b->fnGetPageNumber();
        });
    return menus;
}

// Fills the project's menus, their buttons and music, and the frame count for moving or held
// pages. It needs m_titles to be planned, since main menu buttons depend on the titles'
// chapterMenu.
HRESULT Build::PlanDvdMenus(dvdvideo::DvdProject* project) {
    const auto menus = MenuPages(m_job.menus);
    bool motion = false;
    // One moving page is enough to make the frame callback necessary, so this is settled before
    // any page is read.
    for (const auto& m : menus)
        for (CMenuPlayList* page : m.second)
            if (!page->fnIsStill()) motion = true;
    if (motion && !m_hooks.HasMotion()) {
        Fail("Motion menus need the builder's frame callback");
        return E_NOINTERFACE;
    }
    uint32_t stillMusicFrames = 0;
    for (const auto& m : menus) {
        const int track = m.first;
        // A chapter menu belongs to the title of the same number, so one without a title is left
        // out.
        if (track < 0 || track > (int)m_titles.size()) continue;
        dvdvideo::MenuInput* input = nullptr;
        if (track == 0) {
            input = &project->mainMenu;
        } else {
            // Chapter menu n sits at index n - 1. If numbers are skipped, the entries between stay
            // as empty menus, so the positions still match the titles.
            if (project->chapterMenus.size() < (size_t)track) project->chapterMenus.resize((size_t)track);
            input = &project->chapterMenus[(size_t)track - 1];
        }
        // Runs on through all pages of the menu: if the first page has 6 scene buttons, the first
        // one on the second page is item 6, which means title or chapter 7.
        int scene = 0;  // scene buttons of the pages before
        for (size_t p = 0; p < m.second.size(); ++p) {
            CMenuPlayList* list = m.second[p];
            dvdvideo::MenuPage page;
            Rgb rgb;
            int w = 0, h = 0;
            const std::string image = Str(list->fnGetMenuImageFileName());
            if (!ReadBmp(image, &rgb, nullptr, &w, &h)) {
                Fail("The menu page cannot be read: " + image);
                return E_FAIL;
            }
            page.pixels = Scale(rgb, m_tv.width, m_tv.height).pixels;
            const std::string highlight = Str(list->fnGetMenuHLImageFileName());
            std::vector<uint8_t> indices;
            if (!highlight.empty()) {
                // Overwrites w and h with the highlight's own size, which may differ from the page
                // picture's and is needed to scale it.
                if (!ReadBmp(highlight, nullptr, &indices, &w, &h)) {
                    Fail("The menu highlight cannot be read: " + highlight);
                    return E_FAIL;
                }
                // The highlight has four colour indices, 0 to 3; anything higher counts as 3.
                for (uint8_t& v : indices) v = v > 3 ? 3 : v;
                page.overlay = ScaleIndices(indices, w, h, m_tv.width, m_tv.height);
            }
            // The colours belong to the whole menu, so they are taken from its first page only.
            if (list->fnHasHLColor() && p == 0) {
                // Index 0 is the background of the highlight, and contrast 0 keeps it invisible
                // both when a button is selected and when it is activated.
                input->contrast[0] = 0;
                input->activatedContrast[0] = 0;
                for (int type = 1; type <= 3; ++type) {
                    PLAYLIST_HLCOLOR selected, activated;
                    list->fnGetHLColor(type, &selected, &activated);
                    input->highlight[type] = FromColorRef(selected.color);
                    // Contrast has 16 steps, so larger values are held at 15 before they are
                    // narrowed to a byte.
                    input->contrast[type] = (uint8_t)std::min<DWORD>(15, selected.contrast);
                    input->activated[type] = FromColorRef(activated.color);
                    input->activatedContrast[type] = (uint8_t)std::min<DWORD>(15, activated.contrast);
                }
                input->activatedSet = true;
            }
            // Buttons are placed in the pixels of the page picture and must follow it when it is
            // scaled. With a picture 640 wide and a frame of 720, sx is 1.125, and a right edge of
            // 320 becomes 360 - 1 = 359.
            const double sx = (double)m_tv.width / std::max(1, rgb.width), sy = (double)m_tv.height / std::max(1, rgb.height);
            for (int b = 0; b < list->fnGetCount(); ++b) {
                CBtnPlayList* btn = DYNAMIC_DOWNCAST(CBtnPlayList, list->fnGetAt(b));
                if (!btn) continue;
                dvdvideo::MenuButton button;
                const RECT rc = btn->fnGetRect();
                // Inside the frame, right and bottom included.
                button.left = std::clamp((int)(rc.left * sx), 0, m_tv.width - 1);
                button.top = std::clamp((int)(rc.top * sy), 0, m_tv.height - 1);
                // The rectangle's right edge lies just outside it, hence the 1 taken off. Using
                // the left edge as the lower limit keeps a very thin button at least one pixel
                // wide.
                button.right = std::clamp((int)(rc.right * sx) - 1, button.left, m_tv.width - 1);
                button.bottom = std::clamp((int)(rc.bottom * sy) - 1, button.top, m_tv.height - 1);
                // Neighbours are numbered from 1; zero and below become -1, for no neighbour.
                auto neighbour = [](int n) { return n > 0 ? n : -1; };
                button.up = neighbour(btn->fnGetUpper());
                button.down = neighbour(btn->fnGetLower());
                button.toLeft = neighbour(btn->fnGetLeft());
                button.toRight = neighbour(btn->fnGetRight());
                switch (btn->fnGetType()) {
                case 1: {
                    // Counted before any test, so a scene button that is left out still uses up
                    // its number and the later ones keep their titles.
                    const int item = scene++;
                    if (track == 0) {
                        if (item >= (int)m_titles.size()) continue;
                        // A title goes to its chapter menu only if it asks for one and the menu
                        // has pages. Otherwise the button plays the title directly.
                        const bool chapters = m_titles[(size_t)item]->chapterMenu && menus.count(item + 1);
                        if (chapters) {
                            button.title = 0;
                            button.menu = item + 1;
                            button.page = 1;
                        } else {
                            button.title = item + 1;
                        }
                    } else {
                        button.title = track;
                        button.chapter = item + 1;
                    }
                    break;
                }
                case 2:
                    button.title = 0;
                    // On the first page the way back leads to the main menu. Elsewhere p, counted
                    // from 0, is already the number from 1 of the page before.
                    if (p == 0) button.menu = 0, button.page = 1;
                    else button.page = (int)p;
                    break;
                case 3:
                    // The last page has no next one, so this continue leaves the switch and the
                    // loop body, and the button is not added.
                    if (p + 1 >= m.second.size()) continue;
                    button.title = 0;
                    button.page = (int)p + 2;
                    break;
                // Every other type leads to the first page of the main menu.
                default:
                    button.title = 0;
                    button.menu = 0;
                    button.page = 1;
                }
                page.buttons.push_back(button);
            }
            const std::string music = Str(list->fnGetAudioBKFileName(0));
            if (!music.empty() && FileExists(music)) {
                std::unique_ptr<FileSound> sound(new FileSound());
                std::string error;
                if (sound->Open(music, &error)) {
                    // The page borrows the sound. Moving the owning pointer into m_menuMusic below
                    // does not move the object, so this address stays good.
                    page.music = sound.get();
                    page.musicSamples = (uint64_t)(sound->Seconds() * 48000.0);
                    m_menuMusic.push_back(std::move(sound));
                } else {
                    // Unreadable music is only logged, and the page goes on without it.
                    m_hooks.Log("The menu music cannot be read: " + music + " (" + error + ")");
                }
            }
            if (!list->fnIsStill()) {
                const uint32_t frames = (uint32_t)std::lround(list->fnGetMotionLength() * m_tv.fps);
                // The project has one length for all motion pages, so the longest page sets it,
                // with at least one frame.
                project->motionFrames = std::max(project->motionFrames, std::max<uint32_t>(frames, 1));
            } else if (page.music) {
                // Rounded up so that the pictures last at least as long as the music: 10.01
                // seconds at 25 frames a second are 250.25 frames, so 251 are held.
                const uint32_t frames = (uint32_t)std::ceil(page.musicSamples / 48000.0 * m_tv.fps);
                stillMusicFrames = std::max(stillMusicFrames, std::max<uint32_t>(frames, 1));
            }
            input->pages.push_back(std::move(page));
        }
    }
    // Still menus with music play it under their pictures.
    if (!motion && stillMusicFrames) {
        // Reached only if no page moves, as the project takes a single frame source and moving
        // pages need the callback. All still pages are added, including those without music,
        // because the source must answer for each of them.
        std::unique_ptr<HeldPages> held(new HeldPages());
        for (size_t p = 0; p < project->mainMenu.pages.size(); ++p)
            held->Add(0, (int)p, project->mainMenu.pages[p].pixels);
        for (size_t m = 0; m < project->chapterMenus.size(); ++m)
            for (size_t p = 0; p < project->chapterMenus[m].pages.size(); ++p)
                held->Add((int)m + 1, (int)p, project->chapterMenus[m].pages[p].pixels);
        project->motionFrames = stillMusicFrames;
        m_heldPages = std::move(held);
        m_hooks.Log("Still menu pages are held for " + std::to_string(stillMusicFrames) + " frames of their music");
    }
    return S_OK;
}

// Builds the DVD project from the plans and writes it below root. The project, the first play
// title and the motion source are locals that WriteDvd reads through pointers, so they must stay
// in scope until it returns.
HRESULT Build::WriteDvdFolder(const std::string& root) {
    dvdvideo::DvdProject project;
    project.tv = m_tv.pal ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc;
    project.repeat = m_job.repeat;
    project.acceptMpegAudioNtsc = m_job.acceptMpegNtsc;
    std::string error;
    std::vector<std::unique_ptr<dvdvideo::DiscTitle>> titles;
    for (auto& p : m_titles) {
        project.titles.emplace_back();
        DvdTitleHolder::Fill(*p, &project.titles.back(), &error);
        project.titles.back().afterPlay = DvdAfter(m_job.afterPlay);
    }
    dvdvideo::DiscTitle firstPlay;
    if (m_firstPlay) {
        DvdTitleHolder::Fill(*m_firstPlay, &firstPlay, &error);
        // After the first play comes the menu, whatever the job says for the other titles.
        firstPlay.afterPlay = dvdvideo::AfterPlay::Menu;
        project.firstPlay = &firstPlay;
    }
    // Must come before the motion source is chosen, since it sets both motionFrames and
    // m_heldPages.
    HRESULT hr = PlanDvdMenus(&project);
    if (FAILED(hr)) return hr;
    MotionPages motion(m_hooks, m_tv.width, m_tv.height);
    if (project.motionFrames)
        project.motion = m_heldPages ? static_cast<dvdvideo::MotionFrames*>(m_heldPages.get()) : &motion;
    m_hooks.Status("Writing the DVD folder");
    m_hooks.Log("Write DVD folder " + root);
    std::string problem;
    hr = dvdvideo::WriteDvd(Wide(root), project, [&](uint64_t done, uint64_t total) {
        return !m_stages.Report(kWrite, done, total);
    }, &problem);
    if (FAILED(hr)) {
        if (hr != E_ABORT) Fail(problem.empty() ? "The DVD folder cannot be written" : problem);
        // A cancel may surface as some other failure code; the caller then gets E_ABORT all the
        // same.
        return m_stages.Cancelled() ? E_ABORT : hr;
    }
    ReportTitleSets(root);
    return S_OK;
}

// Reads the result back from disk, so it can only run after the folder is complete.
void Build::ReportTitleSets(const std::string& root) {
    const std::string videoTs = WithSlash(root) + "VIDEO_TS\\";
    int count = 0;
    // Title sets are numbered without gaps from 01, so the first missing IFO ends the count; 99 is
    // the most a DVD can have.
    while (count < 99) {
        char name[32];
        wsprintfA(name, "VTS_%02d_0.IFO", count + 1);
        if (!FileExists(videoTs + name)) break;
        ++count;
    }
    m_hooks.TitleSets(count);
    for (int set = 1; set <= count; ++set) {
        char pattern[32];
        // Takes in every file of the set, so the size covers the information files and their
        // backups as well as the video.
        wsprintfA(pattern, "VTS_%02d_*.*", set);
        ULONGLONG bytes = 0;
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((videoTs + pattern).c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do bytes += ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        m_hooks.TitleSetSize(set, bytes);
    }
}

// An engine layout (detached) with the DVD folder and the extra files.
HRESULT Build::WriteImageFromFolder(const std::string& root, const std::string& image) {
    IFileDiscImage* layout = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&layout);
    if (FAILED(hr)) {
        Fail("The recording engine cannot lay out the disc");
        return hr;
    }
    ILayoutFolder* top = nullptr;
    hr = layout->Bind(nullptr);
    if (SUCCEEDED(hr)) hr = layout->SetFlags(ENGINE_FS_BRIDGE);
    if (SUCCEEDED(hr)) hr = layout->SetVolumeLabel(m_job.label.empty() ? "DVD_VIDEO" : m_job.label.c_str());
    if (SUCCEEDED(hr)) hr = layout->GetRoot(&top);
    // Each step runs only if the one before it succeeded, so the first error is kept and top is
    // not used when GetRoot failed.
    for (const char* sub : {"VIDEO_TS", "AUDIO_TS"})
        if (SUCCEEDED(hr)) hr = top->AddDiskFolder((WithSlash(root) + sub).c_str(), 0, 0, 0, 0, 0, 0);
    if (SUCCEEDED(hr)) {
        // Runs after the DVD folders are in place and before the write, the only moment at which
        // extra files can still enter the layout.
        hr = m_hooks.RomData(top);
        if (FAILED(hr)) Fail("The extra disc files cannot be added");
    }
    if (SUCCEEDED(hr)) {
        m_hooks.Status("Writing the disc image");
        m_hooks.Log("Write image " + image);
        StageSink sink(m_stages, kImage);
        DeleteFileA(image.c_str());
        DWORD blocks = 0, high = 0;
        hr = layout->Write(0, 0, image.c_str(), &sink, &blocks, &high);
        // A cancel takes the place of whatever Write returned. It is settled first so that the
        // lines below delete the unfinished image but show no error text.
        if (m_stages.Cancelled()) hr = E_ABORT;
        if (FAILED(hr)) DeleteFileA(image.c_str());
        if (FAILED(hr) && hr != E_ABORT) Fail("The disc image cannot be written");
    }
    if (top) top->Release();
    layout->Release();
    return hr;
}

// Does for Video CD and Super Video CD what WriteDvdFolder and WriteImageFromFolder do together
// for a DVD, without a folder in between.
HRESULT Build::WriteVcd(const std::string& image) {
    vcdvideo::VcdProject project;
    project.kind = m_job.format == 4 ? vcdvideo::DiscKind::Svcd : vcdvideo::DiscKind::Vcd;
    project.tv = m_tv.pal ? vcdvideo::TvSystem::Pal : vcdvideo::TvSystem::Ntsc;
    project.repeat = m_job.repeat;
    // Only two widths are accepted; anything but 352 becomes 480.
    project.svcd.width = m_job.svcdWidth == 352 ? 352 : 480;
    project.volumeLabel = m_job.label;
    // The cast to unsigned char matters: toupper is undefined for negative values, which letters
    // beyond ASCII can have in a char.
    for (char& c : project.volumeLabel) c = (char)toupper((unsigned char)c);
    project.jolietNames = true;
    // The counterpart of DvdTitleHolder::Fill, with two differences. No frame range is passed,
    // since PlanVideo has already made a part into a file of its own, and a sound file is handed
    // over by name instead of being opened here.
    auto fill = [&](PlannedTitle& p, vcdvideo::Title* t) {
        switch (p.kind) {
        case PlannedTitle::Kind::Stream:
            t->kind = vcdvideo::Title::Kind::Stream;
            t->source = Wide(p.stream);
            t->chapterFrames = p.chapters;
            break;
        case PlannedTitle::Kind::Stills:
            t->kind = vcdvideo::Title::Kind::Stills;
            t->pictures = p.images.get();
            for (uint32_t f : p.stillFrames) t->stills.push_back({f, true});
            break;
        case PlannedTitle::Kind::Frames:
            t->kind = vcdvideo::Title::Kind::Frames;
            t->pictures = p.sections ? static_cast<vcdvideo::PictureSource*>(p.sections.get())
                                     : static_cast<vcdvideo::PictureSource*>(p.frames.get());
            t->frameCount = p.frameCount;
            t->chapterFrames = p.chapters.empty() ? std::vector<uint64_t>{0} : p.chapters;
            break;
        }
        if (p.sectionSound) t->sound.pcm = p.sectionSound.get();
        else if (p.kind != PlannedTitle::Kind::Stream && !p.sound.empty()) t->sound.file = Wide(p.sound);
        t->afterPlay = m_job.afterPlay == 1   ? vcdvideo::AfterPlay::NextTitle
                       : m_job.afterPlay == 2 ? vcdvideo::AfterPlay::Stop
                                              : vcdvideo::AfterPlay::Menu;
    };
    for (auto& p : m_titles) {
        project.titles.emplace_back();
        fill(*p, &project.titles.back());
    }
    vcdvideo::Title firstPlay;
    if (m_firstPlay) {
        fill(*m_firstPlay, &firstPlay);
        project.firstPlay = &firstPlay;
    }
    // Menu pages: the main menu's pages, then each chapter menu's.
    const auto menus = MenuPages(m_job.menus);
    std::map<int, int> firstPageOf;  // menu -> its first page (1-based)
    for (const auto& m : menus) {
        // All menus share one list of pages counted from 1. If the main menu has 2 pages, the next
        // menu in the map starts at page 3.
        firstPageOf[m.first] = (int)project.pages.size() + 1;
        for (CMenuPlayList* list : m.second) {
            vcdvideo::MenuPage page;
            Rgb rgb;
            const std::string path = Str(list->fnGetMenuImageFileName());
            if (!ReadBmp(path, &rgb, nullptr, nullptr, nullptr)) {
                Fail("The menu page cannot be read: " + path);
                return E_FAIL;
            }
            // Handed over at the size of the BMP, without the scaling that DVD pages get here.
            page.picture.width = rgb.width;
            page.picture.height = rgb.height;
            page.picture.pixels = std::move(rgb.pixels);
            const std::string music = Str(list->fnGetAudioBKFileName(0));
            if (!music.empty() && FileExists(music)) page.music.file = Wide(music);
            project.pages.push_back(std::move(page));
        }
    }
    // A second pass, because a main menu button may lead to a chapter menu whose page number is
    // known only once all pages are listed.
    for (const auto& m : menus) {
        const int track = m.first, first = firstPageOf[track], count = (int)m.second.size();
        int scene = 0;
        for (int p = 0; p < count; ++p) {
            vcdvideo::MenuPage& page = project.pages[(size_t)(first - 1 + p)];
            // A link of 0 means there is none. For a menu of 2 pages starting at page 3, the first
            // has previous 0 and next 4, the second previous 3 and next 0.
            page.previous = p > 0 ? first + p - 1 : 0;
            page.next = p + 1 < count ? first + p + 1 : 0;
            page.back = track == 0 ? 0 : (firstPageOf.count(0) ? firstPageOf[0] : 0);
            CMenuPlayList* list = m.second[(size_t)p];
            for (int b = 0; b < list->fnGetCount(); ++b) {
                CBtnPlayList* btn = DYNAMIC_DOWNCAST(CBtnPlayList, list->fnGetAt(b));
                // Only scene buttons become selections; moving between pages is covered by the
                // previous, next and back links.
                if (!btn || btn->fnGetType() != 1) continue;
                // Counts as for a DVD, across the pages of a menu and including buttons that are
                // left out.
                const int item = scene++;
                vcdvideo::Selection s;
                if (track == 0) {
                    if (item >= (int)m_titles.size()) continue;
                    if (m_titles[(size_t)item]->chapterMenu && firstPageOf.count(item + 1)) {
                        s.title = 0;
                        s.page = firstPageOf[item + 1];
                    } else {
                        s.title = item + 1;
                    }
                } else {
                    s.title = track;
                    s.chapter = item + 1;
                }
                page.selections.push_back(s);
            }
        }
    }
    // The extra files go through an engine layout, as they do for a DVD.
    discfs::Layout extras;
    IFileDiscImage* layout = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&layout);
    if (SUCCEEDED(hr)) {
        ILayoutFolder* top = nullptr;
        hr = layout->Bind(nullptr);
        if (SUCCEEDED(hr)) hr = layout->GetRoot(&top);
        if (SUCCEEDED(hr)) hr = m_hooks.RomData(top);
        if (SUCCEEDED(hr)) hr = vcdvideo::ExtrasFromLayout(top, extras.root.get());
        // Reached on success and failure alike. The root may be null if Bind or GetRoot failed,
        // and it is released before its layout.
        if (top) top->Release();
        layout->Release();
        if (FAILED(hr)) Fail("The extra disc files cannot be added");
    } else {
        Fail("The recording engine cannot lay out the disc");
    }
    if (FAILED(hr)) return hr;
    // The project borrows the tree, so extras must stay in scope until the image is written.
    project.extras = extras.root.get();
    m_hooks.Status(m_job.format == 4 ? "Writing the Super Video CD" : "Writing the Video CD");
    m_hooks.Log("Write image " + image);
    std::string problem;
    hr = vcdvideo::WriteVcdImage(Wide(image), project, [&](uint64_t done, uint64_t total) {
        return !m_stages.Report(kWrite, done, total);
    }, &problem);
    if (m_stages.Cancelled()) hr = E_ABORT;
    if (FAILED(hr) && hr != E_ABORT) Fail(problem.empty() ? "The disc image cannot be written" : problem);
    return hr;
}

// Gives the image one of the two extensions used here, keeping .ixa and .ixb in any case. A dot
// counts only after the last slash: "movie.iso" becomes "movie.ixa", while "out.v2\movie" has no
// extension and becomes "out.v2\movie.ixa".
std::string VcdImagePath(std::string path) {
    const size_t dot = path.find_last_of('.'), slash = path.find_last_of("\\/");
    std::string ext = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? path.substr(dot) : "";
    for (char& c : ext) c = (char)tolower((unsigned char)c);
    if (ext == ".ixa" || ext == ".ixb") return path;
    return (ext.empty() ? path : path.substr(0, dot)) + ".ixa";
}

HRESULT Build::Run(CoreResult* result) {
    HRESULT hr = Refusals();
    if (FAILED(hr)) return hr;
    int tv = m_job.tv;
    // A negative value means the job leaves the choice to the saved project data. If there is
    // none, it stays negative and counts as nonzero in the next line.
    if (tv < 0 && m_job.reuse && m_job.reuse->GetSaveData()) tv = (int)m_job.reuse->GetSaveData()->dwTvSystem;
    m_tv = TvOf(m_job.format, tv != 0);
    const bool dvd = m_job.format == 1;
    const bool wantFolder = dvd && m_job.folder && !m_job.folderRoot.empty();
    const bool wantImage = m_job.image && !m_job.imagePath.empty();
    // Keeping the image or recording a disc is also a reason to build, as both need an image even
    // if no path was given for it.
    if (!wantFolder && !wantImage && !m_job.disc && !m_job.keepImage) {
        // A Video CD's tracks are Mode 2 sectors: it has no folder form.
        Fail(!dvd && m_job.folder ? "A Video CD or Super Video CD is written as an image or to a disc, not as a folder"
                                  : "Nothing to build: no folder, image or disc is asked for");
        return E_INVALIDARG;
    }
    if (!dvd && m_job.folder) m_hooks.Log("No folder for a Video CD or Super Video CD: only its image is written");
    // Without a path asked for, the image goes to the scratch folder under a fixed name.
    std::string imagePath = wantImage ? m_job.imagePath : WithSlash(m_job.scratch) + "BurnImage.iso";
    if (!dvd) imagePath = VcdImagePath(imagePath);

    // Outputs an earlier build left.
    bool folderReady = false, imageReady = false;
    if (m_job.takeCache) {
        int usable = 0;
        // Two questions, the second put only if the first was answered with yes. usable is cleared
        // in between, so a hook that leaves it untouched counts as a no.
        if (wantFolder && m_hooks.Cache(0, (long)&usable) >= 0 && usable) {
            usable = 0;
            folderReady = m_hooks.Cache(2, (long)&usable) >= 0 && usable;
        }
        usable = 0;
        if (wantImage && m_hooks.Cache(1, (long)&usable) >= 0 && usable) {
            usable = 0;
            imageReady = m_hooks.Cache(3, (long)&usable) >= 0 && usable;
        }
        m_hooks.Log(std::string("Reuse: folder ") + (folderReady ? "yes" : "no") + ", image " +
                    (imageReady ? "yes" : "no"));
    }
    const bool anImage = wantImage || m_job.disc || m_job.keepImage;
    const bool needImage = anImage && !imageReady;
    // A DVD image is made from the folder, so the folder is needed even if only the image was
    // asked for. If the folder is ready and the image is not, nothing is built and the image is
    // laid out from the existing folder.
    const bool needFolder = dvd && ((wantFolder && !folderReady) || (needImage && !folderReady));
    const bool build = needFolder || (!dvd && needImage);

    if (build) {
        // The titles first: what must be converted is known before the
        // stages are weighed.
        for (int i = 0; m_job.titles && i < m_job.titles->fnGetCount(); ++i) {
            // Only empty plans for now; they are filled further down, once the stages that
            // conversions report to exist.
            std::unique_ptr<PlannedTitle> t(new PlannedTitle());
            m_titles.push_back(std::move(t));
        }
        // A disc with a first play and no other titles is accepted.
        if (m_titles.empty() && !(m_job.firstPlay && m_job.firstPlay->fnGetCount())) {
            Fail("The disc has no titles");
            return E_INVALIDARG;
        }
    }
    // A stage that will not run weighs nothing. The weights are shares and not percentages: a DVD
    // that is built, laid out and recorded adds up to 115.
    m_stages.Add(kConvert, build ? 30 : 0);
    m_stages.Add(kWrite, build ? 40 : 0);
    m_stages.Add(kImage, dvd && needImage ? 15 : 0);
    m_stages.Add(kRecord, m_job.disc ? 30 : 0);

    std::string folderRoot = wantFolder ? m_job.folderRoot : WithSlash(m_job.scratch) + "DVDFolder";
    bool intermediateFolder = false;
    if (build) {
        m_hooks.Phase(kPhaseBuilding);
        // All titles are planned before anything is written, so a missing source stops the job
        // while an existing output is still untouched.
        for (int i = 0; i < (int)m_titles.size(); ++i) {
            hr = PlanTitle(m_job.titles->fnGetAt(i), m_titles[(size_t)i].get());
            if (FAILED(hr)) return m_stages.Cancelled() ? E_ABORT : hr;
        }
        if (m_job.firstPlay && m_job.firstPlay->fnGetCount()) {
            m_firstPlay.reset(new PlannedTitle());
            // Only the first entry of the first play list is used.
            hr = PlanTitle(m_job.firstPlay->fnGetAt(0), m_firstPlay.get());
            if (FAILED(hr)) return m_stages.Cancelled() ? E_ABORT : hr;
        }
        if (dvd) {
            if (!wantFolder || folderReady) {
                intermediateFolder = true;
                // Clears what an earlier run may have left in the scratch folder, so that its
                // files do not end up in the new image.
                if (!folderReady) DeleteTree(folderRoot);
            }
            if (!folderReady) {
                // Fails if the folder is already there, which does no harm, so the answer is not
                // looked at.
                CreateDirectoryA(m_job.scratch.c_str(), nullptr);
                hr = WriteDvdFolder(folderRoot);
                if (FAILED(hr)) return hr;
                if (!intermediateFolder) {
                    // Only a folder that was asked for is announced as an output and offered to
                    // the cache; one in the scratch folder is deleted after the image is made.
                    m_hooks.Phase(kPhaseOutputDone);
                    m_hooks.Cache(4, (long)folderRoot.c_str());
                }
            }
        } else {
            CreateDirectoryA(m_job.scratch.c_str(), nullptr);
            hr = WriteVcd(imagePath);
            if (FAILED(hr)) return hr;
            m_hooks.Phase(kPhaseOutputDone);
            // The hook gets one code for an image that was asked for and another for one in the
            // scratch folder.
            m_hooks.Cache(wantImage ? 6 : 7, (long)imagePath.c_str());
            imageReady = true;
        }
    }
    if (dvd && needImage) {
        if (wantFolder && folderReady) folderRoot = m_job.folderRoot;
        hr = WriteImageFromFolder(folderRoot, imagePath);
        // Comes before the error check, so the temporary folder goes away even when the image
        // failed.
        if (intermediateFolder) DeleteTree(folderRoot);
        if (FAILED(hr)) return hr;
        m_hooks.Phase(kPhaseOutputDone);
        m_hooks.Cache(wantImage ? 6 : 7, (long)imagePath.c_str());
    } else if (intermediateFolder) {
        DeleteTree(folderRoot);
    }
    if (result) {
        result->folder = wantFolder ? m_job.folderRoot : "";
        // Also filled when the image came from the cache or lies in the scratch folder, so the
        // caller can find it in each case.
        result->image = anImage ? imagePath : "";
        WIN32_FILE_ATTRIBUTE_DATA a;
        // If the file cannot be looked up, bytes keeps the value the caller put there.
        if (!result->image.empty() && GetFileAttributesExA(result->image.c_str(), GetFileExInfoStandard, &a))
            result->bytes = ((ULONGLONG)a.nFileSizeHigh << 32) | a.nFileSizeLow;
    }
    if (m_job.disc) {
        int from, to;
        // The recorder reports its own progress, so it is given the part of the whole bar that
        // belongs to this stage.
        m_stages.Range(kRecord, &from, &to);
        m_hooks.Phase(kPhaseRecording);
        m_hooks.Status("Recording the disc");
        m_hooks.Log("Record " + imagePath);
        hr = m_hooks.Record(imagePath, m_job.format, from, to);
        if (FAILED(hr)) return hr;
        m_hooks.Phase(kPhaseRecorded);
    }
    m_hooks.Progress(100);
    return S_OK;
}

}  // namespace

// The key for the frame source map. Upper case throughout makes equal ids give equal text; the 38
// characters of a GUID with its braces fit the buffers easily.
std::string GuidKey(const GUID& guid) {
    wchar_t text[64] = L"";
    StringFromGUID2(guid, text, 64);
    char narrow[64] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
    std::string key = narrow;
    for (char& c : key) c = (char)toupper((unsigned char)c);
    return key;
}

// Empties a folder from the inside out, since RemoveDirectoryA takes only empty folders. Failures
// are not reported: whatever cannot be deleted stays, along with the folders above it.
void DeleteTree(const std::string& folder) {
    // Never a root, a relative path or nothing.
    if (folder.size() < 4 || folder[1] != ':' || (folder[2] != '\\' && folder[2] != '/')) return;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((WithSlash(folder) + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName;
            // Without this the function would call itself on the same folder or its parent.
            if (name == "." || name == "..") continue;
            const std::string child = WithSlash(folder) + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) DeleteTree(child);
            else {
                // A read-only file cannot be deleted, so its attributes are reset first.
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(folder.c_str());
}

// Everything planned belongs to the local Build and is freed on return. The result may be null if
// the caller needs only the code.
HRESULT RunBuild(const CoreJob& job, CoreHooks& hooks, CoreResult* result) {
    Build build(job, hooks);
    return build.Run(result);
}

}  // namespace btcore
