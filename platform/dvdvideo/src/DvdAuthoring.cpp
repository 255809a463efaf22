/*
 * Turns a DvdProject into the files of a DVD-Video folder. WriteDvd checks the project, opens the
 * sound and pictures of each title into a TitleContent, and only then creates folders. It muxes
 * one title set after another and writes each set's information files once its video size is
 * known. The menu video comes next, and the manager's information comes last because its title
 * table needs the sizes of everything else. A Written object follows the files along the way and
 * deletes them on an early return.
 */
#include <dvdvideo/DvdProject.h>

#include <algorithm>
#include <memory>

#include "Ac3Files.h"
#include "FrameGops.h"
#include "Ifo.h"
#include "MenuVob.h"
#include "PackStreams.h"
#include "Packs.h"
#include "StillGops.h"
#include "StreamTitle.h"

namespace dvdvideo {

namespace {

// Title set 3 with the tail "0.IFO" gives "VTS_03_0.IFO".
std::wstring titleSetName(int n, const wchar_t* tail) {
    wchar_t name[32];
    swprintf(name, 32, L"VTS_%02d_%ls", n, tail);
    return name;
}

HRESULT writeWhole(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    // The fallback matters because HRESULT_FROM_WIN32(0) is S_OK, which would report a file that
    // never opened as written.
    if (!f) return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_CANNOT_MAKE);
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may reach the disk only in fclose, so its result counts too. It stands before
    // ok so that the file is closed even after a short write.
    ok = fclose(f) == 0 && ok;
    return ok ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
}

HRESULT makeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return S_OK;
    return HRESULT_FROM_WIN32(GetLastError());
}

// The files and folders written so far, removed again when the build fails.
struct Written {
    // A path is added before its file is created, so a half-written file is removed as well. A
    // folder is added only if it was not there before the build.
    std::vector<std::wstring> paths, folders;
    bool keep = false;
    ~Written() {
        if (keep) return;
        for (const auto& p : paths) DeleteFileW(p.c_str());
        for (const auto& f : folders) RemoveDirectoryW(f.c_str());  // only when left empty
    }
};

// The first still opens a chapter whatever its flag says: flags 0, 0, 1, 0 make two chapters.
int chaptersOf(const DiscTitle& t) {
    int n = 0;
    for (size_t i = 0; i < t.stills.size(); ++i) n += (i == 0 || t.stills[i].chapter) ? 1 : 0;
    return n;
}

bool validMenu(const MenuInput& menu, const TvFormat& fmt, int titles) {
    const size_t pixels = (size_t)fmt.width * fmt.height;
    for (const MenuPage& p : menu.pages) {
        if (p.pixels.size() != pixels || p.overlay.size() != pixels || p.buttons.size() > 36) return false;
        for (const MenuButton& b : p.buttons) {
            // The right and bottom edges belong to the button, so on a picture 720 wide the
            // largest right edge is 719.
            if (b.left < 0 || b.top < 0 || b.right >= fmt.width || b.bottom >= fmt.height || b.left > b.right ||
                b.top > b.bottom)
                return false;
            // Title 0 marks a button that leads to a menu page instead; the next test covers
            // those.
            if (b.title < 0 || b.title > titles || (b.title && (b.chapter < 1 || b.chapter > 99))) return false;
            // Menu -1 is the button's own menu, 0 the main menu and a higher number the chapter
            // menu of that title. Only the lower end of the page is tested here, as planMenus
            // lowers a page that is too high to the menu's last one.
            if (!b.title && (b.page < 1 || b.menu < -1 || b.menu > titles)) return false;
        }
    }
    return true;
}

