/*
 * Tells still pictures from videos by file extension and loads either into a Picture, for a video
 * its first frame. Both loaders return false with a text that names the path, and release the
 * handles they opened on success and failure alike. Only the video loader reports a display
 * aspect.
 */
#include "PictureFiles.h"

#include <windows.h>

#include <Q32VIDEO.h>
#include <skinctl/SkinBitmap.h>

#include <algorithm>
#include <cctype>

namespace menurender {

bool IsVideoFile(const std::string& path) {
    size_t dot = path.find_last_of('.');
    // A dot inside a folder name is no extension: "set.1/clip" has none and counts as a video.
    if (dot == std::string::npos || path.find_first_of("\\/", dot) != std::string::npos) return true;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = (char)std::tolower((unsigned char)c);
    static const char* const pictures[] = {"bmp", "png", "jpg", "jpeg", "gif", "tif", "tiff"};
    // Whatever is not a listed picture type is left to the video reader.
    return std::none_of(std::begin(pictures), std::end(pictures), [&](const char* p) { return ext == p; });
}

bool LoadPicture(const std::string& path, menudraw::Picture* out, std::string* error) {
    HBITMAP bitmap = gfnLoadBitmap(nullptr, path.c_str());
    DIBSECTION ds = {};
    // GetObject fills a whole DIBSECTION only for a DIB section, so the size it returns shows
    // whether the pixels can be read directly. With 32 bits a pixel, rows need no padding.
    if (!bitmap || GetObject(bitmap, sizeof ds, &ds) != sizeof ds || ds.dsBm.bmBitsPixel != 32 || !ds.dsBm.bmBits) {
        if (bitmap) DeleteObject(bitmap);
        *error = path + ": the picture cannot be read";
        return false;
    }
    const int w = ds.dsBm.bmWidth, h = ds.dsBm.bmHeight < 0 ? -ds.dsBm.bmHeight : ds.dsBm.bmHeight;
    const bool topDown = ds.dsBmih.biHeight < 0;
    menudraw::Picture p(w, h);
    const uint32_t* bits = static_cast<const uint32_t*>(ds.dsBm.bmBits);
    for (int y = 0; y < h; ++y) {
        // In a bottom-up bitmap the top row is last in memory: with 480 rows, y 0 reads row 479.
        const uint32_t* row = bits + (size_t)(topDown ? y : h - 1 - y) * w;
        for (int x = 0; x < w; ++x) {
            // Transparent parts over black.
            uint32_t c = row[x], a = c >> 24;
            // Each channel is scaled by alpha: 200 at alpha 128 gives 200 * 128 / 255 = 100. The
            // result's top byte is 0.
            p.at(x, y) = ((c >> 16 & 255) * a / 255) << 16 | ((c >> 8 & 255) * a / 255) << 8 | (c & 255) * a / 255;
        }
    }
    DeleteObject(bitmap);
    *out = std::move(p);
    return true;
}

bool ReadFirstFrame(const std::string& path, menudraw::Picture* out, double* aspect, std::string* error) {
    VIDDATA d = {};
    d.cbSize = sizeof d;
    HVIDEOFILE file = uVideoOpenFile(path.c_str(), &d);
    if (!file) {
        std::string why = uVideoGetLastError();
        *error = why.find(path) != std::string::npos ? why : path + ": " + (why.empty() ? "it cannot be read" : why);
        return false;
    }
    BITMAPINFOHEADER format = {};
    format.biSize = sizeof format;
    format.biWidth = (LONG)d.dwWidth;
    format.biHeight = (LONG)d.dwHeight;
    format.biPlanes = 1;
    // Asks for 24 bits, a depth that FromDib takes.
    format.biBitCount = 24;
    format.biCompression = BI_RGB;
    bool ok = false;
    HVIDEOREAD read = uVideoReadVideoBegin(file, &format, UVIDEO_READ_FRAMES);
    if (read) {
        BITMAPINFOHEADER* dib = nullptr;
        // Converted while the read is still open; an empty result counts as a failure.
        if (uVideoReadVideo(read, 0, &dib, nullptr) && dib) {
            *out = menudraw::FromDib(dib);
            ok = !out->empty();
        }
        uVideoReadVideoEnd(read);
    }
    // Reached whether or not reading could begin, so the file is closed on both paths.
    uVideoCloseFile(file);
    if (!ok) {
        std::string why = uVideoGetLastError();
        *error = path + ": its first frame cannot be decoded" + (why.empty() ? "" : " (" + why + ")");
        return false;
    }
    *aspect = d.dwAspectX && d.dwAspectY ? (double)d.dwAspectX / d.dwAspectY : 4.0 / 3;
    return true;
}

}  // namespace menurender
