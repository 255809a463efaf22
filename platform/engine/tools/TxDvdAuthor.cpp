// TxDvdAuthor: builds a DVD-Video from a description file through the DVD
// authoring core, and writes it as a folder, an image file (through the
// engine's layout and image writer) or to a recorder's blank disc (through
// the engine's image burner), so that scripts can check it with standard
// tools.  The exit code is the HRESULT; the last line printed is the seconds
// the build took.
//
//   TxDvdAuthor folder <description> <folder>
//   TxDvdAuthor image <description> <image file> [label]
//   TxDvdAuthor burn <description> <drive letter> [label]
//   an option "--cancel-at <percent>" before the command cancels there
//
// Description, one statement per line ('#' starts a comment; paths are
// relative to the description's folder):
//   tv pal|ntsc          repeat yes|no          accept-mpeg-ntsc yes|no
//   background RRGGBB    motion <frames per menu page>: the pages' pictures
//                        with a square moving over them from the second frame
//   title | firstplay    starts a title (the first-play title: played first)
//     still <picture.ppm> <frames> [chapter]    a picture held for a while
//     stream <file.mpg> [<first frame> [<end frame>]]   copied, not re-coded
//     frames <picture.ppm> <count>   frames coded here: the picture panning
//     chapter <frame>    of a copied stream or coded frames
//     sound <file.wav>   48 kHz 16-bit stereo   audio lpcm|layer2
//     ac3 <file.ac3>...  sound already coded, copied (the files in turn)
//     after menu|next|stop
//   menu main | menu chapters <title>
//     highlight RRGGBB RRGGBB RRGGBB [RRGGBB]   a selected button's colours of overlay
//                        values 0 to 3: its frame is value 1, the frame's border 2;
//                        value 0, inside, stays clear unless contrast says otherwise
//     activated RRGGBB RRGGBB RRGGBB [RRGGBB]   the same when pressed
//     contrast <k0> <k1> <k2> <k3>               of the values when selected (0 to 15)
//     activated-contrast <k0> <k1> <k2> <k3>    and when pressed
//     page <picture.ppm> [music.wav]
//     button <left> <top> <right> <bottom> <action> [up|down|left|right <n or none>]...
//       actions: play <title> [<chapter>] | page <n> [<menu>] | chapters <title> | main
//   extra <file or folder>                       at the disc's root
//   extra-in <folder name> <file or folder>      in a folder of the root

#include <engine/EngineInterfaces.h>

#include <dvdvideo/DvdProject.h>

#include "ExtraFiles.h"
#include "ImageBurn.h"
#include "PpmFile.h"
#include "WavFile.h"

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

// A binary PPM of the given size.
bool readPpm(const std::string& path, int width, int height, std::vector<uint32_t>* pixels) {
    int w = 0, h = 0;
    return ::readPpm(path, &w, &h, pixels) && w == width && h == height;
}

// The PCM of a WAV file of 48 kHz 16-bit stereo.
class WavPcm : public dvdvideo::PcmSource {
public:
    bool open(const std::string& path) {
        if (!readWav(path, &m_wav) || m_wav.rate != 48000 || m_wav.channels != 2 || m_wav.bits != 16) return false;
        m_file = fopen(path.c_str(), "rb");
        return m_file && fseek(m_file, m_wav.dataAt, SEEK_SET) == 0;
    }
    ~WavPcm() override {
        if (m_file) fclose(m_file);
    }
    uint64_t samples() const { return m_wav.bytes / 4; }
    HRESULT read(void* buffer, uint32_t len, uint32_t* got) override {
        uint32_t left = m_wav.bytes - m_done;
        *got = (uint32_t)fread(buffer, 1, len < left ? len : left, m_file);
        m_done += *got;
        return S_OK;
    }

private:
    Wav m_wav;
    FILE* m_file = nullptr;
    uint32_t m_done = 0;
};

class PpmPictures : public dvdvideo::PictureSource {
public:
    PpmPictures(int width, int height) : m_width(width), m_height(height) {}
    std::vector<std::string> paths;
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        if (index >= paths.size() || !readPpm(paths[index], m_width, m_height, pixels)) {
            fprintf(stderr, "cannot read %s\n", index < paths.size() ? paths[index].c_str() : "?");
            return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
        }
        return S_OK;
    }

private:
    int m_width, m_height;
};

