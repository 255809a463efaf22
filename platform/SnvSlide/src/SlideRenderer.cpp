/*
 * Draws the picture of a show at a given moment. drawFrame finds the slide for the time, drops
 * what is no longer near, starts reading pictures ahead on other threads, draws the slide and,
 * during a transition, blends it with the one before. A slide goes from its source (a reduced
 * picture or an open clip) through compose, which fits it into the safe area, to decorate, which
 * adds overlay and caption. Pixels are packed as 0x00RRGGBB. Sources, finished pictures and
 * pending reads sit in maps by slide index, which the loading threads don't touch.
 */
#include "SlideRenderer.h"

#include <windows.h>
// GDI+ takes min and max from the standard library.
#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <Q32VIDEO.h>

#include <cmath>
#include <mutex>
#include <system_error>

#include "JpegReducer.h"

using mpegcodec::RgbImage;

namespace snvslide {

namespace {

// Converts from the system's ANSI code page. The length asked for with -1 includes the closing
// null, which the resize takes off again: "abc" gives 4, then 3. A failed conversion gives an
// empty string.
std::wstring Wide(const std::string& s) {
    int n = MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

RgbImage Black(int w, int h) {
    RgbImage img;
    img.width = w;
    img.height = h;
    img.pixels.assign((size_t)w * h, 0);
    return img;
}

// The caller must keep the rectangle inside the source, as nothing is checked here.
RgbImage Crop(const RgbImage& src, int x, int y, int w, int h) {
    RgbImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize((size_t)w * h);
    for (int r = 0; r < h; ++r)
        std::copy_n(&src.pixels[(size_t)(y + r) * src.width + x], w, &out.pixels[(size_t)r * w]);
    return out;
}

// 32-bit rows of w x h (stride in bytes) averaged over blocks of k x k.
void BoxCopy(const uint8_t* rows, int stride, int w, int h, int k, RgbImage* out) {
    // Columns and rows that don't fill a whole block are left out: 1003 pixels with k = 4 give
    // 250, and the last 3 are dropped. k must be at least 1.
    out->width = w / k;
    out->height = h / k;
    out->pixels.assign((size_t)out->width * out->height, 0);
    std::vector<uint32_t> sum((size_t)out->width * 3);
    // Half the area is added before dividing, so the average is rounded: with k = 2 a sum of 10
    // gives (10 + 2) / 4 = 3. The sums fit 32 bits for k up to 4096.
    const uint32_t area = (uint32_t)(k * k), half = area / 2;
    for (int oy = 0; oy < out->height; ++oy) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int dy = 0; dy < k; ++dy) {
            // Signed arithmetic, so that a negative stride, as a bitmap stored bottom-up has,
            // steps backwards through memory.
            const uint8_t* row = rows + (ptrdiff_t)(oy * k + dy) * stride;
            for (int ox = 0; ox < out->width; ++ox) {
                const uint8_t* p = row + (size_t)ox * k * 4;
                uint32_t b = 0, g = 0, r = 0;
                // The bytes of a pixel lie in the order blue, green, red; the fourth is skipped.
                for (int dx = 0; dx < k; ++dx, p += 4) b += p[0], g += p[1], r += p[2];
                sum[3 * ox] += b, sum[3 * ox + 1] += g, sum[3 * ox + 2] += r;
            }
        }
        uint32_t* dst = &out->pixels[(size_t)oy * out->width];
        for (int ox = 0; ox < out->width; ++ox)
            dst[ox] = ((sum[3 * ox + 2] + half) / area) << 16 | ((sum[3 * ox + 1] + half) / area) << 8 |
                      (sum[3 * ox] + half) / area;
    }
}

}  // namespace

// Turns clockwise, a quarter at a time: the top left pixel goes to the top right. The mask takes
// whole turns out, so 450 turns once and -90 three times; what is left over from a multiple of 90
// is ignored.
void TurnImage(RgbImage& img, int rotation) {
    for (int q = 0; q < ((rotation / 90) & 3); ++q) {
        RgbImage t;
        t.width = img.height;
        t.height = img.width;
        t.pixels.resize(img.pixels.size());
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                t.pixels[(size_t)x * t.width + (t.width - 1 - y)] = img.pixels[(size_t)y * img.width + x];
        img = std::move(t);
    }
}

