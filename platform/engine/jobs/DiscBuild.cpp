// Builds and their records; authoring through the Video CD and DVD-Video
// cores; the DVD folder and image outputs.

#include "DiscBuild.h"

#include <SnvSlide.h>
#include <dvdvideo/DvdProject.h>
#include <engine/EngineInterfaces.h>
#include <vcdvideo/VcdProject.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

namespace jobs {

// Keeps a disc build in a folder as numbered streams, a text record and the authored disc, and
// turns it into output. AuthorDisc reads the streams named by a BuildRecord, plus the menu page
// when there is one, and hands them to the DVD or Video CD core. SaveBuildRecord and
// LoadBuildRecord carry the record between jobs, and BuildIntact compares it with the files on
// disk to tell whether the build still stands. A finished DVD folder can then go through
// WriteDvdImage or CopyDvdFolder. Long steps report a percent through PartProgress, whose false
// answer asks them to stop.
std::string StreamName(int show) {
    char name[32];
    std::snprintf(name, sizeof name, "show%02d.mpg", show + 1);
    return name;
}

std::string BuiltDiscName(int level) { return level == JOB_LEVEL_DVD ? "DVD" : "disc.ixb"; }

namespace {

const char* kRecordName = "build.chk";

ULONGLONG fileTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA d;
    // A file that cannot be queried answers 0, so 0 in a record can also mean that the file was
    // missing.
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &d)) return 0;
    return ((ULONGLONG)d.ftLastWriteTime.dwHighDateTime << 32) | d.ftLastWriteTime.dwLowDateTime;
}

// Lines "key value" with the value to the line's end.
bool splitLine(const std::string& line, std::string* key, std::string* value) {
    // Only the first space separates, so a value keeps its own spaces. "Name " with nothing after
    // it is still a valid line with an empty value, while a line without a space is refused.
    const size_t sp = line.find(' ');
    if (sp == std::string::npos) return false;
    *key = line.substr(0, sp);
    *value = line.substr(sp + 1);
    return true;
}

}  // namespace

bool SaveBuildRecord(const std::string& buildFolder, const BuildRecord& r) {
    // The record is written under a second name and moved over the old one at the end, so a write
    // that fails halfway leaves the previous record as it was.
    const std::string path = buildFolder + kRecordName, temp = path + ".new";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f << "TalixSlideBuild 1\r\n";
        f << "Level " << r.level << "\r\nTv " << (r.ntsc ? 1 : 0) << "\r\n";
        f << "Record " << r.record.dwTvSystem << ' ' << r.record.dwReserved[0] << ' ' << r.record.dwReserved[1]
          << ' ' << r.record.dwReserved[2] << "\r\n";
        f << "Menu " << (r.options.menu ? 1 : 0) << "\r\nRepeat " << (r.options.repeat ? 1 : 0) << "\r\nAfterPlay "
          << r.options.afterPlay << "\r\nName " << r.options.name << "\r\n";
        for (const std::string& s : r.streams) f << "Stream " << s << "\r\n";
        // The path stands last on its line because it may hold spaces; the two numbers before it
        // cannot.
        for (const SourceFile& s : r.sources) f << "Source " << s.size << ' ' << s.time << ' ' << s.path << "\r\n";
        // Output is buffered, so a full disk may show only at the flush. The closing brace then
        // closes the file, which must happen before the move below.
        if (!f.flush()) return false;
    }
    return MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