HRESULT validate(const DvdProject& p, const TvFormat& fmt) {
    // The first-play title takes a title set of its own, so it counts towards the 99.
    size_t titles = p.titles.size() + (p.firstPlay ? 1 : 0);
    if (p.titles.empty() || titles > 99) return E_INVALIDARG;
    std::vector<const DiscTitle*> all;
    for (const DiscTitle& t : p.titles) all.push_back(&t);
    if (p.firstPlay) all.push_back(p.firstPlay);
    for (const DiscTitle* t : all) {
        // AC3 files exclude PCM sound, and a stream title cannot take them because its sound comes
        // from the stream itself.
        if ((t->samples && !t->pcm) || (!t->ac3.empty() && (t->pcm || t->kind == DiscTitle::Kind::Stream)))
            return E_INVALIDARG;
        if (t->kind == DiscTitle::Kind::Stream) {
            // An endFrame of 0 skips the range test; any other must lie after firstFrame.
            if (t->source.empty() || t->chapterFrames.size() > 99 || (t->endFrame && t->endFrame <= t->firstFrame))
                return E_INVALIDARG;
            continue;
        }
        if (t->kind == DiscTitle::Kind::Frames) {
            // Counts chapters as distinct start frames with frame 0 added: {100, 100, 250} gives
            // 0, 100 and 250, so three. After the sort, testing the last start against frameCount
            // covers them all.
            std::vector<uint64_t> starts = t->chapterFrames;
            starts.push_back(0);
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            if (!t->pictures || !t->frameCount || starts.size() > 99 || starts.back() >= t->frameCount)
                return E_INVALIDARG;
            continue;
        }
        if (t->stills.empty() || chaptersOf(*t) > 99) return E_INVALIDARG;
        for (const StillItem& s : t->stills)
            if (!s.frames) return E_INVALIDARG;
    }
    // Only the listed titles are passed, so no button can name the first-play title.
    if (!validMenu(p.mainMenu, fmt, (int)p.titles.size())) return E_INVALIDARG;
    if (p.chapterMenus.size() > p.titles.size()) return E_INVALIDARG;
    for (const MenuInput& m : p.chapterMenus)
        if (!validMenu(m, fmt, (int)p.titles.size())) return E_INVALIDARG;
    if (p.motionFrames && !p.motion) return E_INVALIDARG;
    return S_OK;
}

// Where the menus' pages and chains are: pages of the main menu, then of
// each chapter menu, then one helper chain per title that plays it.
struct MenuPlan {
    std::vector<MenuPagePlan> pages;
    // Index 0 is the main menu and index t the chapter menu of title t.
    std::vector<int> firstPage;  // chain number of each menu's first page (0: none), by menu number
    int titles = 0;
    bool any() const { return !pages.empty(); }
    // Pages count from 1. If the menu's first page is chain 4, its page 3 is chain 6; a menu
    // without pages gives 0.
    int page(int menu, int page) const { return firstPage[menu] ? firstPage[menu] + page - 1 : 0; }
    // Helpers are numbered after all pages: with 5 pages, title 2 has chain 7. WriteDvd must
    // append them in title order to match.
    int helper(int title) const { return (int)pages.size() + title; }
};

// Works in two passes. All pages get their chain numbers first, because a button may lead to a
// later page and the helper numbers depend on the page count.
MenuPlan planMenus(const DvdProject& p) {
    MenuPlan plan;
    plan.titles = (int)p.titles.size();
    plan.firstPage.assign(p.titles.size() + 1, 0);
    auto add = [&](const MenuInput& m, int number) {
        if (m.pages.empty()) return;
        plan.firstPage[number] = (int)plan.pages.size() + 1;
        for (size_t i = 0; i < m.pages.size(); ++i) {
            MenuPagePlan pp;
            // The plan points into the project, which must therefore outlive it.
            pp.page = &m.pages[i];
            pp.menu = &m;
            pp.menuNumber = number;
            pp.pageNumber = (int)i;
            plan.pages.push_back(pp);
        }
    };
    add(p.mainMenu, 0);
    for (size_t t = 0; t < p.chapterMenus.size(); ++t) add(p.chapterMenus[t], (int)t + 1);
    for (MenuPagePlan& pp : plan.pages)
        for (const MenuButton& b : pp.page->buttons) {
            if (b.title) {
                // A title button goes by way of the title's helper chain, whose one command is the
                // jump to that title.
                pp.commands.push_back(SetChapterAndLink(b.chapter, plan.helper(b.title)));
                continue;
            }
            int menu = b.menu < 0 ? pp.menuNumber : b.menu;
            int pages = menu == 0 ? (int)p.mainMenu.pages.size() : (int)p.chapterMenus[menu - 1].pages.size();
            // Page 5 of a menu with three pages becomes page 3. The inner max keeps the limit at 1
            // for an empty menu, where page() then returns 0.
            int target = plan.page(menu, std::min(b.page, std::max(pages, 1)));
            // A button without a target still gets an empty command, so commands and buttons keep
            // the same order and count.
            pp.commands.push_back(target ? LinkPage(target) : Command{});
        }
    return plan;
}

// The menu page a title returns to: the first main-menu page that lists it,
// else its chapter menu, else the main menu.
int returnPage(const DvdProject& p, const MenuPlan& plan, int title) {
    for (size_t i = 0; i < p.mainMenu.pages.size(); ++i)
        for (const MenuButton& b : p.mainMenu.pages[i].buttons)
            if (b.title == title) return plan.page(0, (int)i + 1);
    if (plan.page(title, 1)) return plan.page(title, 1);
    // Chain 1 is the last resort when there is no main menu. Callers ask only when the disc has
    // some menu page, so that chain exists.
    return plan.page(0, 1) ? plan.page(0, 1) : 1;
}

