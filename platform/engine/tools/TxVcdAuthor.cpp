// TxVcdAuthor: builds a Video CD or Super Video CD from a description file
// through the Video CD authoring core, and writes it as an image file of
// Mode 2 tracks or to a recorder's blank disc (through the engine's image
// burner), so that scripts can check it with standard tools.  The exit
// code is the HRESULT; the last line printed is the seconds the build took.
//
//   TxVcdAuthor image <description> <image.ixa|image.ixb>
//   TxVcdAuthor burn <description> <drive letter>
//   TxVcdAuthor burn-image <image.ixa|image.ixb> <drive letter>
//   an option "--cancel-at <percent>" before the command cancels there
//
// Description, one statement per line ('#' starts a comment; paths are
// relative to the description's folder; pictures are PPM files or any the
// suite's video library reads, sound any file it reads):
//   kind vcd|svcd        tv pal|ntsc          repeat yes|no
//   album <id>           label <volume label> hires-menus yes|no
//   joliet yes|no        (the extra files' own names in a Joliet tree)
//   svcd <width> <video bit/s> <audio bit/s>
//   title | firstplay    starts a title (the first-play title: played first)
//     video <file> [<frames>]                   frames of a video file, coded
//     still <picture> <frames> [chapter]        a picture held for a while
//     stream <file.mpg>                         re-multiplexed, not re-coded
//     chapter <frame>    sound <file>           after menu|next|stop
//   page <picture> [<music>]                    a menu page
//     select play <title> [<chapter>] | select page <n>
//     previous <n>       next <n>       back <n>
//   extra <file or folder>                      at the disc's root
//   extra-in <folder name> <file or folder>     in a folder of the root

#include <engine/EngineInterfaces.h>

#include <vcdvideo/LayoutExtras.h>
#include <vcdvideo/MediaPictures.h>
#include <vcdvideo/VcdProject.h>

#include "ExtraFiles.h"
#include "ImageBurn.h"
#include "PpmFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::wstring wide(const std::string& s) {
    std::wstring w(s.size(), L'\0');
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), (int)s.size(), &w[0], (int)w.size());
    w.resize(n > 0 ? n : 0);
    return w;
}

bool isPpm(const std::string& path) {
    return path.size() > 4 && _stricmp(path.c_str() + path.size() - 4, ".ppm") == 0;
}

HRESULT loadPicture(const std::string& path, vcdvideo::Picture* picture) {
    if (!isPpm(path)) return vcdvideo::LoadPicture(wide(path), picture);
    return readPpm(path, &picture->width, &picture->height, &picture->pixels) ? S_OK
                                                                               : HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
}

// The items of a still title: one picture file each.
class StillPictures : public vcdvideo::PictureSource {
public:
    std::vector<std::string> paths;
    HRESULT picture(uint64_t index, vcdvideo::Picture* picture) override {
        HRESULT hr = index < paths.size() ? loadPicture(paths[(size_t)index], picture) : E_INVALIDARG;
        if (FAILED(hr)) fprintf(stderr, "cannot read %s\n", index < paths.size() ? paths[(size_t)index].c_str() : "?");
        return hr;
    }
};

struct Description {
    vcdvideo::VcdProject project;
    std::vector<std::unique_ptr<vcdvideo::Title>> titles;
    std::unique_ptr<vcdvideo::Title> firstPlay;
    std::vector<std::unique_ptr<StillPictures>> stills;
    std::vector<std::unique_ptr<vcdvideo::MediaPictures>> videos;
    std::vector<Extra> extras;
    discfs::Layout extraFiles;
};