bool LoadBuildRecord(const std::string& buildFolder, BuildRecord* r) {
    *r = BuildRecord{};
    std::ifstream f(buildFolder + kRecordName, std::ios::binary);
    std::string line;
    // Compares just the 17 characters of the heading, so the carriage return that getline leaves
    // behind it does not matter.
    if (!f || !std::getline(f, line) || line.compare(0, 17, "TalixSlideBuild 1") != 0) return false;
    while (std::getline(f, line)) {
        // The file is opened in binary mode, so each "\r\n" line still ends in '\r' after getline
        // and would otherwise become part of names and paths.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string key, value;
        if (!splitLine(line, &key, &value)) return false;
        std::istringstream v(value);
        if (key == "Level") v >> r->level;
        else if (key == "Tv") { int t = 0; v >> t; r->ntsc = t != 0; }
        else if (key == "Record")
            v >> r->record.dwTvSystem >> r->record.dwReserved[0] >> r->record.dwReserved[1] >> r->record.dwReserved[2];
        else if (key == "Menu") { int m = 0; v >> m; r->options.menu = m != 0; }
        else if (key == "Repeat") { int m = 0; v >> m; r->options.repeat = m != 0; }
        else if (key == "AfterPlay") v >> r->options.afterPlay;
        else if (key == "Name") r->options.name = value;
        else if (key == "Stream") {
            // The name is later appended to the build folder's path, so a separator or a drive
            // colon is refused. On this and other false answers the record may already be partly
            // filled.
            if (value.empty() || value.find_first_of("\\/:") != std::string::npos) return false;
            r->streams.push_back(value);
        } else if (key == "Source") {
            SourceFile s;
            // Reading the numbers stops at the space before the path. For "1200 77 C:\my
            // pics\a.jpg" getline takes " C:\my pics\a.jpg", and the single leading space is then
            // removed.
            v >> s.size >> s.time;
            std::getline(v, s.path);
            if (!s.path.empty() && s.path[0] == ' ') s.path.erase(0, 1);
            r->sources.push_back(s);
        } else {
            return false;
        }
        // Catches numbers that are missing or do not parse. Name and Stream take the value
        // directly and leave v untouched, so they cannot fail here.
        if (v.fail()) return false;
    }
    // Level starts at 0, so a record without a Level line is refused along with unknown levels.
    return r->level == JOB_LEVEL_VCD || r->level == JOB_LEVEL_SVCD || r->level == JOB_LEVEL_DVD;
}

void DeleteBuildRecord(const std::string& buildFolder) { DeleteFileA((buildFolder + kRecordName).c_str()); }

std::vector<SourceFile> SourcesOf(const std::vector<std::string>& shows) {
    std::vector<SourceFile> out;
    // Paths are compared without regard to case, so a picture used in two shows is listed once, at
    // its first place.
    auto add = [&](const std::string& p) {
        for (const SourceFile& s : out)
            if (Lower(s.path) == Lower(p)) return;
        out.push_back({p, FileSize(p), fileTime(p)});
    };
    for (const std::string& show : shows) {
        add(show);
        HSNVSHOW doc = snvLoadShow(show.c_str());
        // A show that does not load stays in the list itself; only its media are left out.
        if (!doc) continue;
        const int n = snvGetFileCount(doc, SNV_LIST_SOURCES);
        for (int i = 0; i < n; ++i) {
            char name[MAX_PATH * 2] = {};
            if (snvGetFileName(doc, SNV_LIST_SOURCES, i, name, sizeof name)) add(name);
        }
        snvFreeShow(doc);
    }
    return out;
}

bool BuildIntact(const std::string& buildFolder, const BuildRecord& r) {
    // A file missing when the record was made may carry size and time 0 and would match itself
    // while still missing, hence the separate check that it exists.
    for (const SourceFile& s : r.sources)
        if (FileSize(s.path) != s.size || fileTime(s.path) != s.time || !FileExists(s.path)) return false;
    for (const std::string& s : r.streams)
        if (!FileExists(buildFolder + s)) return false;
    const std::string disc = buildFolder + BuiltDiscName(r.level);
    // A DVD is judged by its main VIDEO_TS.IFO alone, the other levels by their single image file.
    return r.level == JOB_LEVEL_DVD ? FileExists(disc + "\\VIDEO_TS\\VIDEO_TS.IFO") : FileExists(disc);
}