namespace {

// Blends each colour on its own, rounded. Weight 0 gives exactly `a` and 256 exactly `b`; black
// and 200 at weight 128 give 100.
uint32_t Mix(uint32_t a, uint32_t b, int weightB) {  // weightB of 256
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        int ca = (a >> s) & 255, cb = (b >> s) & 255;
        out |= (uint32_t)((ca * (256 - weightB) + cb * weightB + 128) >> 8) << s;
    }
    return out;
}

}  // namespace

// Called from the reading threads as well as the drawing one, so call_once lets a single thread
// start GDI+ while the others wait. The outcome is kept, so a failed start is not tried again, and
// GDI+ stays up until the process ends.
bool StartGdiplus() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return started;
}

// Tries the reduced JPEG reader first and falls back to GDI+ when that can't read the file or none
// of its sizes is large enough. The result may still be larger than asked for; compose does the
// exact scaling. `aspect` may be null and describes the picture after its turn.
bool LoadPicture(const std::string& path, int rotation, int width, int height, RgbImage* out, double* aspect,
                 std::string* error) {
    if (!IsLocalPath(path)) {
        *error = "The picture " + path + " is on a network path, which is not opened.";
        return false;
    }
    const bool across = rotation == 90 || rotation == 270;
    // The picture is turned last, so the size needed is compared with the sides as they lie in the
    // file.
    const int needW = across ? height : width, needH = across ? width : height;
    // A JPEG photo much larger than needed is read from its coefficients
    // at an eighth, a quarter or half of its size.
    int w = 0, h = 0;
    // With 0 per block and no image this call is there for the dimensions alone.
    if (needW > 0 && needH > 0 && ReadJpegReduced(path, 0, nullptr, &w, &h)) {
        // The smallest size that still covers both sides: for 720 x 480, a 4000 x 3000 photo is
        // too small at an eighth (500 x 375), so 2 is taken (1000 x 750). 0 means that even half
        // size is too small.
        int perBlock = 0;
        for (int s : {1, 2, 4})
            if (!perBlock && (w * s + 7) / 8 >= needW && (h * s + 7) / 8 >= needH) perBlock = s;
        RgbImage reduced;
        if (perBlock && ReadJpegReduced(path, perBlock, &reduced, &w, &h)) {
            if (aspect) *aspect = across ? (double)h / w : (double)w / h;
            // Even the reduced picture can be several times too large; whole blocks are then
            // averaged on top, as long as both sides stay large enough.
            const int k = std::max(1, std::min(reduced.width / needW, reduced.height / needH));
            if (k > 1) BoxCopy((const uint8_t*)reduced.pixels.data(), reduced.width * 4, reduced.width, reduced.height, k, out);
            else *out = std::move(reduced);
            TurnImage(*out, rotation);
            return true;
        }
    }
    if (!StartGdiplus()) {
        *error = "The picture " + path + " cannot be read: GDI+ is not available.";
        return false;
    }
    Gdiplus::Bitmap bmp(Wide(path).c_str());
    if (bmp.GetLastStatus() != Gdiplus::Ok || !bmp.GetWidth() || !bmp.GetHeight()) {
        *error = "The picture " + path + " cannot be read.";
        return false;
    }
    w = (int)bmp.GetWidth(), h = (int)bmp.GetHeight();
    if (aspect) *aspect = across ? (double)h / w : (double)w / h;
    // Averaged down while copied by the largest whole factor that keeps it
    // at least the size asked for (its sides swapped when it is turned).
    const int k = needW > 0 && needH > 0 ? std::max(1, std::min(w / needW, h / needH)) : 1;
    Gdiplus::BitmapData data;
    Gdiplus::Rect rect(0, 0, w, h);
    // Asking for 32 bits per pixel lets GDI+ convert whatever format the file has into the one
    // layout BoxCopy reads.
    if (bmp.LockBits(&rect, Gdiplus::ImageLockModeRead, PixelFormat32bppRGB, &data) != Gdiplus::Ok) {
        *error = "The picture " + path + " cannot be read.";
        return false;
    }
    // A 3000 x 2000 picture for 720 x 480 has k = min(4, 4) = 4 and comes out as 750 x 500. The
    // locked rows may be read only until UnlockBits, so the copy comes first.
    BoxCopy((const uint8_t*)data.Scan0, data.Stride, w, h, k, out);
    bmp.UnlockBits(&data);
    TurnImage(*out, rotation);
    return true;
}