// Coded frames: a picture moving n pixels to the left in frame n.
class Panning : public dvdvideo::PictureSource {
public:
    Panning(const std::string& path, int width, int height) : m_path(path), m_width(width), m_height(height) {}
    HRESULT picture(uint64_t index, std::vector<uint32_t>* pixels) override {
        if (m_picture.empty() && !readPpm(m_path, m_width, m_height, &m_picture)) return HRESULT_FROM_WIN32(ERROR_FILE_INVALID);
        pixels->resize(m_picture.size());
        int shift = (int)(index % (uint64_t)m_width);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                (*pixels)[(size_t)y * m_width + x] = m_picture[(size_t)y * m_width + (x + shift) % m_width];
        return S_OK;
    }

private:
    std::string m_path;
    int m_width, m_height;
    std::vector<uint32_t> m_picture;
};

// Motion menu frames: the page's picture with a square moving over it.
class MovingSquare : public dvdvideo::MotionFrames {
public:
    const dvdvideo::DvdProject* project = nullptr;
    int width = 0, height = 0;
    int pages = 0, frames = 0;
    HRESULT pageStart(int, int) override { return S_OK; }
    HRESULT frame(int menu, int page, uint32_t index, std::vector<uint32_t>* pixels) override {
        const dvdvideo::MenuInput& m = menu == 0 ? project->mainMenu : project->chapterMenus[menu - 1];
        *pixels = m.pages[page].pixels;
        if (index == 0) return S_OK;
        int x0 = (int)(index * 7 % (uint32_t)(width - 24)), y0 = height - 60;
        for (int y = y0; y < y0 + 24; ++y)
            for (int x = x0; x < x0 + 24; ++x) (*pixels)[(size_t)y * width + x] = 0xF0F0F0;
        return S_OK;
    }
    HRESULT frameDone(int, int, uint32_t) override {
        ++frames;
        return S_OK;
    }
    HRESULT pageEnd(int, int) override {
        ++pages;
        return S_OK;
    }
};

struct Description {
    dvdvideo::DvdProject project;
    std::vector<std::unique_ptr<dvdvideo::DiscTitle>> titles;
    std::unique_ptr<dvdvideo::DiscTitle> firstPlay;
    std::vector<std::unique_ptr<dvdvideo::PictureSource>> pictures;
    MovingSquare motion;
    std::vector<std::unique_ptr<WavPcm>> sounds;
    std::vector<Extra> extras;
};

uint32_t colour(const std::string& s) { return (uint32_t)strtoul(s.c_str(), nullptr, 16) & 0xFFFFFF; }

// The overlay of a button: a frame three pixels wide inside its rectangle
// (value 1) with a one-pixel border (value 2) around it.
void drawHighlight(dvdvideo::MenuPage& page, const dvdvideo::MenuButton& b, int width) {
    for (int y = b.top; y <= b.bottom; ++y)
        for (int x = b.left; x <= b.right; ++x) {
            int d = std::min(std::min(x - b.left, b.right - x), std::min(y - b.top, b.bottom - y));
            if (d < 4) page.overlay[(size_t)y * width + x] = d == 0 ? 2 : 1;
        }
}

