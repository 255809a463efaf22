/*
 * Draws shapes, pictures and coverage masks straight into the memory of a DIB section that GDI can
 * draw on too. Each drawing method flushes GDI, clips its area to the canvas, works out an alpha
 * for each pixel and mostly ends in put, which mixes the colour in; clear and gradient overwrite
 * instead. Rounded shapes share one signed distance function, whose result becomes coverage at the
 * edges. Lengths such as radii are in rows and are divided by the pixel aspect to give columns.
 * The pixels exist only once the constructor has succeeded, so ok() comes before any drawing.
 */
#include <menudraw/Canvas.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace menudraw {

namespace {

// Red and blue are mixed in one word: a channel's sum is at most 255 * 255 + 128 = 65153, which
// stays below 65536 and so never carries from blue into red. The shift divides by 256, not 255,
// and would turn a full 255 into 254, which is why an alpha of 255 returns the source directly.
inline uint32_t Mix(uint32_t d, uint32_t s, int a) {
    if (a >= 255) return s & 0xFFFFFF;
    if (a <= 0) return d;
    uint32_t rb = ((d & 0xFF00FF) * (uint32_t)(255 - a) + (s & 0xFF00FF) * (uint32_t)a + 0x800080) >> 8;
    uint32_t g = ((d & 0x00FF00) * (uint32_t)(255 - a) + (s & 0x00FF00) * (uint32_t)a + 0x008000) >> 8;
    return (rb & 0xFF00FF) | (g & 0x00FF00);
}

// Each channel is mixed and rounded on its own, then put back at its shift: halfway from 0 to 255
// is 127.5, which gives 128.
uint32_t Lerp(uint32_t a, uint32_t b, double t) {
    auto ch = [&](int s) {
        double v = (a >> s & 255) * (1 - t) + (b >> s & 255) * t;
        return (uint32_t)std::clamp((int)std::lround(v), 0, 255) << s;
    };
    return ch(16) | ch(8) | ch(0);
}

// Signed distance, in rows, from a point to a rounded box (negative
// inside); k is the pixel aspect: horizontal pixel distances count k rows.
double RoundDistance(const Box& b, double r, double px, double py, double k) {
    double cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    // The half sizes are those of the box shrunk by r; the distance is measured to that core and r
    // is taken off at the end, which rounds the corners. For a box from 0 to 10 both ways with r =
    // 2 and k = 1, the centre gives -3 - 2 = -5, the middle of an edge 2 - 2 = 0, and the sharp
    // corner sqrt(8) - 2, about 0.83, so it lies outside.
    double hx = b.width() * k / 2 - r, hy = b.height() / 2 - r;
    double qx = std::fabs(px - cx) * k - hx, qy = std::fabs(py - cy) - hy;
    double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0) - r;
}

// Rounds a value that is not negative (as std::lround does, without a call).
inline int RoundUp(double v) { return (int)(v + 0.5); }

}  // namespace

Canvas::Canvas(int width, int height) : m_width(width), m_height(height) {
    if (width <= 0 || height <= 0) return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down. With 4 bytes a pixel they need no padding, so
    // pixel (x, y) is at y * width + x.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    m_dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // m_bits stays null on this path, which is what ok() reports; the destructor releases
    // whichever handle was made.
    if (!m_dc || !m_bitmap) return;
    m_old = SelectObject(m_dc, m_bitmap);
    SetBkMode(m_dc, TRANSPARENT);
    m_bits = static_cast<uint32_t*>(bits);
}

Canvas::~Canvas() {
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    if (m_old) SelectObject(m_dc, m_old);
    if (m_bitmap) DeleteObject(m_bitmap);
    if (m_dc) DeleteDC(m_dc);
}

// Does no bounds check: callers clip x and y to the canvas first.
void Canvas::put(int x, int y, uint32_t rgb, int alpha) {
    uint32_t& d = m_bits[(size_t)y * m_width + x];
    d = Mix(d, rgb, alpha);
}

void Canvas::clear(uint32_t rgb) {
    // GDI may hold back drawing calls in a batch; without the flush, earlier text could land on
    // top of pixels written here.
    GdiFlush();
    std::fill(m_bits, m_bits + (size_t)m_width * m_height, rgb & 0xFFFFFF);
}

