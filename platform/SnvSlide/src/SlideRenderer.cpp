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

using mpegcodec::RgbImage;

namespace snvslide {

namespace {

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

RgbImage Crop(const RgbImage& src, int x, int y, int w, int h) {
    RgbImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize((size_t)w * h);
    for (int r = 0; r < h; ++r)
        std::copy_n(&src.pixels[(size_t)(y + r) * src.width + x], w, &out.pixels[(size_t)r * w]);
    return out;
}

// Keeps a large picture no larger than it needs to be for a frame of w x h
// (twice that, for the moves of a moving picture).
void Reduce(RgbImage& img, int w, int h) {
    const double f = std::min((double)2 * w / img.width, (double)2 * h / img.height);
    if (f >= 1) return;
    img = mpegcodec::ScaleImage(img, std::max(1, (int)std::lround(img.width * f)),
                                std::max(1, (int)std::lround(img.height * f)));
}

uint32_t Mix(uint32_t a, uint32_t b, int weightB) {  // weightB of 256
    uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        int ca = (a >> s) & 255, cb = (b >> s) & 255;
        out |= (uint32_t)((ca * (256 - weightB) + cb * weightB + 128) >> 8) << s;
    }
    return out;
}

}  // namespace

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

bool LoadPicture(const std::string& path, int rotation, RgbImage* out, std::string* error) {
    if (!IsLocalPath(path)) {
        *error = "The picture " + path + " is on a network path, which is not opened.";
        return false;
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
    static const Gdiplus::RotateFlipType turns[] = {Gdiplus::RotateNoneFlipNone, Gdiplus::Rotate90FlipNone,
                                                    Gdiplus::Rotate180FlipNone, Gdiplus::Rotate270FlipNone};
    if (rotation) bmp.RotateFlip(turns[(rotation / 90) & 3]);
    const int w = (int)bmp.GetWidth(), h = (int)bmp.GetHeight();
    Gdiplus::BitmapData data;
    Gdiplus::Rect rect(0, 0, w, h);
    out->width = w;
    out->height = h;
    out->pixels.resize((size_t)w * h);
    data.Width = w;
    data.Height = h;
    data.Stride = w * 4;
    data.PixelFormat = PixelFormat32bppRGB;
    data.Scan0 = out->pixels.data();
    data.Reserved = 0;
    if (bmp.LockBits(&rect, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppRGB,
                     &data) != Gdiplus::Ok) {
        *error = "The picture " + path + " cannot be read.";
        return false;
    }
    bmp.UnlockBits(&data);
    for (uint32_t& p : out->pixels) p &= 0xFFFFFF;
    return true;
}

// A video clip's frames, as the video library reads them.
class ClipReader {
public:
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
        format.biHeight = -(LONG)m_data.dwHeight;
        format.biPlanes = 1;
        format.biBitCount = 24;
        format.biCompression = BI_RGB;
        m_read = uVideoReadVideoBegin(m_file, &format, UVIDEO_READ_FRAMES);
        return m_read != nullptr;
    }
    double aspect() const {
        return m_data.dwAspectX && m_data.dwAspectY ? (double)m_data.dwAspectX / m_data.dwAspectY
                                                     : (double)m_data.dwWidth / m_data.dwHeight;
    }
    bool frameAt(double seconds, RgbImage* out) {
        double perFrame = m_data.dwDurationDen ? (double)m_data.dwDurationNum / m_data.dwDurationDen : 0.04;
        long n = (long)std::floor(seconds / perFrame + 1e-6);
        n = std::max(0L, std::min(n, (long)m_data.dwFrameCount - 1));
        BITMAPINFOHEADER* dib = nullptr;
        if (!uVideoReadVideo(m_read, (DWORD)n, &dib, nullptr) || !dib) return false;
        const int w = dib->biWidth, h = std::abs(dib->biHeight);
        const bool bottomUp = dib->biHeight > 0;
        const uint8_t* bits = (const uint8_t*)dib + dib->biSize;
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

struct SlideRenderer::Source {
    RgbImage picture;     // pictures: reduced for the frame size
    double aspect = 1;    // its display width over height
    std::unique_ptr<ClipReader> clip;
};

SlideRenderer::SlideRenderer(const SlideShowDoc& doc, const ShowTimeline& timeline, const RenderOptions& options)
    : m_doc(doc), m_timeline(timeline), m_options(options) {
    m_options.width = std::max(2, m_options.width);
    m_options.height = std::max(2, m_options.height);
    m_options.transparency = std::max(0, std::min(99, m_options.transparency));
    m_options.minimumFont = std::max(1, m_options.minimumFont);
    m_options.defaultFont = std::max(m_options.minimumFont, m_options.defaultFont);
}

SlideRenderer::~SlideRenderer() = default;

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
        if (it.rotation == 90 || it.rotation == 270) s->aspect = 1 / s->aspect;
    } else {
        if (!LoadPicture(it.file, it.rotation, &s->picture, error)) return false;
        s->aspect = (double)s->picture.width / s->picture.height;
        Reduce(s->picture, m_options.width, m_options.height);
    }
    *out = s.get();
    m_sources[index] = std::move(s);
    return true;
}