// A video clip's frames, as the video library reads them.
class ClipReader {
public:
    // The read is ended before the file it reads from is closed. This also cleans up after an open
    // that failed halfway.
    ~ClipReader() {
        if (m_read) uVideoReadVideoEnd(m_read);
        if (m_file) uVideoCloseFile(m_file);
    }
    bool open(const std::string& path) {
        if (!IsLocalPath(path)) return false;
        m_data.cbSize = sizeof(m_data);
        m_file = uVideoOpenFile(path.c_str(), &m_data);
        if (!m_file || !m_data.dwWidth || !m_data.dwHeight) return false;
        BITMAPINFOHEADER format = {};
        format.biSize = sizeof(format);
        format.biWidth = (LONG)m_data.dwWidth;
        // A negative height asks for rows from the top down; frameAt still accepts either order.
        format.biHeight = -(LONG)m_data.dwHeight;
        format.biPlanes = 1;
        format.biBitCount = 24;
        format.biCompression = BI_RGB;
        m_read = uVideoReadVideoBegin(m_file, &format, UVIDEO_READ_FRAMES);
        return m_read != nullptr;
    }
    // The aspect stored in the file is used if it has both parts, else the ratio of the pixel
    // sizes. Needs a successful open, which has ruled out a height of 0.
    double aspect() const {
        return m_data.dwAspectX && m_data.dwAspectY ? (double)m_data.dwAspectX / m_data.dwAspectY
                                                     : (double)m_data.dwWidth / m_data.dwHeight;
    }
    bool frameAt(double seconds, RgbImage* out) {
        double perFrame = m_data.dwDurationDen ? (double)m_data.dwDurationNum / m_data.dwDurationDen : 0.04;
        // The small addition keeps a time that falls exactly on a frame, but comes out as
        // 2.9999999 after the division, from showing the frame before.
        long n = (long)std::floor(seconds / perFrame + 1e-6);
        // Past the clip's end its last frame stays, which fills a slide that is longer than its
        // clip. With a frame count of 0 the result is 0.
        n = std::max(0L, std::min(n, (long)m_data.dwFrameCount - 1));
        BITMAPINFOHEADER* dib = nullptr;
        if (!uVideoReadVideo(m_read, (DWORD)n, &dib, nullptr) || !dib) return false;
        const int w = dib->biWidth, h = std::abs(dib->biHeight);
        const bool bottomUp = dib->biHeight > 0;
        // The pixels follow right after the header, as a 24-bit image has no colour table here.
        const uint8_t* bits = (const uint8_t*)dib + dib->biSize;
        // Rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, so 16.
        const size_t stride = ((size_t)w * 3 + 3) & ~(size_t)3;
        out->width = w;
        out->height = h;
        out->pixels.resize((size_t)w * h);
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = bits + stride * (bottomUp ? h - 1 - y : y);
            uint32_t* dst = &out->pixels[(size_t)y * w];
            for (int x = 0; x < w; ++x) dst[x] = row[3 * x] | row[3 * x + 1] << 8 | (uint32_t)row[3 * x + 2] << 16;
        }
        return true;
    }

private:
    VIDDATA m_data = {};
    HVIDEOFILE m_file = nullptr;
    HVIDEOREAD m_read = nullptr;
};

// Either `picture` is filled or `clip` is set, depending on the slide's kind.
struct SlideRenderer::Source {
    RgbImage picture;     // pictures: reduced for the frame size (at least it)
    double aspect = 1;    // its display width over height
    std::unique_ptr<ClipReader> clip;
};

