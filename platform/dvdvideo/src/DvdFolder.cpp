/*
 * Makes a DVD from audio titles and lists the files of a finished one. WriteDvdFolder turns each
 * title into a still title over the background and hands the project to WriteDvd. DiscOrder looks
 * up which files exist and names them in their order on the disc.
 */
#include <dvdvideo/DvdFolder.h>

#include <dvdvideo/DvdProject.h>

#include <algorithm>

namespace dvdvideo {

namespace {

std::wstring titleSetName(int n, const wchar_t* tail) {
    wchar_t name[32];
    swprintf(name, 32, L"VTS_%02d_%ls", n, tail);
    return name;
}

// An audio title as a still title: the background held for as long as the
// sound plays, one chapter per track (each at least a frame long).
DiscTitle stillTitle(const TitleInput& in, const TvFormat& fmt) {
    const uint64_t F = fmt.frameTicks;
    // 48000 samples last 90000 ticks; the 7 rounds a fraction up so that no sound is cut off.
    const uint64_t audioTicks = (in.samples * 15 + 7) / 8;
    const size_t chapters = std::max<size_t>(1, in.chapterStarts.size());
    const uint64_t frames = std::max<uint64_t>((audioTicks + F - 1) / F, chapters);
    std::vector<uint64_t> start(chapters + 1);
    for (size_t k = 0; k < chapters; ++k) {
        uint64_t s = k < in.chapterStarts.size() ? in.chapterStarts[k] : 0;
        uint64_t f = k == 0 ? 0 : (s * 15 / 8 + F / 2) / F;
        // Keeps starts rising when short tracks round to the same frame.
        if (k > 0) f = std::max(f, start[k - 1] + 1);
        // Leaves a frame for each chapter still to come: with 10 frames and 3 chapters, the last
        // two start no later than frames 8 and 9.
        start[k] = std::min<uint64_t>(f, frames - (chapters - k));
    }
    start[chapters] = frames;
    DiscTitle t;
    for (size_t k = 0; k < chapters; ++k) {
        StillItem item;
        item.frames = (uint32_t)(start[k + 1] - start[k]);
        item.chapter = true;
        t.stills.push_back(item);
    }
    // Only one kind of sound is passed on, because WriteDvd refuses a title that has both. AC3
    // wins.
    if (in.ac3.empty()) {
        t.pcm = in.source;
        t.samples = in.samples;
    } else {
        t.ac3 = in.ac3;
    }
    return t;
}

}  // namespace

std::vector<std::wstring> DiscOrder(const std::wstring& dir) {
    std::vector<std::wstring> names;
    auto exists = [&](const std::wstring& n) { return GetFileAttributesW((dir + L"\\" + n).c_str()) != INVALID_FILE_ATTRIBUTES; };
    for (const wchar_t* n : {L"VIDEO_TS.IFO", L"VIDEO_TS.VOB", L"VIDEO_TS.BUP"})
        if (exists(n)) names.push_back(n);
    // Stops at the first missing set number, so sets after a gap are not listed.
    for (int t = 1; t <= 99 && exists(titleSetName(t, L"0.IFO")); ++t) {
        names.push_back(titleSetName(t, L"0.IFO"));
        for (int k = 0; k <= 9; ++k) {
            wchar_t tail[8];
            swprintf(tail, 8, L"%d.VOB", k);
            if (exists(titleSetName(t, tail))) names.push_back(titleSetName(t, tail));
        }
        names.push_back(titleSetName(t, L"0.BUP"));
    }
    return names;
}

HRESULT WriteDvdFolder(const std::wstring& folder, const std::vector<TitleInput>& titles, const FolderOptions& options,
                       const BuildProgress& progress) {
    // The sample count is needed even with AC3 files, as the length of the pictures comes from it.
    for (const TitleInput& t : titles)
        if ((!t.source && t.ac3.empty()) || !t.samples || t.chapterStarts.size() > 99) return E_INVALIDARG;
    DvdProject project;
    project.tv = options.tv;
    project.background = options.background;
    const TvFormat fmt = FormatOf(options.tv);
    const bool menu = options.menu && !options.menu->pages.empty();
    for (const TitleInput& in : titles) {
        project.titles.push_back(stillTitle(in, fmt));
        // Without a menu titles play one after the other; with one, a title
        // returns to its page, or, when looping, goes on to the next.
        project.titles.back().afterPlay = menu && !options.loop ? AfterPlay::Menu : AfterPlay::NextTitle;
    }
    if (menu) project.mainMenu = *options.menu;
    project.repeat = options.loop;
    return WriteDvd(folder, project, progress);
}

}  // namespace dvdvideo