HRESULT parse(const std::string& path, Description* d) {
    std::ifstream in(path);
    if (!in) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    const std::string dir = path.substr(0, path.find_last_of("\\/") + 1);
    vcdvideo::VcdProject& p = d->project;
    vcdvideo::Title* title = nullptr;
    StillPictures* stills = nullptr;
    vcdvideo::MenuPage* page = nullptr;
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, why.c_str());
        return E_INVALIDARG;
    };
    auto yes = [](const std::string& s) { return s == "yes"; };
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        std::vector<std::string> a;
        for (std::string w; words >> w;) a.push_back(w);
        auto n = [&](size_t i) { return atoi(a[i].c_str()); };
        if (word == "kind" && a.size() == 1) {
            p.kind = a[0] == "svcd" ? vcdvideo::DiscKind::Svcd : vcdvideo::DiscKind::Vcd;
        } else if (word == "tv" && a.size() == 1) {
            p.tv = a[0] == "ntsc" ? vcdvideo::TvSystem::Ntsc : vcdvideo::TvSystem::Pal;
        } else if (word == "repeat" && a.size() == 1) {
            p.repeat = yes(a[0]);
        } else if (word == "hires-menus" && a.size() == 1) {
            p.highResolutionMenus = yes(a[0]);
        } else if (word == "joliet" && a.size() == 1) {
            p.jolietNames = yes(a[0]);
        } else if (word == "album" && a.size() == 1) {
            p.albumId = a[0];
        } else if (word == "label" && a.size() == 1) {
            p.volumeLabel = a[0];
        } else if (word == "svcd" && a.size() == 3) {
            p.svcd.width = n(0);
            p.svcd.videoBitRate = (uint32_t)strtoul(a[1].c_str(), nullptr, 10);
            p.svcd.audioBitRate = (uint32_t)strtoul(a[2].c_str(), nullptr, 10);
        } else if (word == "title" || word == "firstplay") {
            if (word == "firstplay" && d->firstPlay) return fail("a second first-play title");
            std::unique_ptr<vcdvideo::Title>& t =
                word == "firstplay" ? d->firstPlay : (d->titles.emplace_back(), d->titles.back());
            t.reset(new vcdvideo::Title());
            title = t.get();
            title->kind = vcdvideo::Title::Kind::Stills;
            d->stills.emplace_back(new StillPictures());
            stills = d->stills.back().get();
            title->pictures = stills;
            page = nullptr;
        } else if (word == "video" && title && (a.size() == 1 || a.size() == 2)) {
            title->kind = vcdvideo::Title::Kind::Frames;
            d->videos.emplace_back(new vcdvideo::MediaPictures());
            vcdvideo::MediaPictures* video = d->videos.back().get();
            if (FAILED(vcdvideo::MediaPictures::OpenVideo(wide(dir + a[0]), video))) return fail("cannot read the video");
            title->pictures = video;
            title->frameCount = a.size() == 2 ? (uint64_t)n(1) : video->frameCount();
            if (!title->sound.present()) title->sound.file = wide(dir + a[0]);
        } else if (word == "still" && title && (a.size() == 2 || a.size() == 3)) {
            vcdvideo::StillItem item;
            item.frames = (uint32_t)n(1);
            item.chapter = a.size() == 3 && a[2] == "chapter";
            title->stills.push_back(item);
            stills->paths.push_back(dir + a[0]);
        } else if (word == "stream" && title && a.size() == 1) {
            title->kind = vcdvideo::Title::Kind::Stream;
            title->source = wide(dir + a[0]);
        } else if (word == "chapter" && title && a.size() == 1) {
            title->chapterFrames.push_back(strtoull(a[0].c_str(), nullptr, 10));
        } else if (word == "sound" && title && a.size() == 1) {
            title->sound.file = wide(dir + a[0]);
        } else if (word == "after" && title && a.size() == 1) {
            title->afterPlay = a[0] == "next"   ? vcdvideo::AfterPlay::NextTitle
                               : a[0] == "stop" ? vcdvideo::AfterPlay::Stop
                                                : vcdvideo::AfterPlay::Menu;
        } else if (word == "page" && (a.size() == 1 || a.size() == 2)) {
            title = nullptr;
            p.pages.emplace_back();
            page = &p.pages.back();
            if (FAILED(loadPicture(dir + a[0], &page->picture))) return fail("cannot read the page");
            if (a.size() == 2) page->music.file = wide(dir + a[1]);
        } else if (word == "select" && page && a.size() >= 2) {
            vcdvideo::Selection s;
            if (a[0] == "play") {
                s.title = n(1);
                s.chapter = a.size() > 2 ? n(2) : 1;
            } else if (a[0] == "page") {
                s.page = n(1);
            } else {
                return fail("select play <title> [<chapter>] | select page <n>");
            }
            page->selections.push_back(s);
        } else if ((word == "previous" || word == "next" || word == "back") && page && a.size() == 1) {
            (word == "previous" ? page->previous : word == "next" ? page->next : page->back) = n(0);
        } else if (word == "extra" && a.size() == 1) {
            d->extras.push_back({"", dir + a[0]});
        } else if (word == "extra-in" && a.size() == 2) {
            d->extras.push_back({a[0], dir + a[1]});
        } else {
            return fail("cannot read this line");
        }
    }
    for (const auto& t : d->titles) p.titles.push_back(*t);
    p.firstPlay = d->firstPlay.get();
    return S_OK;
}