SlideRenderer::SlideRenderer(const SlideShowDoc& doc, const ShowTimeline& timeline, const RenderOptions& options)
    : m_doc(doc), m_timeline(timeline), m_options(options) {
    // Pictures are read ahead on as many threads as the machine has spare
    // processors, six at most (each holds a large picture while it reads).
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    // One processor is left for the drawing: 4 give three pictures ahead, 1 still gives one.
    m_ahead = std::max(1, std::min(6, (int)info.dwNumberOfProcessors - 1));
    m_options.width = std::max(2, m_options.width);
    m_options.height = std::max(2, m_options.height);
    // At most 99, so a caption is never wholly invisible: its alpha is then still 2 of 255.
    m_options.transparency = std::max(0, std::min(99, m_options.transparency));
    m_options.minimumFont = std::max(1, m_options.minimumFont);
    // Never below the minimum, so the size loop in decorate runs at least once and a font exists
    // when the text is drawn.
    m_options.defaultFont = std::max(m_options.minimumFont, m_options.defaultFont);
}

SlideRenderer::~SlideRenderer() = default;

// Gives the slide's source, opening or loading it the first time. The map owns it: the pointer
// holds until forget or drawSlide erases the entry.
bool SlideRenderer::source(int index, Source** out, std::string* error) {
    auto found = m_sources.find(index);
    if (found != m_sources.end()) {
        *out = found->second.get();
        return true;
    }
    const SlideItem& it = m_doc.items[index];
    std::unique_ptr<Source> s(new Source);
    if (it.kind == kVideoClip) {
        s->clip.reset(new ClipReader);
        if (!s->clip->open(it.file)) {
            *error = "The video " + it.file + " cannot be read.";
            return false;
        }
        s->aspect = s->clip->aspect();
        // A clip's frames are turned only when drawn, so its aspect is turned over here; for a
        // picture LoadPicture has already done that.
        if (it.rotation == 90 || it.rotation == 270) s->aspect = 1 / s->aspect;
    } else {
        auto pending = m_pending.find(index);
        // Waits if the picture is still being read ahead; if no read was begun, it is read now on
        // this thread.
        Loaded loaded = pending != m_pending.end() ? pending->second.get() : LoadSlide(it, m_options);
        // A future gives its value once, so the entry goes before the outcome is looked at, failed
        // or not.
        if (pending != m_pending.end()) m_pending.erase(pending);
        if (!loaded.ok) {
            *error = loaded.error;
            return false;
        }
        s->picture = std::move(loaded.picture);
        s->aspect = loaded.aspect;
    }
    *out = s.get();
    // Moving the unique_ptr doesn't move the Source, so the pointer given out above stays valid.
    m_sources[index] = std::move(s);
    return true;
}

// Runs on a reading thread or on the drawing one and works on its arguments alone. A failure
// travels in the result and is reported when the slide is needed, not when it is read ahead.
SlideRenderer::Loaded SlideRenderer::LoadSlide(const SlideItem& it, const RenderOptions& options) {
    Loaded l;
    // At least the frame's size; twice that for the moves of a moving picture.
    const int scale = it.kind == kMovingPicture ? 2 : 1;
    l.ok = LoadPicture(it.file, it.rotation, scale * options.width, scale * options.height, &l.picture, &l.aspect,
                       &l.error);
    return l;
}

void SlideRenderer::prefetch(int index) {
    // With m_ahead = 6, slide 3 starts reads for 4 to 9, as far as the show has them.
    for (int j = index + 1; j <= index + m_ahead && j < (int)m_doc.items.size(); ++j) {
        const SlideItem& it = m_doc.items[j];
        // Clips are opened when drawn; pictures already loaded, drawn or being read are not read
        // twice.
        if (it.kind == kVideoClip || m_sources.count(j) || m_drawn.count(j) || m_pending.count(j)) continue;
        try {
            // std::async copies the slide and the options for the new thread, so it shares nothing
            // with this object.
            m_pending[j] = std::async(std::launch::async, LoadSlide, it, m_options);
        } catch (const std::system_error&) {
            return;  // no thread to spare: the picture is read when its time comes
        }
    }
}

