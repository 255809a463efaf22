#include <dvdvideo/DvdFolder.h>

#include <algorithm>
#include <cstdio>

#include "Ifo.h"
#include "MenuVob.h"
#include "Packs.h"
#include "TitleVobs.h"

namespace dvdvideo {

namespace {

std::wstring titleSetName(int n, const wchar_t* tail) {
    wchar_t name[32];
    swprintf(name, 32, L"VTS_%02d_%ls", n, tail);
    return name;
}

HRESULT writeWhole(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return HRESULT_FROM_WIN32(GetLastError() ? GetLastError() : ERROR_CANNOT_MAKE);
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = fclose(f) == 0 && ok;
    return ok ? S_OK : HRESULT_FROM_WIN32(ERROR_WRITE_FAULT);
}

HRESULT makeFolder(const std::wstring& path) {
    if (CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS) return S_OK;
    return HRESULT_FROM_WIN32(GetLastError());
}

// The files and folders written so far, removed again when the build fails.
struct Written {
    std::vector<std::wstring> paths, folders;
    bool keep = false;
    ~Written() {
        if (keep) return;
        for (const auto& p : paths) DeleteFileW(p.c_str());
        for (const auto& f : folders) RemoveDirectoryW(f.c_str());  // only when left empty
    }
};

}  // namespace

std::vector<std::wstring> DiscOrder(const std::wstring& dir) {
    std::vector<std::wstring> names;
    auto exists = [&](const std::wstring& n) { return GetFileAttributesW((dir + L"\\" + n).c_str()) != INVALID_FILE_ATTRIBUTES; };
    for (const wchar_t* n : {L"VIDEO_TS.IFO", L"VIDEO_TS.VOB", L"VIDEO_TS.BUP"})
        if (exists(n)) names.push_back(n);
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
    if (titles.empty() || titles.size() > 99) return E_INVALIDARG;
    for (const TitleInput& t : titles)
        if (!t.source || !t.samples || t.chapterStarts.size() > 99) return E_INVALIDARG;
    const std::wstring videoTs = folder + L"\\VIDEO_TS";
    Written written;
    HRESULT hr = makeFolder(folder);
    for (const std::wstring& sub : {videoTs, folder + L"\\AUDIO_TS"}) {
        if (SUCCEEDED(hr) && GetFileAttributesW(sub.c_str()) == INVALID_FILE_ATTRIBUTES) written.folders.push_back(sub);
        if (SUCCEEDED(hr)) hr = makeFolder(sub);
    }
    if (FAILED(hr)) return hr;

    const TvFormat fmt = FormatOf(options.tv);
    VideoAttributes video;
    video.pal = fmt.pal;
    mpegcodec::StillEncoder still(StillSettings(fmt),
                                  mpegcodec::SolidPicture(fmt.width, fmt.height, options.background));
    uint64_t total = 0, done = 0;
    for (const TitleInput& t : titles) total += t.samples * 4;
    const MenuInput* menu = options.menu && !options.menu->pages.empty() ? options.menu : nullptr;
    // The first menu page that lists each title: where the title returns.
    std::vector<int> pageOf(titles.size() + 1, 0);
    if (menu)
        for (size_t p = 0; p < menu->pages.size(); ++p)
            for (const MenuButton& b : menu->pages[p].buttons)
                if (b.title >= 1 && b.title <= (int)titles.size() && !pageOf[b.title]) pageOf[b.title] = (int)p + 1;
    for (int& p : pageOf) p = p ? p : 1;

    std::vector<TitleEntry> entries;
    std::vector<uint32_t> setSectors;
    std::vector<uint8_t> attributes;
    for (size_t i = 0; i < titles.size(); ++i) {
        int n = (int)i + 1;
        VobFiles vobs;
        written.paths.push_back(videoTs + L"\\" + titleSetName(n, L"1.VOB"));
        hr = vobs.open(written.paths.back(), videoTs + L"\\" + titleSetName(n, L""), true);
        TitleLayout layout;
        if (SUCCEEDED(hr)) hr = WriteTitleVobs(vobs, titles[i], fmt, still, progress, &done, total, &layout);
        HRESULT closed = vobs.close();
        if (SUCCEEDED(hr)) hr = closed;
        for (uint32_t part = 2; part <= 9 && part <= vobs.sectors() / kSectorsPerVob + 1; ++part) {
            wchar_t tail[8];
            swprintf(tail, 8, L"%u.VOB", part);
            written.paths.push_back(videoTs + L"\\" + titleSetName(n, tail));
        }
        if (FAILED(hr)) return hr;
        ChainPlan pgc;
        pgc.cells = layout.cells;
        pgc.ticks = layout.ticks;
        int next = n < (int)titles.size() ? n + 1 : (options.loop ? 1 : 0);
        if (menu) {
            pgc.pre = ChapterEntry((int)layout.cells.size());
            pgc.post.push_back(options.loop ? JumpTitle(next ? next : 1) : CallMenuPage(pageOf[n]));
        }
        else if (next) pgc.post.push_back(JumpTitle(next));
        std::vector<uint8_t> ifo = BuildTitleSetIfo(layout, pgc, video, vobs.sectors());
        for (const wchar_t* tail : {L"0.IFO", L"0.BUP"}) {
            written.paths.push_back(videoTs + L"\\" + titleSetName(n, tail));
            hr = writeWhole(written.paths.back(), ifo);
            if (FAILED(hr)) return hr;
        }
        TitleEntry e;
        e.chapters = (int)layout.cells.size();
        e.hasJumps = !pgc.post.empty() || !pgc.pre.empty();
        entries.push_back(e);
        setSectors.push_back((uint32_t)(2 * ifo.size() / kSector) + vobs.sectors());
        attributes = TitleSetAttributes(ifo);
    }

    MenuLayout menuLayout;
    if (menu) {
        written.paths.push_back(videoTs + L"\\VIDEO_TS.VOB");
        hr = WriteMenuVob(written.paths.back(), *menu, fmt, (int)titles.size(), &menuLayout);
        if (FAILED(hr)) return hr;
    }
    Command firstPlay = menu ? JumpMenuPage(1) : JumpTitle(1);
    // Title sets follow the manager's files on the disc.
    std::vector<uint8_t> vmg = BuildManagerIfo(entries, attributes, firstPlay, menu ? &menuLayout : nullptr, video);
    uint32_t at = (uint32_t)(2 * vmg.size() / kSector) + menuLayout.vobSectors;
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].titleSetSector = at;
        at += setSectors[i];
    }
    vmg = BuildManagerIfo(entries, attributes, firstPlay, menu ? &menuLayout : nullptr, video);
    for (const wchar_t* name : {L"\\VIDEO_TS.IFO", L"\\VIDEO_TS.BUP"}) {
        written.paths.push_back(videoTs + name);
        hr = writeWhole(written.paths.back(), vmg);
        if (FAILED(hr)) return hr;
    }
    if (progress && !progress(total, total)) return E_ABORT;
    written.keep = true;
    return S_OK;
}

}  // namespace dvdvideo