void Canvas::gradient(const Box& box, const std::vector<std::pair<double, uint32_t>>& stops) {
    if (stops.empty()) return;
    GdiFlush();
    int y0 = std::max(0, (int)std::floor(box.top)), y1 = std::min(m_height, (int)std::ceil(box.bottom));
    int x0 = std::max(0, (int)std::floor(box.left)), x1 = std::min(m_width, (int)std::ceil(box.right));
    for (int y = y0; y < y1; ++y) {
        // Taken at the row's centre: in a box 4 rows high the first row is at 0.5 / 4 = 0.125.
        double t = box.height() > 0 ? (y + 0.5 - box.top) / box.height() : 0;
        uint32_t c = stops.front().second;
        if (t >= stops.back().first) {
            c = stops.back().second;
        } else {
            // Finds the first stop beyond t, so the stops must be in ascending order. Above the
            // first stop the clamp holds f at 0, which keeps the first colour.
            for (size_t i = 1; i < stops.size(); ++i)
                if (t < stops[i].first) {
                    double span = stops[i].first - stops[i - 1].first;
                    double f = span > 0 ? std::clamp((t - stops[i - 1].first) / span, 0.0, 1.0) : 1.0;
                    c = Lerp(stops[i - 1].second, stops[i].second, f);
                    break;
                }
        }
        std::fill(m_bits + (size_t)y * m_width + x0, m_bits + (size_t)y * m_width + x1, c & 0xFFFFFF);
    }
}

void Canvas::glow(double cx, double cy, double radius, uint32_t rgb, int opacity) {
    if (radius <= 0) return;
    GdiFlush();
    // With pixels twice as wide as high, a radius of 10 rows covers 5 columns.
    const double rx = radius / m_aspect;
    int y0 = std::max(0, (int)(cy - radius)), y1 = std::min(m_height, (int)(cy + radius) + 1);
    int x0 = std::max(0, (int)(cx - rx)), x1 = std::min(m_width, (int)(cx + rx) + 1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            double d = std::hypot((x + 0.5 - cx) * m_aspect, y + 0.5 - cy) / radius;
            if (d >= 1) continue;
            // The fall-off is squared: halfway out, an opacity of 200 is down to 50.
            double f = (1 - d) * (1 - d);
            put(x, y, rgb, (int)(opacity * f));
        }
}

void Canvas::panel(const Box& box, double radius, uint32_t rgb, int opacity, double softness) {
    GdiFlush();
    // A radius over half the shorter side would make the half sizes in RoundDistance negative.
    radius = std::clamp(radius, 0.0, std::min(box.width() * m_aspect, box.height()) / 2);
    double soft = std::max(1.0, softness);
    double softX = soft / m_aspect;
    int y0 = std::max(0, (int)std::floor(box.top - soft)), y1 = std::min(m_height, (int)std::ceil(box.bottom + soft));
    int x0 = std::max(0, (int)std::floor(box.left - softX)), x1 = std::min(m_width, (int)std::ceil(box.right + softX));
    // Fully covered: rows and columns that far inside the edges and the corners.
    const double inset = radius + soft / 2 + 1;
    const double innerTop = box.top + inset, innerBottom = box.bottom - inset;
    const double innerLeft = box.left + inset / m_aspect, innerRight = box.right - inset / m_aspect;
    for (int y = y0; y < y1; ++y) {
        const bool middleRow = y >= innerTop && y + 1 <= innerBottom;
        for (int x = x0; x < x1; ++x) {
            // Skips the distance for the inner part, where coverage is full anyway; this only
            // saves time.
            if (middleRow && x >= innerLeft && x + 1 <= innerRight) {
                put(x, y, rgb, opacity);
                continue;
            }
            double d = RoundDistance(box, radius, x + 0.5, y + 0.5, m_aspect);
            // Coverage is one half on the edge itself and runs over soft rows across it: with a
            // softness of 8 it is 1 at 4 rows inside, 0.25 at 2 rows outside and 0 at 4 rows
            // outside.
            double cover = std::clamp(0.5 - d / soft, 0.0, 1.0);
            if (cover > 0) put(x, y, rgb, RoundUp(opacity * cover));
        }
    }
}