// Letters are raised to capitals, and space, '-' and '.' become '_'; other characters are dropped
// and do not count towards the 32. "My trip-2" gives "MY_TRIP_2", and a name with nothing usable
// gets the default of its level.
std::string VolumeName(const std::string& name, int level) {
    std::string out;
    for (char c : name) {
        if (out.size() == 32) break;
        const unsigned char u = (unsigned char)c;
        if (u >= 'a' && u <= 'z') out += (char)(u - 32);
        else if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_') out += c;
        else if (u == ' ' || u == '-' || u == '.') out += '_';
    }
    if (out.empty()) out = level == JOB_LEVEL_DVD ? "DVD_VIDEO" : level == JOB_LEVEL_SVCD ? "SUPERVCD" : "VIDEOCD";
    return out;
}

namespace {

// The menu page drawn by the menu writer, as pixels of a size.
bool readMenuPicture(const std::string& path, int width, int height, std::vector<uint32_t>* pixels) {
    // LoadImage stretches the bitmap to the size asked for, so the page need not have been drawn
    // at the disc's picture size.
    HBITMAP bmp = (HBITMAP)LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, width, height, LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (!bmp) return false;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height asks for rows from the top down, so pixel y * width + x counts from the
    // upper left corner like the overlay and the cells.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    pixels->assign((size_t)width * height, 0);
    HDC dc = GetDC(nullptr);
    const int rows = GetDIBits(dc, bmp, 0, height, pixels->data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    DeleteObject(bmp);
    // The fourth byte of a 32-bit RGB pixel carries no colour and may hold anything, so it is
    // cleared.
    for (uint32_t& p : *pixels) p &= 0x00FFFFFF;
    return rows == height;
}

// The grid of the menu page: n cells, three a row.
void menuCell(int index, int count, int width, int height, int* left, int* top, int* right, int* bottom) {
    // Rows are rounded up. For show 4 of 5 at 720 by 480 there are 3 columns and 2 rows, margins
    // of 72 and 60 and cells of 192 by 180. It sits in column 1, row 1; a twelfth taken off each
    // side leaves left 280, right 440, top 255 and bottom 405. Right and bottom lie just outside
    // the cell.
    const int cols = count < 3 ? count : 3, rows = (count + 2) / 3;
    const int mx = width / 10, my = height / 8;
    const int cw = (width - 2 * mx) / (cols ? cols : 1), ch = (height - 2 * my) / (rows ? rows : 1);
    const int c = index % 3, r = index / 3;
    *left = mx + c * cw + cw / 12;
    *right = mx + (c + 1) * cw - cw / 12;
    *top = my + r * ch + ch / 12;
    *bottom = my + (r + 1) * ch - ch / 12;
}

}  // namespace

// Goes through the same arithmetic as the DVD buttons in AuthorDisc, so a picture drawn in this
// cell lies under its button. A change to the grid has to stay in menuCell to keep the two
// together.
void MenuCell(int index, int count, int width, int height, RECT* cell) {
    int l, t, r, b;
    menuCell(index, count, width, height, &l, &t, &r, &b);
    SetRect(cell, l, t, r, b);
}

HRESULT AuthorDisc(const std::string& buildFolder, const BuildRecord& r, const std::string& out,
                   const PartProgress& progress, std::string* problem) {
    // Turns the cores' done and total into a percent, with 0 while the total is unknown, and
    // passes the caller's answer back to them.
    auto built = [&](uint64_t done, uint64_t total) {
        return progress((int)(total ? done * 100 / total : 0));
    };
    // The menu holds at most 12 shows, four rows of three. With 13 streams the disc is authored
    // without one, and an afterPlay of 1 then leads to the next title instead of the menu.
    const bool withMenu = r.options.menu && r.streams.size() <= 12;
    if (r.level == JOB_LEVEL_DVD) {
        dvdvideo::DvdProject p;
        p.tv = r.ntsc ? dvdvideo::TvSystem::Ntsc : dvdvideo::TvSystem::Pal;
        for (const std::string& s : r.streams) {
            dvdvideo::DiscTitle t;
            t.kind = dvdvideo::DiscTitle::Kind::Stream;
            t.source = Wide(buildFolder + s);
            t.afterPlay = r.options.afterPlay == 2 ? dvdvideo::AfterPlay::NextTitle
                          : r.options.afterPlay == 3 ? dvdvideo::AfterPlay::Stop
                          : withMenu ? dvdvideo::AfterPlay::Menu : dvdvideo::AfterPlay::NextTitle;
            p.titles.push_back(t);
        }
        p.repeat = r.options.repeat;
        const int width = 720, height = r.ntsc ? 480 : 576;
        if (withMenu) {
            dvdvideo::MenuPage page;
            if (!readMenuPicture(buildFolder + JOB_MENU_PAGE_NAME, width, height, &page.pixels)) {
                if (problem) *problem = "the menu page cannot be read";
                return E_FAIL;
            }
            page.overlay.assign((size_t)width * height, 0);
            const int n = (int)r.streams.size();
            for (int i = 0; i < n; ++i) {
                int l, t, rt, b;
                menuCell(i, n, width, height, &l, &t, &rt, &b);
                dvdvideo::MenuButton button;
                button.left = l;
                button.top = t;
                // The cell's right and bottom are exclusive while the button's edges are
                // inclusive: a cell from 280 to 440 gives a button from 280 to 439.
                button.right = rt - 1;
                button.bottom = b - 1;
                // Titles are numbered from 1 in the order of the streams pushed above.
                button.title = i + 1;
                page.buttons.push_back(button);
                // A frame four pixels wide shows the selected show.
                for (int y = t; y < b; ++y)
                    for (int x = l; x < rt; ++x)
                        if (x < l + 4 || x >= rt - 4 || y < t + 4 || y >= b - 4)
                            page.overlay[(size_t)y * width + x] = 1;
            }
            p.mainMenu.pages.push_back(std::move(page));
            // Overlay value 1 is the frame and 0 the rest. Contrast 15 makes the frame opaque and
            // contrast 0 keeps the rest transparent, so the page shows through.
            p.mainMenu.highlight[1] = 0x00FFD040;
            p.mainMenu.contrast[0] = 0;
            p.mainMenu.contrast[1] = 15;
        }
        const std::string folder = out;
        // Whatever stands at out is removed first, so that files of an earlier, longer build do
        // not remain among the new ones.
        DeleteTree(folder);
        return dvdvideo::WriteDvd(Wide(folder), p, built, problem);
    }
    vcdvideo::VcdProject p;
    p.kind = r.level == JOB_LEVEL_SVCD ? vcdvideo::DiscKind::Svcd : vcdvideo::DiscKind::Vcd;
    p.tv = r.ntsc ? vcdvideo::TvSystem::Ntsc : vcdvideo::TvSystem::Pal;
    for (const std::string& s : r.streams) {
        vcdvideo::Title t;
        t.kind = vcdvideo::Title::Kind::Stream;
        t.source = Wide(buildFolder + s);
        t.afterPlay = r.options.afterPlay == 2 ? vcdvideo::AfterPlay::NextTitle
                      : r.options.afterPlay == 3 ? vcdvideo::AfterPlay::Stop
                      : withMenu ? vcdvideo::AfterPlay::Menu : vcdvideo::AfterPlay::NextTitle;
        p.titles.push_back(t);
    }
    p.repeat = r.options.repeat;
    p.volumeLabel = VolumeName(r.options.name, r.level);
    if (withMenu) {
        vcdvideo::MenuPage page;
        // A Video CD page is 352 by 240 or 288; the next lines give an SVCD page the full 480 or
        // 576 lines at a width of 480.
        const int width = r.level == JOB_LEVEL_SVCD ? 480 : 352, height = r.ntsc ? 240 : 288;
        page.picture.width = width;
        page.picture.height = r.level == JOB_LEVEL_SVCD ? (r.ntsc ? 480 : 576) : height;
        if (!readMenuPicture(buildFolder + JOB_MENU_PAGE_NAME, page.picture.width, page.picture.height,
                             &page.picture.pixels)) {
            if (problem) *problem = "the menu page cannot be read";
            return E_FAIL;
        }
        // Selections follow the stream order, so the first choice plays title 1.
        for (size_t i = 0; i < r.streams.size(); ++i) {
            vcdvideo::Selection sel;
            sel.title = (int)i + 1;
            page.selections.push_back(sel);
        }
        p.pages.push_back(std::move(page));
    }
    return vcdvideo::WriteVcdImage(Wide(out), p, built, problem);
}

HRESULT WriteDvdImage(const std::string& dvdFolder, const std::string& label, const std::string& image,
                      const PartProgress& progress) {
    IFileDiscImage* layout = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_EngineFileDiscImage, nullptr, CLSCTX_INPROC_SERVER, IID_IFileDiscImage,
                                  (void**)&layout);
    if (FAILED(hr)) return hr;
    ILayoutFolder* root = nullptr;
    hr = layout->Bind(nullptr);
    // ISO 9660 with Joliet beside UDF 1.02, as players read a DVD.  A
    // DVD-Video's names are 8.3 names whatever the short-name option says.
    if (SUCCEEDED(hr)) hr = layout->SetFlags(ENGINE_FS_BRIDGE);
    if (SUCCEEDED(hr)) hr = layout->SetVolumeLabel(label.c_str());
    if (SUCCEEDED(hr)) hr = layout->GetRoot(&root);
    // Each step runs only if those before it succeeded, so hr keeps the first error and the
    // releases below are still reached.
    for (const char* sub : {"VIDEO_TS", "AUDIO_TS"})
        if (SUCCEEDED(hr)) hr = root->AddDiskFolder((WithSlash(dvdFolder) + sub).c_str(), 0, 0, 0, 0, 0, 0);
    if (root) root->Release();
    // The sink does not count references and keeps only a reference to progress, so both must
    // outlive the Write call.
    PartSink sink(progress);
    if (SUCCEEDED(hr)) hr = layout->Write(0, 0, image.c_str(), &sink, nullptr, nullptr);
    layout->Release();
    return hr;
}

