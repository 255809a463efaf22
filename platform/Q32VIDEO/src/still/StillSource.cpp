/*
 * Presents an image file as a video source with a single frame lasting one second. Opening reads
 * just the dimensions, which fill the description; the pixels are decoded when reader() makes a
 * StillReader, which then keeps them in memory for its read() calls. The file is thus opened
 * twice, and reader() can fail after a successful open if the file has changed or its pixels
 * cannot be decoded.
 */
#include "StillSource.h"

#include <windows.h>
#include <gdiplus.h>

#include <string.h>

#include <vector>

namespace q32video {

namespace {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// GDI+ is started on first use and left running: shutting it down from a
// library's unloading is not allowed.
bool gdiplusStarted() {
    // The outcome is kept for the life of the process, so a failed start is not tried again. The
    // token is dropped because it would serve only for shutdown.
    static const bool started = [] {
        GdiplusStartupInput input;
        ULONG_PTR token = 0;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    return started;
}

// The picture as 24-bit rows from the top; false when GDI+ cannot read it.
bool loadPicture(const std::string& path, int* width, int* height, std::vector<BYTE>* rows) {
    if (!gdiplusStarted()) return false;
    // With a length of -1 the count includes the terminating zero, so the buffer needs no extra
    // element. The path is taken to be in the ANSI code page.
    const int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    if (n <= 0) return false;
    std::vector<WCHAR> wide((size_t)n);
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), n);
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(wide.data(), &bitmap) != Ok || !bitmap) return false;
    UINT w = 0, h = 0;
    // The limit keeps size arithmetic in range: 32768 * 32768 * 3 is 3221225472 bytes, which still
    // fits an unsigned 32-bit size.
    bool ok = GdipGetImageWidth(bitmap, &w) == Ok && GdipGetImageHeight(bitmap, &h) == Ok && w && h &&
              w <= 32768 && h <= 32768;
    // Callers that want only the size pass null rows and skip the pixel conversion.
    if (ok && rows) {
        GpRect all(0, 0, (INT)w, (INT)h);
        BitmapData data = {};
        ok = GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat24bppRGB, &data) == Ok;
        if (ok) {
            rows->resize((size_t)w * 3 * h);
            // Rows are copied one at a time because GDI+ pads them to a multiple of 4 bytes: a
            // width of 5 gives 15 bytes of pixels in a stride of 16. The result is packed without
            // padding, which is why read() passes a stride of width * 3.
            for (UINT r = 0; r < h; ++r)
                memcpy(rows->data() + (size_t)r * w * 3, (const BYTE*)data.Scan0 + (ptrdiff_t)r * data.Stride,
                       (size_t)w * 3);
            GdipBitmapUnlockBits(bitmap, &data);
        }
    }
    // Failures after the bitmap exists also come through here, so it is released in either case.
    GdipDisposeImage(bitmap);
    *width = (int)w;
    *height = (int)h;
    return ok;
}

class StillReader : public FrameReader {
public:
    explicit StillReader(const std::string& path) { m_ok = loadPicture(path, &m_width, &m_height, &m_rows); }
    bool ok() const { return m_ok; }
    bool read(DWORD index, FrameOutput& out, std::string* problem) override {
        if (index != 0) {
            *problem = "a picture has one frame";
            return false;
        }
        out.putRgb(m_rows.data(), m_width * 3, true, true);
        return true;
    }

private:
    int m_width = 0, m_height = 0;
    bool m_ok = false;
    std::vector<BYTE> m_rows;
};

class StillSource : public VideoSource {
public:
    StillSource(const std::string& path, int width, int height) : m_path(path) {
        MediaDescription& d = m_description;
        d.kind = UVIDEO_KIND_PICTURE;
        d.streamFormat = UVIDEO_SF_PICTURE;
        d.videoCodec = UVIDEO_VCODEC_PICTURE;
        d.width = (DWORD)width;
        d.height = (DWORD)height;
        d.frameCount = 1;
        d.rateNum = d.rateDen = 1;  // one frame of one second
        // The aspect is the unreduced picture size, so 640 by 480 is given as 640:480.
        d.aspectX = d.width;
        d.aspectY = d.height;
    }
    std::vector<Part> parts() const override { return {{m_path, 0, 1}}; }
    std::unique_ptr<FrameReader> reader(std::string* problem) const override {
        std::unique_ptr<StillReader> r(new StillReader(m_path));
        if (!r->ok()) {
            *problem = "it cannot be read as a picture";
            return nullptr;
        }
        return std::unique_ptr<FrameReader>(r.release());
    }

private:
    std::string m_path;
};

}  // namespace

std::unique_ptr<VideoSource> openStillSource(const std::string& path, MediaDescription* found, std::string* reason) {
    // Set before the file is touched, so a caller learns the kind even when the open fails.
    found->kind = UVIDEO_KIND_PICTURE;
    found->streamFormat = UVIDEO_SF_PICTURE;
    int width = 0, height = 0;
    if (!loadPicture(path, &width, &height, nullptr)) {
        *reason = "it cannot be read as a picture (it is damaged or of a kind the system does not read)";
        return nullptr;
    }
    std::unique_ptr<VideoSource> s(new StillSource(path, width, height));
    *found = s->description();
    return s;
}

}  // namespace q32video
