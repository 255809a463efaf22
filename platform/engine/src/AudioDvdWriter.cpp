/*
 * Turns a track list or a set of menu records into a DVD-Video folder, or into an image file made
 * from such a folder. Each write call fills a DvdJob through jobFromTrackList or jobFromMenu, then
 * hands it to folderJob or imageJob, which ask the World for a fault, run the build under a
 * TaskProgress and log the outcome. An image is made in two stages, a temporary folder and then
 * the image, each reporting half of the progress. The job has to outlive the build, because it
 * holds the titles, the callers' streams and the menu that the options point to.
 */
#include "AudioDvdWriter.h"

#include <discfs/ImageFile.h>
#include <discfs/ImageWriter.h>
#include <dvdvideo/DvdFolder.h>

#include <cmath>
#include <new>

#include "AudioDvdMenu.h"
#include "AudioDvdSources.h"
#include "AudioTracks.h"
#include "DeviceClient.h"
#include "Drive.h"
#include "LayoutDocument.h"
#include "LayoutImageFile.h"

namespace txengine {

namespace {

// AddTrack stops at 99 tracks, so a list filled through it fits one title. A longer list would be
// split: 150 tracks would give titles of 99 and 51 chapters.
const size_t kChaptersPerTitle = 99;

// What a build needs: the titles' audio, the folder options and the menu.
struct DvdJob {
    std::vector<std::unique_ptr<TitleAudio>> titles;
    dvdvideo::FolderOptions options;
    // The options point at this member once jobFromMenu succeeds, so the job is filled in place
    // and passed by reference, never moved.
    dvdvideo::MenuInput menu;
    // The callers' title streams live as long as the engine holds them: it
    // takes each one at the start, so that every stream handed over is let
    // go at the end, also when the job fails before reading it.
    std::vector<IAudioStream*> held;
    ~DvdJob() {
        // Members are destroyed only after this body has run, so without the explicit clear the
        // titles' inputs would still be around when their streams are released.
        titles.clear();
        for (IAudioStream* s : held) s->Release();
    }
};

// Errors are gathered in hr instead of being returned at once, since the track references taken by
// tracks() must be given back at the end in every case.
HRESULT jobFromTrackList(IUnknown* list, int tvSystem, DvdJob* job) {
    job->options.tv = tvSystem == 1 ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc;
    AudioTrackList* tracks = AudioTrackList::from(list);
    if (!tracks) return E_INVALIDARG;
    std::vector<AudioTrack*> all = tracks->tracks();
    HRESULT hr = all.empty() ? E_INVALIDARG : S_OK;
    for (size_t first = 0; SUCCEEDED(hr) && first < all.size(); first += kChaptersPerTitle) {
        std::vector<std::unique_ptr<PcmInput>> inputs;
        for (size_t i = first; i < all.size() && i < first + kChaptersPerTitle; ++i) {
            // The order matters only in form: the setters of AudioTrack drop the file when a
            // stream is set and the reverse, so a track has one source or none.
            if (all[i]->stream) inputs.push_back(SourceStreamInput(all[i]->stream));
            else if (!all[i]->file.empty()) inputs.push_back(WavFileInput(all[i]->file));
            else hr = E_INVALIDARG;  // a track without a source
        }
        job->titles.emplace_back(new TitleAudio());
        if (SUCCEEDED(hr)) hr = job->titles.back()->open(std::move(inputs));
    }
    for (AudioTrack* t : all) static_cast<IEngineTrack*>(t)->Release();
    return hr;
}

// Chapters from the records' whole seconds, spread over the title's real
// length: the stream pads each track alike, so the shares stay exact.
void chaptersFromSeconds(const AUDIO_DVD_TITLE& t, dvdvideo::TitleInput* in) {
    // Tracks of zero seconds are left out, so there can be fewer chapters than tracks. With
    // lengths 100, 0 and 300 and a title of 19,220,000 samples, the sum is 400 and the starts
    // become 0 and 4,805,000.
    std::vector<uint64_t> seconds;
    for (DWORD i = 0; i < t.nTracks; ++i)
        if (t.pTracks[i].dwSeconds) seconds.push_back(t.pTracks[i].dwSeconds);
    uint64_t sum = 0;
    for (uint64_t s : seconds) sum += s;
    // The first chapter is at sample 0 even when no track has a length; the title is then a single
    // chapter.
    in->chapterStarts.assign(1, 0);
    if (!sum) return;
    uint64_t at = 0;
    // The last length only counts in the sum: its track ends where the title ends, so it yields no
    // further start.
    for (size_t i = 0; i + 1 < seconds.size(); ++i) {
        at += seconds[i];
        in->chapterStarts.push_back((uint64_t)((double)in->samples * at / sum + 0.5));
    }
}

// A title's prepared file of AC3 frames (48 kHz): its length in samples,
// 0 when it is no such file.
uint64_t ac3FileSamples(const std::string& path) {
    HANDLE h = CreateFileW(toWide(path.c_str()).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    unsigned char head[6] = {};
    DWORD got = 0;
    LARGE_INTEGER size = {};
    const bool read = ReadFile(h, head, 6, &got, nullptr) && got == 6 && GetFileSizeEx(h, &size);
    CloseHandle(h);
    static const int kRates[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
    // The low six bits select the frame size. Two neighbouring codes share a bit rate, hence the
    // halved index below and the limit of 38 for 19 rates.
    const int code = head[4] & 0x3f;
    if (!read || head[0] != 0x0B || head[1] != 0x77 || (head[4] >> 6) != 0 || code >= 38) return 0;
    // A frame lasts 1536 samples, 32 ms at 48 kHz, so its bytes are the kbit/s times 4: code 20
    // means 192 kbit/s and 768 bytes. The first header stands for the whole file: 7,680,000 bytes
    // are 10,000 frames or 15,360,000 samples. An incomplete last frame is not counted, and a file
    // shorter than one frame gives 0.
    const uint64_t frameBytes = (uint64_t)kRates[code >> 1] * 4;
    return (uint64_t)size.QuadPart / frameBytes * 1536;
}

HRESULT jobFromMenu(const AUDIO_DVD_MENU* menu, DvdJob* job) {
    if (!menu || !menu->nTitles || menu->nTitles > 99 || !menu->pTitles) return E_INVALIDARG;
    // This pass comes before the checks of the single titles, so a return at a bad title still
    // leaves the later titles' streams in held.
    for (DWORD i = 0; i < menu->nTitles; ++i)
        if (IAudioStream* s = menu->pTitles[i].pStream) {
            s->AddRef();
            job->held.push_back(s);
        }
    for (DWORD i = 0; i < menu->nTitles; ++i) {
        const AUDIO_DVD_TITLE& t = menu->pTitles[i];
        if (!t.nTracks || t.nTracks > 99 || !t.pTracks) return E_INVALIDARG;
        std::vector<std::unique_ptr<PcmInput>> inputs;
        // The path may fill its array without a closing zero, so the length is bounded by the
        // array size.
        const std::string path(t.szPath, strnlen(t.szPath, sizeof t.szPath));
        // A title prepared as AC3 is copied into the title as it is; its
        // chapters start at the sync frames nearest the tracks' starts.
        const uint64_t ac3Samples = !t.pStream && !path.empty() ? ac3FileSamples(path) : 0;
        // A result of 0 falls through to the WAV branch below. An AC3 title is never opened: its
        // TitleAudio only carries the input record with the file's path, length and chapters.
        if (ac3Samples) {
            job->titles.emplace_back(new TitleAudio());
            dvdvideo::TitleInput& in = job->titles.back()->input;
            in.ac3.push_back(toWide(path.c_str()));
            in.samples = ac3Samples;
            // The program pads each track to whole frames a little over its
            // whole seconds (x 1.0009, then to the next frame and two more);
            // when the file is that long the starts are exact.
            std::vector<uint64_t> starts(1, 0);
            for (DWORD k = 0; k < t.nTracks; ++k) {
                uint64_t x = (uint64_t)std::ceil(48000.0 * t.pTracks[k].dwSeconds * 1.0009);
                // A length already on a frame boundary stays. Otherwise it is cut to the boundary
                // below and two frames are added: 180 seconds give 8,647,776 samples, cut to
                // 8,647,680, which makes 8,650,752.
                if (x % 1536) x = x / 1536 * 1536 + 3072;
                starts.push_back(starts.back() + x);
            }
            // The last entry is the end of the last track, so it serves as the computed length of
            // the title and is then removed, being no chapter start.
            if (starts.back() == ac3Samples) {
                starts.pop_back();
                in.chapterStarts = starts;
            } else {
                chaptersFromSeconds(t, &in);
                // Rounds to the nearest multiple of 1536: a start of 4,805,000 becomes 4,804,608.
                for (uint64_t& start : in.chapterStarts) start = (start + 768) / 1536 * 1536;
            }
            continue;
        }
        if (t.pStream) inputs.push_back(TitleStreamInput(t.pStream));
        else if (!path.empty()) inputs.push_back(WavFileInput(path));
        else return ENGINE_E_SOURCE_UNREADABLE;
        job->titles.emplace_back(new TitleAudio());
        HRESULT hr = job->titles.back()->open(std::move(inputs));
        if (FAILED(hr)) return hr;
        // Has to follow open(), which learns the sample count that the seconds are spread over and
        // sets chapter starts that these replace.
        chaptersFromSeconds(t, &job->titles.back()->input);
    }
    job->options.tv = menu->bTVSystem == 1 ? dvdvideo::TvSystem::Pal : dvdvideo::TvSystem::Ntsc;
    job->options.background = RgbOf(menu->crBackground);
    job->options.loop = menu->bLoopDiscPlaying != 0;
    // The TV system must be set by now, because the menu is drawn in the picture format that
    // follows from it.
    HRESULT hr = RenderMenu(*menu, dvdvideo::FormatOf(job->options.tv), &job->menu);
    if (SUCCEEDED(hr)) job->options.menu = &job->menu;
    return hr;
}

// A fault due at 0 percent or earlier is returned as the result, so the operation ends before it
// writes anything. A later one comes back in fault with S_OK, for TaskProgress to apply on the
// way. The session ends with this function, before the long build starts.
HRESULT takeFault(World& world, const char* operation, Fault* fault, bool* faulted) {
    WorldSession session(world);
    *faulted = session.takeFault(operation, 0, fault);
    return *faulted && fault->atPercent <= 0 ? fault->hr : S_OK;
}

// share: the part of the operation's progress the folder takes.
HRESULT buildFolder(DvdJob& job, const std::wstring& folder, TaskProgress& task, double share) {
    // Only done is scaled, total stays: with a share of 0.5 a finished folder of 800 units reports
    // 400 of 800.
    std::vector<dvdvideo::TitleInput> titles;
    for (auto& t : job.titles) titles.push_back(t->input);
    return dvdvideo::WriteDvdFolder(folder, titles, job.options, [&](uint64_t done, uint64_t total) {
        return task.reportBytes((uint64_t)(done * share), total);
    });
}

// The layout of a DVD folder for an image: VIDEO_TS and an empty AUDIO_TS
// (the image writer places VIDEO_TS's files where their tables say).
HRESULT writeImage(const std::wstring& folder, const std::wstring& path, const char* label, TaskProgress& task) {
    discfs::Layout layout;
    layout.fileSystem = discfs::kFsBridge;
    layout.volumeLabel = toWide(label && *label ? label : "AUDIO_DVD");
    HRESULT hr = AddDvdVideoFolders(layout.root.get(), folder);
    if (FAILED(hr)) return hr;
    // Continues from the half that buildFolder left: 200 of 800 units are reported as 500 of 800.
    // The image's total may differ from the folder's, as each stage is measured against its own.
    auto progress = [&](uint64_t done, uint64_t total) {
        return task.reportBytes(total / 2 + done / 2, total);
    };
    return WriteLayoutImage(layout, path, 0, progress);
}

HRESULT folderJob(World& world, DvdJob& job, const char* folder, IUnknown* progress) {
    if (!folder || !*folder) return E_POINTER;
    Fault fault;
    bool faulted;
    HRESULT hr = takeFault(world, "WriteDvdFolder", &fault, &faulted);
    if (SUCCEEDED(hr)) {
        TaskProgress task(progress, faulted ? &fault : nullptr);
        std::wstring dir = toWide(folder);
        while (!dir.empty() && (dir.back() == L'\\' || dir.back() == L'/')) dir.pop_back();
        hr = task.result(buildFolder(job, dir, task, 1.0));
        // The final report can still be answered with a stop, which turns a finished folder into a
        // failure with the stop's reason.
        if (SUCCEEDED(hr) && !task.reportBytes(1, 1)) hr = task.stopReason();
    }
    world.log(0, "WriteDvdFolder", folder, hr);
    return engineResult(hr);
}

HRESULT imageJob(World& world, DvdJob& job, const char* imagePath, const char* label, const char* tempFolder,
                 IUnknown* progress) {
    if (!imagePath || !*imagePath) return E_POINTER;
    Fault fault;
    bool faulted;
    HRESULT hr = takeFault(world, "WriteDvdImage", &fault, &faulted);
    if (SUCCEEDED(hr)) {
        TaskProgress task(progress, faulted ? &fault : nullptr);
        // The folder is built beside the other temporary files and removed
        // whatever the outcome.
        std::wstring temp = tempFolder && *tempFolder ? toWide(tempFolder) : std::wstring();
        // Without a folder from the caller the system's temporary folder is used. Trailing
        // separators are cut below because the name that is appended starts with one.
        if (temp.empty()) {
            wchar_t buf[MAX_PATH];
            GetTempPathW(MAX_PATH, buf);
            temp = buf;
        }
        while (!temp.empty() && (temp.back() == L'\\' || temp.back() == L'/')) temp.pop_back();
        wchar_t name[64];
        // The process id keeps the folders of builds in different processes apart.
        swprintf(name, 64, L"\\~dvd%08lx%08lx", GetCurrentProcessId(), GetTickCount());
        std::wstring dir = temp + name;
        hr = buildFolder(job, dir, task, 0.5);
        if (SUCCEEDED(hr)) hr = writeImage(dir, toWide(imagePath), label, task);
        DeleteFolderTree(dir);
        // Applied once, after both stages, so a stop in either of them is reported the same way.
        hr = task.result(hr);
    }
    world.log(0, "WriteDvdImage", imagePath, hr);
    return engineResult(hr);
}

}  // namespace

HRESULT STDMETHODCALLTYPE AudioDvdWriter::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Both interfaces derive from IUnknown, so IUnknown is answered through the same one each
    // time; COM callers compare that pointer to tell whether two objects are the same.
    if (answerInterface<IEngineAudioDvdWriter>(riid, IID_IUnknown, this, ppv) ||
        answerInterface<IEngineAudioDvdWriter>(riid, IID_IEngineAudioDvdWriter, this, ppv) ||
        answerInterface<IEngineAudioDvdMenuWriter>(riid, IID_IEngineAudioDvdMenuWriter, this, ppv))
        return S_OK;
    return E_NOINTERFACE;
}

// The TV system comes as an argument because a track list carries none: 1 is PAL, any other value
// NTSC. The second path and the number after tvSystem are not used.
HRESULT STDMETHODCALLTYPE AudioDvdWriter::WriteFolder(IUnknown* trackList, const char* folder, const char*,
                                                      int tvSystem, int, IUnknown* progress) {
    DvdJob job;
    HRESULT hr = jobFromTrackList(trackList, tvSystem, &job);
    if (FAILED(hr)) return engineResult(hr);
    return folderJob(*m_world, job, folder, progress);
}

// The number that the class declaration calls reserved is read as the TV system here; the flags
// are ignored.
HRESULT STDMETHODCALLTYPE AudioDvdWriter::WriteImage(IUnknown* trackList, const char* imagePath, const char* label,
                                                     const char* tempFolder, DWORD, int tvSystem, IUnknown* progress) {
    DvdJob job;
    HRESULT hr = jobFromTrackList(trackList, tvSystem, &job);
    if (FAILED(hr)) return engineResult(hr);
    return imageJob(*m_world, job, imagePath, label, tempFolder, progress);
}

// The TV system and the looping come from the menu record, so both numbers are ignored. The job
// releases the held streams on return, also when jobFromMenu fails halfway.
HRESULT STDMETHODCALLTYPE AudioDvdWriter::WriteFolder(const AUDIO_DVD_MENU* menu, const char* folder, const char*,
                                                      int, int, IUnknown* progress) {
    DvdJob job;
    HRESULT hr = jobFromMenu(menu, &job);
    if (FAILED(hr)) return engineResult(hr);
    return folderJob(*m_world, job, folder, progress);
}

HRESULT STDMETHODCALLTYPE AudioDvdWriter::WriteImage(const AUDIO_DVD_MENU* menu, const char* imagePath,
                                                     const char* label, const char* tempFolder, int, int,
                                                     IUnknown* progress) {
    DvdJob job;
    HRESULT hr = jobFromMenu(menu, &job);
    if (FAILED(hr)) return engineResult(hr);
    return imageJob(*m_world, job, imagePath, label, tempFolder, progress);
}

HRESULT MakeDeviceClientObject(const std::shared_ptr<World>& world, REFIID riid, void** ppv) {
    IUnknown* obj;
    if (IsEqualIID(riid, IID_IEngineAudioDvdWriter) || IsEqualIID(riid, IID_IEngineAudioDvdMenuWriter)) {
        AudioDvdWriter* w = new (std::nothrow) AudioDvdWriter(world);
        obj = w ? static_cast<IEngineAudioDvdWriter*>(w) : nullptr;
    } else {
        DeviceClient* c = new (std::nothrow) DeviceClient(world);
        obj = c ? static_cast<IEngineDeviceClient*>(c) : nullptr;
    }
    if (!obj) return E_OUTOFMEMORY;
    HRESULT hr = obj->QueryInterface(riid, ppv);
    // Drops the reference from creation. After a successful query the caller's reference remains;
    // after a refused one this deletes the object.
    obj->Release();
    return hr;
}

}  // namespace txengine
