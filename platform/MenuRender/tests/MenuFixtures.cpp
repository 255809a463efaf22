/*
 * Supplies the menu tests with input and with a way to keep their output. It lists the templates
 * beside the test program, makes pictures whose pixels can be predicted, and writes drawn pages as
 * PNG files to a folder. RecordingCallback stands in for the program that the renderer asks: it
 * logs each request, then answers from its settings, using RampPicture when no thumbnail is set.
 */
#include "MenuFixtures.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace menutest {

std::string ProgramFolder() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.find_last_of("\\/"));
}

std::string TemplatesFolder() { return ProgramFolder() + "\\Templates"; }

// An empty list means that no template was found.
std::vector<std::string> ShippedTemplates() {
    std::vector<std::string> files;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((TemplatesFolder() + "\\*.qfo").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return files;
    // FindFirstFileA has already delivered the first entry, so it is added before the next one is
    // asked for.
    do files.push_back(TemplatesFolder() + "\\" + fd.cFileName);
    while (FindNextFileA(h, &fd));
    FindClose(h);
    // The system promises no order, so sorting keeps the tests' order the same everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

menudraw::Picture RampPicture(int w, int h, uint32_t tint) {
    menudraw::Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Red grows to the right and green downwards. The max avoids a division by zero for a
            // picture one pixel wide or high.
            int r = 255 * x / std::max(1, w - 1), g = 255 * y / std::max(1, h - 1);
            // Halving both ramp and tint keeps red and green at 127 + 127 = 254 at most, and blue
            // at 128 + 63 = 191, so no channel spills into the next and the ramp never reaches the
            // mark's pure white.
            uint32_t c = (uint32_t)(r / 2 + (tint >> 17 & 127)) << 16 | (uint32_t)(g / 2 + (tint >> 9 & 127)) << 8 |
                         (uint32_t)(128 - r / 4 + (tint >> 1 & 63));
            if (x < w / 4 && y < h / 4) c = 0xFFFFFF;
            p.at(x, y) = c;
        }
    return p;
}

std::string PagesFolder() {
    char buf[MAX_PATH] = "";
    if (GetEnvironmentVariableA("MENURENDER_PAGES", buf, MAX_PATH) && buf[0]) {
        CreateDirectoryA(buf, nullptr);
        return buf;
    }
    // The path returned ends in a backslash, so the folder name follows directly.
    GetTempPathA(MAX_PATH, buf);
    std::string folder = std::string(buf) + "menurender-pages";
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool WritePng(const std::string& path, const BITMAPINFOHEADER* dib) {
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    // GDI+ is started once, on the first call, and stays up until the process ends.
    static const bool started = [] {
        GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    if (!started || !menudraw::DibBytes(dib)) return false;
    // An 8-bit DIB with biClrUsed 0 has a full palette of 256 entries of 4 bytes, so after a
    // 40-byte header its pixels begin at 40 + 1024 = 1064.
    const size_t colours = dib->biBitCount == 8 ? (dib->biClrUsed ? dib->biClrUsed : 256) : 0;
    void* bits = const_cast<BYTE*>(reinterpret_cast<const BYTE*>(dib) + dib->biSize + colours * 4);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromGdiDib(reinterpret_cast<const BITMAPINFO*>(dib), bits, &bitmap) != Ok || !bitmap)
        return false;
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    // If the conversion fails, n is 0 and the buffer still holds one zero, an empty string.
    std::vector<WCHAR> wide((size_t)std::max(n, 1));
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    // The system's PNG encoder.
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    const bool ok = GdipSaveImageToFile(bitmap, wide.data(), &png, nullptr) == Ok;
    GdipDisposeImage(bitmap);
    return ok;
}

int RecordingCallback::Callback(int type, unsigned long index, unsigned long out, void* context) {
    RecordingCallback* self = static_cast<RecordingCallback*>(context);
    // Logged before any answer is chosen, so requests that get 0 are recorded too.
    self->requests.push_back({type, index});
    if (type == 1 && self->thumbnails) {
        menudraw::Picture p = self->thumbnail.empty()
                                  ? RampPicture(320, 240, 0x204060 + 0x1F3A17 * (uint32_t)index)
                                  : self->thumbnail;
        // The DIB must outlive this call, because the renderer gets a pointer into it. Later
        // additions move the inner vectors but not their bytes, so earlier pointers stay valid.
        self->dibs.push_back(menudraw::ToDib24(p));
        *reinterpret_cast<BITMAPINFOHEADER**>(out) = reinterpret_cast<BITMAPINFOHEADER*>(self->dibs.back().data());
        return self->thumbnailAnswer;
    }
    if (type == self->textType && self->texts) {
        char text[32];
        // Indexes start at 0 and names at 1: index 0 gives "Scene 1".
        snprintf(text, sizeof text, "Scene %lu", index + 1);
        *reinterpret_cast<CString*>(out) = text;
        return 1;
    }
    // A colour of 0 counts as not set, so black is never given as an answer.
    if (type == self->colourType && self->colour) {
        *reinterpret_cast<DWORD*>(out) = self->colour;
        return 1;
    }
    return 0;
}

// The set drops repeats and sorts, so a test can compare the result with a fixed ascending list.
std::vector<int> RecordingCallback::typesAsked() const {
    std::set<int> types;
    for (const Request& r : requests) types.insert(r.type);
    return std::vector<int>(types.begin(), types.end());
}

}  // namespace menutest
