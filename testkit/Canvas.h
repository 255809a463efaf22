#pragma once
// A 32-bit memory bitmap with a DC for tests that draw and then probe
// pixels, and a capture of what a window shows on the screen.

#include <windows.h>

#include <string>

namespace testkit {

class Canvas {
public:
    // A width x height canvas filled with fill (0xRRGGBB).
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // What the window's client area shows now (after painting it).
    static Canvas* captureClient(HWND window);

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // Pixel as 0xRRGGBB.
    unsigned pixel(int x, int y) const;
    // Saves the canvas as a 24-bit BMP file; true when written.
    bool saveBmp(const std::string& path) const;

private:
    int m_width, m_height;
    HDC m_dc = NULL;
    HBITMAP m_bitmap = NULL;
    HGDIOBJ m_old = NULL;
    DWORD* m_bits = nullptr;
};

}  // namespace testkit