void SlideRenderer::forget(int index) {
    for (auto it = m_sources.begin(); it != m_sources.end();)
        it = it->first < index - 1 || it->first > index + 1 ? m_sources.erase(it) : std::next(it);
    for (auto it = m_drawn.begin(); it != m_drawn.end();)
        it = it->first < index - 1 || it->first > index + 1 ? m_drawn.erase(it) : std::next(it);
}

// The picture scaled into the safe area of the 4:3 screen, centred on black.
void SlideRenderer::compose(int index, const RgbImage& picture, double sourceAspect, RgbImage* out) {
    (void)index;
    const int W = m_options.width, H = m_options.height;
    const int mx = (int)std::lround(m_options.margin * W / 800.0), my = (int)std::lround(m_options.margin * H / 600.0);
    const int aw = std::max(1, W - 2 * mx), ah = std::max(1, H - 2 * my);
    const double pixelAspect = (4.0 / 3.0) / ((double)W / H);  // display width of a pixel over its height
    const double areaAspect = aw * pixelAspect / ah;
    int rw, rh;
    if (sourceAspect > areaAspect) {
        rw = aw;
        rh = std::max(1, std::min(ah, (int)std::lround(aw * pixelAspect / sourceAspect)));
    } else {
        rh = ah;
        rw = std::max(1, std::min(aw, (int)std::lround(ah * sourceAspect / pixelAspect)));
    }
    RgbImage fitted = mpegcodec::ScaleImage(picture, rw, rh);
    *out = Black(W, H);
    const int x0 = mx + (aw - rw) / 2, y0 = my + (ah - rh) / 2;
    for (int y = 0; y < rh; ++y)
        std::copy_n(&fitted.pixels[(size_t)y * rw], rw, &out->pixels[(size_t)(y0 + y) * W + x0]);
}