// Keeps the slide before, which a transition still draws, and the one after. Reads further ahead
// stay pending; dropping an old one waits for its thread to end.
void SlideRenderer::forget(int index) {
    for (auto it = m_pending.begin(); it != m_pending.end();)
        it = it->first < index - 1 ? m_pending.erase(it) : std::next(it);
    for (auto it = m_sources.begin(); it != m_sources.end();)
        it = it->first < index - 1 || it->first > index + 1 ? m_sources.erase(it) : std::next(it);
    for (auto it = m_drawn.begin(); it != m_drawn.end();)
        it = it->first < index - 1 || it->first > index + 1 ? m_drawn.erase(it) : std::next(it);
}

// The picture scaled into the safe area of the 4:3 screen, centred on black.
void SlideRenderer::compose(int index, const RgbImage& picture, double sourceAspect, RgbImage* out) {
    (void)index;
    const int W = m_options.width, H = m_options.height;
    // The margin is given for a screen of 800 x 600 and scaled to the frame: 40 on 720 x 480 gives
    // 36 across and 32 down.
    const int mx = (int)std::lround(m_options.margin * W / 800.0), my = (int)std::lround(m_options.margin * H / 600.0);
    const int aw = std::max(1, W - 2 * mx), ah = std::max(1, H - 2 * my);
    // Disc pixels are not square: 720 x 480 shown at 4:3 gives 0.889. Each step between display
    // proportions and pixel counts has to go through this factor.
    const double pixelAspect = (4.0 / 3.0) / ((double)W / H);  // display width of a pixel over its height
    const double areaAspect = aw * pixelAspect / ah;
    int rw, rh;
    // A picture wider than the area takes its full width, others its full height. In an area of
    // 648 x 416 (aspect 1.385) one of aspect 1.5 becomes 648 x 384, and one of 0.75 becomes 351 x
    // 416.
    if (sourceAspect > areaAspect) {
        rw = aw;
        rh = std::max(1, std::min(ah, (int)std::lround(aw * pixelAspect / sourceAspect)));
    } else {
        rh = ah;
        rw = std::max(1, std::min(aw, (int)std::lround(ah * sourceAspect / pixelAspect)));
    }
    RgbImage fitted = mpegcodec::ScaleImage(picture, rw, rh);
    *out = Black(W, H);
    // What the picture leaves free of the area is split evenly on both sides.
    const int x0 = mx + (aw - rw) / 2, y0 = my + (ah - rh) / 2;
    for (int y = 0; y < rh; ++y)
        std::copy_n(&fitted.pixels[(size_t)y * rw], rw, &out->pixels[(size_t)(y0 + y) * W + x0]);
}