HRESULT parse(const std::string& path, Description* d) {
    std::ifstream in(path);
    if (!in) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    std::string dir = path.substr(0, path.find_last_of("\\/") + 1);
    dvdvideo::DvdProject& p = d->project;
    p.tv = dvdvideo::TvSystem::Pal;
    dvdvideo::DiscTitle* title = nullptr;
    PpmPictures* pictures = nullptr;
    dvdvideo::MenuInput* menu = nullptr;
    std::string line;
    int number = 0;
    auto fail = [&](const char* why) {
        fprintf(stderr, "%s:%d: %s\n", path.c_str(), number, why);
        return E_INVALIDARG;
    };
    auto format = [&]() { return dvdvideo::FormatOf(p.tv); };
    auto sound = [&](const std::string& file, uint64_t* samples) -> dvdvideo::PcmSource* {
        std::unique_ptr<WavPcm> w(new WavPcm());
        if (!w->open(dir + file)) return nullptr;
        *samples = w->samples();
        d->sounds.push_back(std::move(w));
        return d->sounds.back().get();
    };
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        std::vector<std::string> a;
        for (std::string w; words >> w;) a.push_back(w);
        if (word == "tv" && a.size() == 1) {
            p.tv = a[0] == "ntsc" ? dvdvideo::TvSystem::Ntsc : dvdvideo::TvSystem::Pal;
        } else if (word == "repeat" && a.size() == 1) {
            p.repeat = a[0] == "yes";
        } else if (word == "accept-mpeg-ntsc" && a.size() == 1) {
            p.acceptMpegAudioNtsc = a[0] == "yes";
        } else if (word == "background" && a.size() == 1) {
            p.background = colour(a[0]);
        } else if (word == "motion" && a.size() == 1) {
            p.motionFrames = (uint32_t)atoi(a[0].c_str());
        } else if (word == "title" || word == "firstplay") {
            if (word == "firstplay" && d->firstPlay) return fail("a second first-play title");
            std::unique_ptr<dvdvideo::DiscTitle>& t =
                word == "firstplay" ? d->firstPlay : (d->titles.emplace_back(), d->titles.back());
            t.reset(new dvdvideo::DiscTitle());
            title = t.get();
            pictures = new PpmPictures(format().width, format().height);
            d->pictures.emplace_back(pictures);
            title->pictures = pictures;
            menu = nullptr;
        } else if (word == "still" && title && (a.size() == 2 || a.size() == 3)) {
            dvdvideo::StillItem item;
            item.frames = (uint32_t)atoi(a[1].c_str());
            item.chapter = a.size() == 3 && a[2] == "chapter";
            title->stills.push_back(item);
            pictures->paths.push_back(dir + a[0]);
        } else if (word == "stream" && title && !a.empty() && a.size() <= 3) {
            title->kind = dvdvideo::DiscTitle::Kind::Stream;
            title->source = wide(dir + a[0]);
            if (a.size() > 1) title->firstFrame = strtoull(a[1].c_str(), nullptr, 10);
            if (a.size() > 2) title->endFrame = strtoull(a[2].c_str(), nullptr, 10);
        } else if (word == "frames" && title && a.size() == 2) {
            title->kind = dvdvideo::DiscTitle::Kind::Frames;
            title->frameCount = strtoull(a[1].c_str(), nullptr, 10);
            d->pictures.emplace_back(new Panning(dir + a[0], format().width, format().height));
            title->pictures = d->pictures.back().get();
        } else if (word == "chapter" && title && a.size() == 1) {
            title->chapterFrames.push_back(strtoull(a[0].c_str(), nullptr, 10));
        } else if (word == "sound" && title && a.size() == 1) {
            title->pcm = sound(a[0], &title->samples);
            if (!title->pcm) return fail("not a WAV file of 48 kHz 16-bit stereo");
        } else if (word == "ac3" && title && !a.empty()) {
            for (const std::string& file : a) title->ac3.push_back(wide(dir + file));
        } else if (word == "audio" && title && a.size() == 1) {
            title->audio = a[0] == "layer2" ? dvdvideo::AudioCoding::Layer2 : dvdvideo::AudioCoding::Lpcm;
        } else if (word == "after" && title && a.size() == 1) {
            title->afterPlay = a[0] == "next"   ? dvdvideo::AfterPlay::NextTitle
                               : a[0] == "stop" ? dvdvideo::AfterPlay::Stop
                                                : dvdvideo::AfterPlay::Menu;
        } else if (word == "menu" && !a.empty()) {
            title = nullptr;
            if (a[0] == "main") {
                menu = &p.mainMenu;
            } else if (a[0] == "chapters" && a.size() == 2 && atoi(a[1].c_str()) >= 1) {
                size_t t = (size_t)atoi(a[1].c_str());
                if (p.chapterMenus.size() < t) p.chapterMenus.resize(t);
                menu = &p.chapterMenus[t - 1];
            } else {
                return fail("menu main | menu chapters <title>");
            }
        } else if ((word == "highlight" || word == "activated") && menu && (a.size() == 3 || a.size() == 4)) {
            for (size_t i = 0; i < a.size(); ++i) (word == "highlight" ? menu->highlight : menu->activated)[i] = colour(a[i]);
            menu->activatedSet = menu->activatedSet || word == "activated";
            menu->contrast[0] = 0;
            menu->activatedContrast[0] = 0;
        } else if ((word == "contrast" || word == "activated-contrast") && menu && a.size() == 4) {
            for (int i = 0; i < 4; ++i)
                (word == "contrast" ? menu->contrast : menu->activatedContrast)[i] = (uint8_t)atoi(a[i].c_str());
        } else if (word == "page" && menu && (a.size() == 1 || a.size() == 2)) {
            dvdvideo::MenuPage page;
            if (!readPpm(dir + a[0], format().width, format().height, &page.pixels)) return fail("cannot read the page");
            page.overlay.assign(page.pixels.size(), 0);
            if (a.size() == 2) {
                page.music = sound(a[1], &page.musicSamples);
                if (!page.music) return fail("not a WAV file of 48 kHz 16-bit stereo");
            }
            menu->pages.push_back(std::move(page));
        } else if (word == "button" && menu && !menu->pages.empty() && a.size() >= 5) {
            dvdvideo::MenuButton b;
            b.left = atoi(a[0].c_str());
            b.top = atoi(a[1].c_str());
            b.right = atoi(a[2].c_str());
            b.bottom = atoi(a[3].c_str());
            size_t i = 4;
            auto number = [&]() { return i + 1 < a.size() ? atoi(a[++i].c_str()) : 0; };
            auto optional = [&]() { return i + 1 < a.size() && isdigit((unsigned char)a[i + 1][0]) ? atoi(a[++i].c_str()) : -1; };
            if (a[i] == "play") {
                b.title = number();
                int c = optional();
                b.chapter = c > 0 ? c : 1;
            } else if (a[i] == "page") {
                b.page = number();
                b.menu = optional();
            } else if (a[i] == "chapters") {
                b.menu = number();
                b.page = 1;
            } else if (a[i] == "main") {
                b.menu = 0;
                b.page = 1;
            } else {
                return fail("unknown button action");
            }
            for (++i; i + 1 < a.size(); i += 2) {
                int n = a[i + 1] == "none" ? -1 : atoi(a[i + 1].c_str());
                if (a[i] == "up") b.up = n;
                else if (a[i] == "down") b.down = n;
                else if (a[i] == "left") b.toLeft = n;
                else if (a[i] == "right") b.toRight = n;
                else return fail("unknown neighbour");
            }
            if (b.left < 0 || b.top < 0 || b.right >= format().width || b.bottom >= format().height ||
                b.left > b.right || b.top > b.bottom)
                return fail("button outside the picture");
            drawHighlight(menu->pages.back(), b, format().width);
            menu->pages.back().buttons.push_back(b);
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
    if (p.motionFrames) {
        d->motion.project = &p;
        d->motion.width = format().width;
        d->motion.height = format().height;
        p.motion = &d->motion;
    }
    return S_OK;
}

// The DVD folder, then the extra files, in a layout.
HRESULT fillLayout(IEngineDiscImageBase* image, const std::string& folder, const Description& d, const char* label) {
    ILayoutFolder* root = nullptr;
    HRESULT hr = image->SetFlags(ENGINE_FS_BRIDGE);  // ISO 9660 with Joliet and UDF 1.02
    if (SUCCEEDED(hr)) hr = image->SetVolumeLabel(label);
    if (SUCCEEDED(hr)) hr = image->GetRoot(&root);
    for (const char* sub : {"VIDEO_TS", "AUDIO_TS"})
        if (SUCCEEDED(hr)) hr = root->AddDiskFolder((folder + "\\" + sub).c_str(), 0, 0, 0, 0, 0, 0);
    if (SUCCEEDED(hr)) hr = addExtras(root, d.extras);
    if (root) root->Release();
    return hr;
}

void deleteTree(const std::string& path) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((path + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string child = path + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) deleteTree(child);
            else DeleteFileA(child.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(path.c_str());
}

HRESULT writeImage(const std::string& folder, const Description& d, const std::string& path, const char* label,
                   CancelAtProgress* progress) {
    IFileDiscImage* image = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&image);
    if (FAILED(hr)) return hr;
    hr = image->Bind(nullptr);
    if (SUCCEEDED(hr)) hr = fillLayout(image, folder, d, label);
    if (SUCCEEDED(hr)) hr = image->Write(0, 0, path.c_str(), progress, nullptr, nullptr);
    image->Release();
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
    Description d;
    HRESULT hr = parse(argv[2], &d);
    if (FAILED(hr)) return hr;
    CancelAtProgress progress(cancelAt);
    auto built = [&](uint64_t done, uint64_t total) {
        return cancelAt < 0 || !total || done * 100 < total * (uint64_t)cancelAt;
    };
    LARGE_INTEGER t0, t1, freq;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    std::string problem;
    if (command == "folder") {
        hr = dvdvideo::WriteDvd(wide(argv[3]), d.project, built, &problem);
    } else if (command == "image" || command == "burn") {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        std::string folder = std::string(temp) + "~dvdauthor" + std::to_string(GetCurrentProcessId());
        const char* label = argc > 4 ? argv[4] : "DVD_VIDEO";
        // Cancelling during the burn: the build runs whole.
        hr = dvdvideo::WriteDvd(wide(folder), d.project, command == "image" ? dvdvideo::BuildProgress(built) : nullptr,
                                &problem);
        std::string image = command == "image" ? argv[3] : folder + ".iso";
        if (SUCCEEDED(hr)) hr = writeImage(folder, d, image, label, command == "image" ? &progress : nullptr);
        if (SUCCEEDED(hr) && command == "burn")
            hr = burnImage(image.c_str(), (char)toupper((unsigned char)argv[3][0]), &progress);
        if (command == "burn") DeleteFileA(image.c_str());
        deleteTree(folder);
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
    if (FAILED(hr)) fprintf(stderr, "TxDvdAuthor: 0x%08lX\n", (unsigned long)hr);
    return (int)hr;
}