// The slide's overlay and caption, drawn over its picture with GDI+.
bool SlideRenderer::decorate(int index, RgbImage* frame, std::string* error) {
    const SlideItem& it = m_doc.items[index];
    const bool overlay = it.file2Kind == kOverlay && !it.file2.empty();
    const bool caption = m_options.showText && !it.caption.empty();
    if (!overlay && !caption) return true;
    if (!StartGdiplus()) {
        *error = "GDI+ is not available.";
        return false;
    }
    const int W = frame->width, H = frame->height;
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
            const Gdiplus::REAL px = (Gdiplus::REAL)(size * 2.4 * H / 600.0);
            font.reset(new Gdiplus::Font(use, px, Gdiplus::FontStyleBold, Gdiplus::UnitPixel));
            const Gdiplus::REAL lines = font->GetHeight(&g) * 2 + 1;
            Gdiplus::RectF need;
            g.MeasureString(text.c_str(), (INT)text.size(), font.get(), Gdiplus::RectF(area.X, area.Y, area.Width, 0),
                            &format, &need);
            box = Gdiplus::RectF(area.X, area.GetBottom() - lines, area.Width, lines);
            if (need.Height <= lines) break;
        }
        const BYTE alpha = (BYTE)(255 * (100 - m_options.transparency) / 100);
        Gdiplus::SolidBrush shadow(Gdiplus::Color(alpha, 0, 0, 0));
        Gdiplus::SolidBrush ink(Gdiplus::Color(alpha, 255, 255, 255));
        const Gdiplus::REAL off = std::max<Gdiplus::REAL>(1, (Gdiplus::REAL)H / 300);
        Gdiplus::RectF shade(box.X + off, box.Y + off, box.Width, box.Height);
        g.DrawString(text.c_str(), (INT)text.size(), font.get(), shade, &format, &shadow);
        g.DrawString(text.c_str(), (INT)text.size(), font.get(), box, &format, &ink);
    }
    g.Flush(Gdiplus::FlushIntentionSync);
    for (uint32_t& p : frame->pixels) p &= 0xFFFFFF;
    return true;
}

bool SlideRenderer::drawSlide(int index, double local, RgbImage* out, std::string* error) {
    if (index < 0 || index >= (int)m_doc.items.size()) {
        *error = "There is no slide " + std::to_string(index + 1) + ".";
        return false;
    }
    const SlideItem& it = m_doc.items[index];
    if (it.kind == kPicture) {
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
        if (it.rotation) {
            // Turned a quarter at a time, as pictures are.
            for (int q = 0; q < it.rotation / 90; ++q) {
                RgbImage t;
                t.width = frame.height;
                t.height = frame.width;
                t.pixels.resize(frame.pixels.size());
                for (int y = 0; y < frame.height; ++y)
                    for (int x = 0; x < frame.width; ++x)
                        t.pixels[(size_t)x * t.width + (t.width - 1 - y)] = frame.pixels[(size_t)y * frame.width + x];
                frame = std::move(t);
            }
        }
        compose(index, frame, s->aspect, out);
    } else if (it.kind == kMovingPicture) {
        // A slow move in towards the centre: from the whole picture to 85 %.
        const double p = duration > 0 ? std::max(0.0, std::min(1.0, local / duration)) : 0;
        const double z = 1 - 0.15 * p;
        const int cw = std::max(1, (int)std::lround(s->picture.width * z));
        const int ch = std::max(1, (int)std::lround(s->picture.height * z));
        compose(index, Crop(s->picture, (s->picture.width - cw) / 2, (s->picture.height - ch) / 2, cw, ch), s->aspect,
                out);
    } else {
        compose(index, s->picture, s->aspect, out);
    }
    if (!decorate(index, out, error)) return false;
    if (it.kind == kPicture) {
        m_drawn[index] = *out;
        m_sources.erase(index);  // the drawn slide is all that is needed again
    }
    return true;
}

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
    const TimedSlide& s = m_timeline.slides()[i];
    const double local = time - s.start;
    if (!drawSlide(i, local, out, error)) return false;
    if (!(s.transition > 0 && local < s.transition)) return true;
    RgbImage before;
    if (i > 0) {
        if (!drawSlide(i - 1, time - m_timeline.slides()[i - 1].start, &before, error)) return false;
    } else {
        before = Black(m_options.width, m_options.height);
    }
    const double a = local / s.transition;
    const int kind = m_doc.items[i].transition;
    if (kind == kFadeThroughBlack) {
        const bool second = a >= 0.5;
        const int w = (int)std::lround(256 * (second ? 2 * a - 1 : 1 - 2 * a));
        RgbImage& img = second ? *out : before;
        for (uint32_t& p : img.pixels) p = Mix(0, p, w);
        if (!second) *out = std::move(before);
    } else {
        const int w = (int)std::lround(256 * a);
        for (size_t k = 0; k < out->pixels.size(); ++k) out->pixels[k] = Mix(before.pixels[k], out->pixels[k], w);
    }
    return true;
}

}  // namespace snvslide