// The slide's overlay and caption, drawn over its picture with GDI+.
bool SlideRenderer::decorate(int index, RgbImage* frame, std::string* error) {
    const SlideItem& it = m_doc.items[index];
    const bool overlay = it.file2Kind == kOverlay && !it.file2.empty();
    const bool caption = m_options.showText && !it.caption.empty();
    // Most of the work is skipped for a plain slide, which doesn't need GDI+ here at all.
    if (!overlay && !caption) return true;
    if (!StartGdiplus()) {
        *error = "GDI+ is not available.";
        return false;
    }
    const int W = frame->width, H = frame->height;
    // The bitmap is laid over the frame's own pixels, so drawing goes straight into them; they
    // must not be resized while it exists.
    Gdiplus::Bitmap canvas(W, H, W * 4, PixelFormat32bppRGB, (BYTE*)frame->pixels.data());
    Gdiplus::Graphics g(&canvas);
    if (overlay) {
        if (!IsLocalPath(it.file2)) {
            *error = "The picture " + it.file2 + " is on a network path, which is not opened.";
            return false;
        }
        Gdiplus::Bitmap over(Wide(it.file2).c_str());
        if (over.GetLastStatus() != Gdiplus::Ok || !over.GetWidth()) {
            *error = "The picture " + it.file2 + " cannot be read.";
            return false;
        }
        g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBilinear);
        // The overlay is stretched over the whole frame, margins included, whatever its own
        // proportions.
        g.DrawImage(&over, Gdiplus::Rect(0, 0, W, H));
    }
    if (caption) {
        const double mx = m_options.margin * W / 800.0, my = m_options.margin * H / 600.0;
        const Gdiplus::RectF area((Gdiplus::REAL)mx, (Gdiplus::REAL)my, (Gdiplus::REAL)(W - 2 * mx),
                                  (Gdiplus::REAL)(H - 2 * my));
        std::wstring text = Wide(it.caption);
        Gdiplus::FontFamily family(L"Tahoma");
        std::unique_ptr<Gdiplus::FontFamily> fallback;
        const Gdiplus::FontFamily* use = &family;
        if (family.GetLastStatus() != Gdiplus::Ok) {
            // The generic family belongs to GDI+, so a clone is made that may be deleted here.
            fallback.reset(Gdiplus::FontFamily::GenericSansSerif()->Clone());
            use = fallback.get();
        }
        Gdiplus::StringFormat format;
        format.SetAlignment(Gdiplus::StringAlignmentCenter);
        format.SetLineAlignment(Gdiplus::StringAlignmentFar);
        format.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        // The default size, smaller down to the minimum until the caption
        // fits two lines of the safe area.
        std::unique_ptr<Gdiplus::Font> font;
        Gdiplus::RectF box = area;
        for (int size = m_options.defaultFont; size >= m_options.minimumFont; --size) {
            // Font sizes are scaled with the frame's height: size 20 on 480 lines gives 38.4
            // pixels.
            const Gdiplus::REAL px = (Gdiplus::REAL)(size * 2.4 * H / 600.0);
            font.reset(new Gdiplus::Font(use, px, Gdiplus::FontStyleBold, Gdiplus::UnitPixel));
            // Room for two lines, with a pixel to spare for rounding.
            const Gdiplus::REAL lines = font->GetHeight(&g) * 2 + 1;
            Gdiplus::RectF need;
            // A layout height of 0 sets no limit, so `need` gets the full height of the wrapped
            // caption.
            g.MeasureString(text.c_str(), (INT)text.size(), font.get(), Gdiplus::RectF(area.X, area.Y, area.Width, 0),
                            &format, &need);
            // The box sits at the bottom of the safe area and is set before the test, so it
            // matches the last font tried. If even the smallest doesn't fit, that one is used and
            // the text ends in an ellipsis.
            box = Gdiplus::RectF(area.X, area.GetBottom() - lines, area.Width, lines);
            if (need.Height <= lines) break;
        }
        // Transparency 0 gives 255, 50 gives 127.
        const BYTE alpha = (BYTE)(255 * (100 - m_options.transparency) / 100);
        Gdiplus::SolidBrush shadow(Gdiplus::Color(alpha, 0, 0, 0));
        Gdiplus::SolidBrush ink(Gdiplus::Color(alpha, 255, 255, 255));
        const Gdiplus::REAL off = std::max<Gdiplus::REAL>(1, (Gdiplus::REAL)H / 300);
        Gdiplus::RectF shade(box.X + off, box.Y + off, box.Width, box.Height);
        // The shadow goes first, a little down and to the right, so the white text lies over it.
        g.DrawString(text.c_str(), (INT)text.size(), font.get(), shade, &format, &shadow);
        g.DrawString(text.c_str(), (INT)text.size(), font.get(), box, &format, &ink);
    }
    // Drawing has to be finished before the pixels are touched directly.
    g.Flush(Gdiplus::FlushIntentionSync);
    // The top byte means nothing to GDI+ in this format, so it is cleared to keep pixels
    // 0x00RRGGBB.
    for (uint32_t& p : frame->pixels) p &= 0xFFFFFF;
    return true;
}