void Canvas::frame(const Box& box, double radius, double width, uint32_t rgb, int opacity) {
    GdiFlush();
    radius = std::clamp(radius, 0.0, std::min(box.width() * m_aspect, box.height()) / 2);
    Box inner{box.left + width / m_aspect, box.top + width, box.right - width / m_aspect, box.bottom - width};
    double innerRadius = std::max(0.0, radius - width);
    int y0 = std::max(0, (int)std::floor(box.top)), y1 = std::min(m_height, (int)std::ceil(box.bottom));
    int x0 = std::max(0, (int)std::floor(box.left)), x1 = std::min(m_width, (int)std::ceil(box.right));
    // Pixels that far inside the inner edge are not the frame's.
    const bool hollow = inner.width() > 0 && inner.height() > 0;
    const double inset = innerRadius + 1.5;
    const double holeTop = inner.top + inset, holeBottom = inner.bottom - inset;
    const double holeLeft = inner.left + inset / m_aspect, holeRight = inner.right - inset / m_aspect;
    for (int y = y0; y < y1; ++y) {
        const bool holeRow = hollow && y >= holeTop && y + 1 <= holeBottom;
        for (int x = x0; x < x1; ++x) {
            if (holeRow && x >= holeLeft && x + 1 <= holeRight) {
                // Jumps to the last column of the hole, and the loop's own step then leaves it.
                // With holeRight at 20.5, x becomes 19 and the next pixel tested is 20.
                x = std::max(x, (int)holeRight - 1);
                continue;
            }
            double outer = std::clamp(0.5 - RoundDistance(box, radius, x + 0.5, y + 0.5, m_aspect), 0.0, 1.0);
            double in = inner.width() > 0 && inner.height() > 0
                            ? std::clamp(0.5 - RoundDistance(inner, innerRadius, x + 0.5, y + 0.5, m_aspect), 0.0, 1.0)
                            : 0.0;
            // The frame is the outer shape less the inner one. When the width leaves no inner box,
            // in is 0 and the whole box is filled.
            double cover = outer - in;
            if (cover > 0) put(x, y, rgb, RoundUp(opacity * cover));
        }
    }
}

void Canvas::picture(const Picture& p, int x, int y, int width, int height, double radius, int opacity) {
    if (p.empty() || width <= 0 || height <= 0) return;
    GdiFlush();
    Picture s = Scale(p, width, height);
    Box box{(double)x, (double)y, (double)(x + width), (double)(y + height)};
    // Inside the edges and the rounded corners every pixel is whole.
    const double inset = radius + 1;
    for (int j = 0; j < height; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= m_height) continue;
        const bool middleRow = ty >= box.top + inset && ty + 1 <= box.bottom - inset;
        for (int i = 0; i < width; ++i) {
            int tx = x + i;
            if (tx < 0 || tx >= m_width) continue;
            int a = opacity;
            const bool middle = middleRow && tx >= box.left + inset / m_aspect && tx + 1 <= box.right - inset / m_aspect;
            // With radius 0 the corners are square and the edges lie on whole pixels, so no
            // coverage is needed.
            if (radius > 0 && !middle) {
                double cover = std::clamp(0.5 - RoundDistance(box, radius, tx + 0.5, ty + 0.5, m_aspect), 0.0, 1.0);
                a = RoundUp(opacity * cover);
            }
            if (a > 0) put(tx, ty, s.at(i, j), a);
        }
    }
}

void Canvas::blend(const std::vector<uint8_t>& coverage, int mw, int mh, int x, int y, uint32_t rgb, int opacity) {
    GdiFlush();
    for (int j = 0; j < mh; ++j) {
        int ty = y + j;
        if (ty < 0 || ty >= m_height) continue;
        const uint8_t* row = &coverage[(size_t)j * mw];
        for (int i = 0; i < mw; ++i) {
            int tx = x + i;
            if (row[i] == 0 || tx < 0 || tx >= m_width) continue;
            // Coverage scales the opacity: 128 of 255 at opacity 128 gives an alpha of 64.
            put(tx, ty, rgb, row[i] * opacity / 255);
        }
    }
}

Picture Canvas::snapshot() const {
    GdiFlush();
    Picture p(m_width, m_height);
    // The top byte is masked off, since a Picture holds 0x00RRGGBB.
    for (size_t i = 0; i < p.pixels.size(); ++i) p.pixels[i] = m_bits[i] & 0xFFFFFF;
    return p;
}

void Canvas::load(const Picture& p) {
    // A picture of another size is ignored and the canvas stays as it was.
    if (p.width != m_width || p.height != m_height) return;
    GdiFlush();
    std::memcpy(m_bits, p.pixels.data(), p.pixels.size() * 4);
}

}  // namespace menudraw