// Frames of a still or coded title.
uint64_t framesOf(const DiscTitle& t) {
    if (t.kind == DiscTitle::Kind::Frames) return t.frameCount;
    uint64_t frames = 0;
    for (const StillItem& s : t.stills) frames += s.frames;
    return frames;
}

// Sample frames of a still or coded title's sound: at most as long as its
// pictures.
uint64_t soundOf(const DiscTitle& t, const TvFormat& fmt) {
    // A 90 kHz tick is 8/15 of a sample at 48 kHz: a frame of 3600 ticks holds 1920 samples.
    return std::min<uint64_t>(t.pcm ? t.samples : 0, framesOf(t) * fmt.frameTicks * 8 / 15);
}

// The disc's rate (10.08 Mbit/s) less the packs' headers and the sound.
const uint32_t kVideoRate = 9500000;
const uint32_t kLpcmRate = 1536000;
const uint32_t kLayer2Rate = 256000;  // 224 kbit/s and its packs' headers

// What a title set's video object holds: its groups of pictures and the
// streams packed beside them, with their attributes.
struct TitleContent {
    // contentOf fills either ownGops or stream, and gops points into whichever it is.
    std::unique_ptr<GopSource> ownGops;
    std::unique_ptr<StreamTitle> stream;
    GopSource* gops = nullptr;
    std::unique_ptr<PcmSource> ownPcm;
    std::vector<std::unique_ptr<PackStream>> ownStreams;
    // Borrowed pointers, owned by ownStreams or by stream. The entries of audio describe them in
    // the same order.
    std::vector<PackStream*> streams;
    VideoAttributes video;
    std::vector<AudioAttributes> audio;
    uint64_t ticks = 0;
};

HRESULT contentOf(const DiscTitle& t, const DvdProject& project, const TvFormat& fmt, TitleContent* c,
                  std::string* problem) {
    c->video.pal = fmt.pal;
    if (t.kind == DiscTitle::Kind::Stream) {
        // A stream title brings its own pictures, sound, attributes and length, so the rate and
        // sound choices further down do not concern it.
        HRESULT hr = OpenStreamTitle(t, fmt, project.acceptMpegAudioNtsc, &c->stream, problem);
        if (FAILED(hr)) return hr;
        c->gops = &c->stream->video();
        c->streams = c->stream->sound();
        c->video = c->stream->videoAttributes();
        c->audio = c->stream->audioAttributes();
        c->ticks = c->stream->ticks();
        return S_OK;
    }
    // Must be set before the AC3 files are opened, since it is the limit after which their frames
    // are no longer served.
    c->ticks = framesOf(t) * fmt.frameTicks;
    const uint64_t samples = soundOf(t, fmt);
    // Layer II where the disc allows it (an NTSC disc needs LPCM unless its
    // options accept MPEG audio).
    const bool layer2 = samples && t.audio == AudioCoding::Layer2 && (fmt.pal || project.acceptMpegAudioNtsc);
    uint32_t soundRate = !samples ? 0 : layer2 ? kLayer2Rate : kLpcmRate;
    std::unique_ptr<CodedSound> ac3;
    if (!t.ac3.empty()) {
        Ac3Facts facts;
        // Files at 448000 bit/s reserve 448000 + 14000 = 462000 bit/s.
        HRESULT hr = OpenAc3Files(t.ac3, c->ticks, &ac3, &facts, problem);
        if (FAILED(hr)) return hr;
        // Its bit rate and its packs' headers.
        soundRate = facts.bitRate + facts.bitRate / 32;
        c->ownStreams.push_back(Ac3Stream(std::move(ac3), 0));
        c->audio.push_back(facts.attributes);
    }
    // The pictures get what the sound leaves: 9500000 - 1536000 = 7964000 bit/s beside LPCM, and
    // the full rate in a silent title.
    if (t.kind == DiscTitle::Kind::Frames)
        c->ownGops = FrameGops(t.pictures, t.frameCount, t.chapterFrames, fmt, kVideoRate - soundRate);
    else
        c->ownGops = StillGops(t.stills, t.pictures, project.background, fmt);
    c->gops = c->ownGops.get();
    if (samples) {
        c->ownStreams.push_back(layer2 ? Layer2Stream(t.pcm, samples, 0) : LpcmStream(t.pcm, samples, 0));
        AudioAttributes a;
        if (layer2) a.coding = AudioAttributes::Coding::Mpeg1;
        c->audio.push_back(a);
    }
    for (auto& s : c->ownStreams) c->streams.push_back(s.get());
    return S_OK;
}

}  // namespace