// `local` is the time since the slide began. It can run past the duration while the next slide
// comes in over this one; the clip then holds its last frame and the move its end position.
bool SlideRenderer::drawSlide(int index, double local, RgbImage* out, std::string* error) {
    if (index < 0 || index >= (int)m_doc.items.size()) {
        *error = "There is no slide " + std::to_string(index + 1) + ".";
        return false;
    }
    const SlideItem& it = m_doc.items[index];
    if (it.kind == kPicture) {
        // A standing picture looks the same at any time, so the finished slide is kept, caption
        // included, and just copied from then on.
        auto drawn = m_drawn.find(index);
        if (drawn != m_drawn.end()) {
            *out = drawn->second;
            return true;
        }
    }
    Source* s = nullptr;
    if (!source(index, &s, error)) return false;
    const double duration = index < (int)m_timeline.slides().size() ? m_timeline.slides()[index].duration : 0;
    if (it.kind == kVideoClip) {
        RgbImage frame;
        if (!s->clip->frameAt(std::max(0.0, local), &frame)) {
            *error = "The video " + it.file + " cannot be read.";
            return false;
        }
        TurnImage(frame, it.rotation);
        compose(index, frame, s->aspect, out);
    } else if (it.kind == kMovingPicture) {
        // A slow move in towards the centre: from the whole picture to 85 %.
        const double p = duration > 0 ? std::max(0.0, std::min(1.0, local / duration)) : 0;
        // Halfway z is 0.925: of 1440 pixels 1332 are kept, starting at 54. Both sides shrink
        // alike, so the source's aspect still holds for the cut.
        const double z = 1 - 0.15 * p;
        const int cw = std::max(1, (int)std::lround(s->picture.width * z));
        const int ch = std::max(1, (int)std::lround(s->picture.height * z));
        compose(index, Crop(s->picture, (s->picture.width - cw) / 2, (s->picture.height - ch) / 2, cw, ch), s->aspect,
                out);
    } else {
        compose(index, s->picture, s->aspect, out);
    }
    // Comes after the fitting, so overlay and caption stand still while the picture beneath moves.
    if (!decorate(index, out, error)) return false;
    if (it.kind == kPicture) {
        m_drawn[index] = *out;
        // This ends the life of `s`, which must not be used below.
        m_sources.erase(index);  // the drawn slide is all that is needed again
    }
    return true;
}

// Tells what a frame would show without drawing it. `still` is set for a standing picture outside
// its transition; that test must agree with the one in drawFrame, or a frame in the middle of a
// blend would pass for a still one.
FrameKey SlideRenderer::keyAt(double time) const {
    FrameKey key;
    key.slide = m_timeline.slideAt(time);
    if (key.slide < 0) return key;
    const TimedSlide& s = m_timeline.slides()[key.slide];
    key.still = m_doc.items[key.slide].kind == kPicture && !(s.transition > 0 && time - s.start < s.transition);
    return key;
}

bool SlideRenderer::drawFrame(double time, RgbImage* out, std::string* error) {
    const int i = m_timeline.slideAt(time);
    if (i < 0) {
        *out = Black(m_options.width, m_options.height);
        return true;
    }
    forget(i);
    prefetch(i);
    const TimedSlide& s = m_timeline.slides()[i];
    const double local = time - s.start;
    if (!drawSlide(i, local, out, error)) return false;
    if (!(s.transition > 0 && local < s.transition)) return true;
    RgbImage before;
    if (i > 0) {
        // The slide before is drawn at its own time, which by now lies at or past its end.
        if (!drawSlide(i - 1, time - m_timeline.slides()[i - 1].start, &before, error)) return false;
    } else {
        // The first slide has nothing before it and comes in from black.
        before = Black(m_options.width, m_options.height);
    }
    const double a = local / s.transition;
    const int kind = m_doc.items[i].transition;
    if (kind == kFadeThroughBlack) {
        const bool second = a >= 0.5;
        // The old slide fades out in the first half and the new one in during the second: a = 0.25
        // shows the old at 128 of 256, 0.5 is black, 0.75 shows the new at 128.
        const int w = (int)std::lround(256 * (second ? 2 * a - 1 : 1 - 2 * a));
        RgbImage& img = second ? *out : before;
        for (uint32_t& p : img.pixels) p = Mix(0, p, w);
        if (!second) *out = std::move(before);
    } else {
        // Each other kind of transition is a plain dissolve. Both images have the frame's size, so
        // they can be mixed pixel by pixel.
        const int w = (int)std::lround(256 * a);
        for (size_t k = 0; k < out->pixels.size(); ++k) out->pixels[k] = Mix(before.pixels[k], out->pixels[k], w);
    }
    return true;
}

}  // namespace snvslide