// A target that already ends in VIDEO_TS, in any case, is kept with its own spelling: "D:\Out"
// gives "D:\Out\VIDEO_TS\", while "D:\Out\video_ts" only gains the closing backslash.
std::string VideoTsOf(const std::string& target) {
    std::string t = WithSlash(target);
    const std::string lower = Lower(t);
    if (lower.size() >= 9 && lower.compare(lower.size() - 9, 9, "video_ts\\") == 0) return t;
    return t + "VIDEO_TS\\";
}

HRESULT CopyDvdFolder(const std::string& builtVideoTs, const std::string& target, const PartProgress& progress) {
    const std::string videoTs = VideoTsOf(target);
    // Drops the closing backslash and then the last name, so "D:\Out\VIDEO_TS\" gives "D:\Out\",
    // where AUDIO_TS is made.
    std::string parent = videoTs.substr(0, videoTs.size() - 1);
    parent = parent.substr(0, parent.find_last_of('\\') + 1);
    if (!MakeFolders(videoTs) || !MakeFolders(parent + "AUDIO_TS")) return HRESULT_FROM_WIN32(GetLastError());
    std::vector<std::string> files;
    ULONGLONG total = 0, done = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((WithSlash(builtVideoTs) + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            files.push_back(fd.cFileName);
            // Sizes are summed before the copying starts, so that progress can be measured in
            // bytes rather than files.
            total += ((ULONGLONG)fd.nFileSizeHigh << 32) | fd.nFileSizeLow;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    std::vector<std::string> copied;
    HRESULT hr = S_OK;
    for (const std::string& f : files) {
        const std::string from = WithSlash(builtVideoTs) + f, to = videoTs + f;
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) {
            hr = HRESULT_FROM_WIN32(GetLastError());
            break;
        }
        // Noted before progress is asked, so that a stop at this point also takes back the file
        // just copied.
        copied.push_back(to);
        done += FileSize(from);
        // A total of 0 means the files are all empty; 100 is reported then instead of dividing by
        // zero.
        if (!progress((int)(total ? done * 100 / total : 100))) {
            hr = E_ABORT;
            break;
        }
    }
    // A folder half written plays nothing: its files go again.
    if (FAILED(hr))
        for (const std::string& f : copied) DeleteFileA(f.c_str());
    return hr;
}

}  // namespace jobs