// Only a refused source fills *problem; other failures give just the HRESULT. When progress
// returns false the build is cancelled and its files are removed.
HRESULT WriteDvd(const std::wstring& folder, const DvdProject& project, const BuildProgress& progress,
                 std::string* problem) {
    const TvFormat fmt = FormatOf(project.tv);
    HRESULT hr = validate(project, fmt);
    if (FAILED(hr)) return hr;
    // The first-play title goes last, as number count + 1, so the others keep the numbers that
    // menu buttons use.
    std::vector<const DiscTitle*> titles;
    for (const DiscTitle& t : project.titles) titles.push_back(&t);
    if (project.firstPlay) titles.push_back(project.firstPlay);
    // Every source is opened (and checked) before anything is written.
    std::string why;
    std::vector<TitleContent> contents(titles.size());
    for (size_t i = 0; i < titles.size(); ++i) {
        hr = contentOf(*titles[i], project, fmt, &contents[i], &why);
        if (FAILED(hr)) {
            if (problem) *problem = why;
            return hr;
        }
    }
    const std::wstring videoTs = folder + L"\\VIDEO_TS";
    Written written;
    hr = makeFolder(folder);
    for (const std::wstring& sub : {videoTs, folder + L"\\AUDIO_TS"}) {
        // Has to be asked before makeFolder, which reports a new folder and an existing one alike.
        if (SUCCEEDED(hr) && GetFileAttributesW(sub.c_str()) == INVALID_FILE_ATTRIBUTES) written.folders.push_back(sub);
        if (SUCCEEDED(hr)) hr = makeFolder(sub);
    }
    if (FAILED(hr)) return hr;

    VideoAttributes video;
    video.pal = fmt.pal;
    const MenuPlan menus = planMenus(project);
    const int count = (int)project.titles.size();

    // Progress in ticks of playing time; a still menu page counts a second.
    uint64_t total = 0, done = 0;
    for (const TitleContent& c : contents) total += c.ticks;
    // 50 motion frames of 3600 ticks make each page count 180000.
    const uint64_t pageTicks = project.motionFrames ? (uint64_t)project.motionFrames * fmt.frameTicks : 90000;
    total += menus.pages.size() * pageTicks;

    // The end of the disc: again from the first title, or stop.
    const Command end = project.repeat ? JumpTitle(1) : Exit();
    std::vector<TitleEntry> entries;
    std::vector<uint32_t> setSectors;
    for (size_t i = 0; i < titles.size(); ++i) {
        const DiscTitle& title = *titles[i];
        const int n = (int)i + 1;
        const bool intro = n > count;
        VobFiles vobs;
        written.paths.push_back(videoTs + L"\\" + titleSetName(n, L"1.VOB"));
        hr = vobs.open(written.paths.back(), videoTs + L"\\" + titleSetName(n, L""), true);
        TitleContent& content = contents[i];
        MuxSettings mux;
        mux.format = fmt;
        // The callback gets ticks counted from the start of this title, so it sets done from this
        // fixed base instead of adding up.
        const uint64_t before = done;
        mux.progress = [&](uint64_t ticks) {
            done = before + ticks;
            return !progress || progress(done, total);
        };
        TitleLayout layout;
        if (SUCCEEDED(hr)) hr = MuxTitle(vobs, *content.gops, content.streams, mux, &layout);
        // Closed even when muxing failed, so that the files can be deleted; the earlier error is
        // the one returned.
        HRESULT closed = vobs.close();
        if (SUCCEEDED(hr)) hr = closed;
        // Lists the further parts before the failure test, so a broken build removes them too.
        // With two and a half parts' worth of sectors these are parts 2 and 3. A name without a
        // file does no harm, since a failed delete is ignored.
        for (uint32_t part = 2; part <= 9 && part <= vobs.sectors() / kSectorsPerVob + 1; ++part) {
            wchar_t tail[8];
            swprintf(tail, 8, L"%u.VOB", part);
            written.paths.push_back(videoTs + L"\\" + titleSetName(n, tail));
        }
        if (FAILED(hr)) return hr;

        TitleSetPlan plan;
        plan.layout = &layout;
        plan.video = content.video;
        plan.audio = content.audio;
        ChainPlan& pgc = plan.title;
        pgc.cells = layout.cells;
        pgc.ticks = layout.ticks;
        pgc.audioStreams = (int)plan.audio.size();
        if (intro) {
            // After the first-play title comes the main menu, or title 1 when there is none.
            pgc.post.push_back(menus.page(0, 1) ? CallMenuPage(menus.page(0, 1)) : JumpTitle(1));
        } else {
            // The chapter is chosen by menu buttons only, so a disc without menus needs no entry
            // command.
            if (menus.any()) pgc.pre = ChapterEntry((int)layout.cells.size());
            AfterPlay after = title.afterPlay;
            // Both special cases fall through to the end of the disc: a return to the menu when
            // there is none, and a next title after the last.
            if (after == AfterPlay::Menu && menus.any()) pgc.post.push_back(CallMenuPage(returnPage(project, menus, n)));
            else if (after == AfterPlay::NextTitle && n < count) pgc.post.push_back(JumpTitle(n + 1));
            else pgc.post.push_back(end);
        }
        // The Menu key: the title's chapter menu, else where it returns to.
        if (menus.any()) {
            // The first-play title's number lies past the end of firstPage, so it must not reach
            // page() or returnPage().
            int key = intro ? std::max(menus.page(0, 1), 1)
                            : menus.page(n, 1) ? menus.page(n, 1) : returnPage(project, menus, n);
            plan.rootMenu.push_back(JumpMenuPage(key));
        }
        // Can be built only now, as it needs the finished layout and the sector count of the
        // video.
        std::vector<uint8_t> ifo = BuildTitleSetIfo(plan, vobs.sectors());
        for (const wchar_t* tail : {L"0.IFO", L"0.BUP"}) {
            written.paths.push_back(videoTs + L"\\" + titleSetName(n, tail));
            hr = writeWhole(written.paths.back(), ifo);
            if (FAILED(hr)) return hr;
        }
        TitleEntry e;
        e.chapters = (int)layout.cells.size();
        e.hasJumps = !pgc.post.empty() || !pgc.pre.empty();
        e.attributes = TitleSetAttributes(ifo);
        entries.push_back(e);
        // The set's whole length on the disc: two copies of a 3-sector IFO and 1000 video sectors
        // make 1006.
        setSectors.push_back((uint32_t)(2 * ifo.size() / kSector) + vobs.sectors());
    }

    MenuLayout menuLayout;
    if (menus.any()) {
        written.paths.push_back(videoTs + L"\\VIDEO_TS.VOB");
        MenuSettings settings;
        settings.format = fmt;
        settings.motionFrames = project.motionFrames;
        settings.motion = project.motion;
        // Each call counts as one whole page, whatever ticks it is given.
        settings.progress = [&](uint64_t) {
            done += pageTicks;
            return !progress || progress(done, total);
        };
        hr = WriteMenuVob(written.paths.back(), menus.pages, settings, &menuLayout);
        if (FAILED(hr)) return hr;
        // The order must match MenuPlan::helper, because buttons already hold those chain numbers.
        for (int t = 1; t <= count; ++t) {
            ChainPlan helper;
            helper.pre.push_back(JumpTitle(t));
            menuLayout.helpers.push_back(helper);
        }
    }
    // The disc starts with the first-play title, else the main menu, else title 1. Chapter menus
    // alone do not change this.
    std::vector<Command> firstPlay;
    if (project.firstPlay) firstPlay.push_back(JumpTitle(count + 1));
    else if (menus.page(0, 1)) firstPlay.push_back(JumpMenuPage(menus.page(0, 1)));
    else firstPlay.push_back(JumpTitle(1));
    // Title sets follow the manager's files on the disc.
    const MenuLayout* menu = menus.any() ? &menuLayout : nullptr;
    // This first build serves only to learn the size, since the title sets' sectors depend on it.
    // The second build differs in those sectors alone, so its size has to stay the same.
    std::vector<uint8_t> vmg = BuildManagerIfo(entries, firstPlay, menu, video);
    // With a 5-sector IFO and 200 menu sectors the first set starts at 10 + 200 = 210. If it is
    // 1006 long, the next starts at 1216.
    uint32_t at = (uint32_t)(2 * vmg.size() / kSector) + menuLayout.vobSectors;
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].titleSetSector = at;
        at += setSectors[i];
    }
    vmg = BuildManagerIfo(entries, firstPlay, menu, video);
    for (const wchar_t* name : {L"\\VIDEO_TS.IFO", L"\\VIDEO_TS.BUP"}) {
        written.paths.push_back(videoTs + name);
        hr = writeWhole(written.paths.back(), vmg);
        if (FAILED(hr)) return hr;
    }
    // The last chance to cancel: keep is still false here, so everything written is removed.
    if (progress && !progress(total, total)) return E_ABORT;
    written.keep = true;
    return S_OK;
}

}  // namespace dvdvideo
