#pragma once
// The canvas menu pages are drawn on: a 32-bit top-down DIB section with a
// device context (GDI draws text on it) and anti-aliased shapes drawn in
// software: gradients, glows, rounded panels and frames, soft shadows and
// pictures.  Colours are 0x00RRGGBB, opacity 0 (none) to 255.

#include <windows.h>

#include <cstdint>
#include <utility>
#include <vector>

#include <menudraw/Picture.h>

namespace menudraw {

// A rectangle in pixels with fractional edges: left, top, right, bottom.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    bool ok() const { return m_bits != nullptr; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // The device context, for GDI text; GdiFlush before reading the pixels.
    HDC dc() const { return m_dc; }
    uint32_t* pixels() { return m_bits; }
    const uint32_t* pixels() const { return m_bits; }

    // The width of a pixel over its height (1: square).  Round corners,
    // glows and soft edges are measured in rows and stay round on a screen
    // that shows the canvas at this shape.
    void setPixelAspect(double aspect) { m_aspect = aspect > 0 ? aspect : 1; }

    void clear(uint32_t rgb);
    // Vertical gradient over the box: stops of (position 0..1, colour).
    void gradient(const Box& box, const std::vector<std::pair<double, uint32_t>>& stops);
    // A radial glow: full opacity at the centre, none at the radius.
    void glow(double cx, double cy, double radius, uint32_t rgb, int opacity);
    // A rounded rectangle filled (radius 0: square corners), its edges
    // anti-aliased; softness widens the edge into a shadow's blur.
    void panel(const Box& box, double radius, uint32_t rgb, int opacity, double softness = 0);
    // A frame of the given width inside the box's edge.
    void frame(const Box& box, double radius, double width, uint32_t rgb, int opacity);
    // A picture scaled into the box (whole pixels of it), rounded corners cut.
    void picture(const Picture& picture, int x, int y, int width, int height, double radius, int opacity = 255);
    // Blends a colour through a coverage mask (0..255) placed at (x, y).
    void blend(const std::vector<uint8_t>& coverage, int maskWidth, int maskHeight, int x, int y, uint32_t rgb,
               int opacity);

    // The pixels as a picture.
    Picture snapshot() const;
    void load(const Picture& picture);  // the same size

private:
    void put(int x, int y, uint32_t rgb, int alpha);  // alpha 0..255

    int m_width, m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    uint32_t* m_bits = nullptr;
    double m_aspect = 1;
};

}  // namespace menudraw