// The extra files go through the engine's layout, as the burn libraries
// hand them over (its folders' AddFolder, AddFile and AddDiskFolder), and
// are read back from it.
HRESULT layExtras(Description* d) {
    if (d->extras.empty()) return S_OK;
    IFileDiscImage* image = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&image);
    if (FAILED(hr)) return hr;
    ILayoutFolder* root = nullptr;
    hr = image->Bind(nullptr);
    if (SUCCEEDED(hr)) hr = image->GetRoot(&root);
    if (SUCCEEDED(hr)) hr = addExtras(root, d->extras);
    if (SUCCEEDED(hr)) hr = vcdvideo::ExtrasFromLayout(root, d->extraFiles.root.get());
    if (root) root->Release();
    image->Release();
    d->project.extras = d->extraFiles.root.get();
    return hr;
}

HRESULT run(int argc, char** argv, double* seconds) {
    int cancelAt = -1;
    if (argc > 2 && !strcmp(argv[1], "--cancel-at")) {
        cancelAt = atoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc < 4) return E_INVALIDARG;
    const std::string command = argv[1];
    CancelAtProgress progress(cancelAt);
    if (command == "burn-image") return burnImage(argv[2], (char)toupper((unsigned char)argv[3][0]), &progress);
    Description d;
    HRESULT hr = parse(argv[2], &d);
    if (SUCCEEDED(hr)) hr = layExtras(&d);
    if (FAILED(hr)) return hr;
    auto built = [&](uint64_t done, uint64_t total) {
        return cancelAt < 0 || !total || done * 100 < total * (uint64_t)cancelAt;
    };
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    std::string problem;
    if (command == "image") {
        hr = vcdvideo::WriteVcdImage(wide(argv[3]), d.project, built, &problem);
    } else if (command == "burn") {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        const std::string image = std::string(temp) + "~vcdauthor" + std::to_string(GetCurrentProcessId()) + ".ixa";
        // Cancelling during the burn: the build runs whole.
        hr = vcdvideo::WriteVcdImage(wide(image), d.project, nullptr, &problem);
        if (SUCCEEDED(hr)) hr = burnImage(image.c_str(), (char)toupper((unsigned char)argv[3][0]), &progress);
        DeleteFileA(image.c_str());
    } else {
        return E_INVALIDARG;
    }
    QueryPerformanceCounter(&t1);
    if (!problem.empty()) fprintf(stderr, "%s\n", problem.c_str());
    *seconds = double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
    return hr;
}

}  // namespace

int main(int argc, char** argv) {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    double seconds = 0;
    HRESULT hr = run(argc, argv, &seconds);
    CoUninitialize();
    printf("%.3f\n", seconds);
    if (FAILED(hr)) fprintf(stderr, "TxVcdAuthor: 0x%08lX\n", (unsigned long)hr);
    return (int)hr;
}
