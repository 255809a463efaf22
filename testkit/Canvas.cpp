/*
 * Draws into a 32-bit DIB section whose memory stays readable through m_bits, so GDI output can be
 * probed pixel by pixel without GetPixel. The constructor joins bitmap and DC, and the destructor
 * takes them apart in reverse. Reading the memory directly requires flushing GDI first, which
 * pixel and saveBmp do themselves.
 */
#include "testkit/Canvas.h"

#include <cstdio>
#include <vector>

namespace testkit {

Canvas::Canvas(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = width;
    // A negative height makes the rows run top-down, so pixel (x, y) lies at y * width + x.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(NULL, &bi, DIB_RGB_COLORS, &bits, NULL, 0);
    m_bits = static_cast<DWORD*>(bits);
    m_dc = CreateCompatibleDC(NULL);
    m_old = SelectObject(m_dc, m_bitmap);
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(m_dc, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
    DeleteObject(m_bitmap);
}

// Repaints the window and dispatches this thread's waiting messages before copying. The caller
// owns the returned canvas and must delete it.
Canvas* Canvas::captureClient(HWND window) {
    RECT rc;
    GetClientRect(window, &rc);
    RedrawWindow(window, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    auto* canvas = new Canvas(rc.right, rc.bottom);
    HDC dc = GetDC(window);
    BitBlt(canvas->m_dc, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    return canvas;
}

unsigned Canvas::pixel(int x, int y) const {
    // Real pixels are masked to 24 bits, so this value cannot be mistaken for a colour.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0xFFFFFFFFu;
    GdiFlush();
    return m_bits[size_t(y) * m_width + x] & 0xFFFFFFu;
}

bool Canvas::saveBmp(const std::string& path) const {
    GdiFlush();
    // BMP rows are padded to 4 bytes: a width of 5 needs 15 and takes 16.
    int stride = (m_width * 3 + 3) & ~3;
    std::vector<unsigned char> rows(size_t(stride) * m_height);
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) {
            DWORD p = m_bits[size_t(y) * m_width + x];
            // The positive height in the header means bottom-up rows, so the top row is written
            // last.
            unsigned char* d = &rows[size_t(m_height - 1 - y) * stride + size_t(x) * 3];
            d[0] = BYTE(p);
            d[1] = BYTE(p >> 8);
            d[2] = BYTE(p >> 16);
        }
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = DWORD(fh.bfOffBits + rows.size());
    ih.biSize = sizeof(ih);
    ih.biWidth = m_width;
    ih.biHeight = m_height;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&fh, sizeof(fh), 1, f) == 1 && std::fwrite(&ih, sizeof(ih), 1, f) == 1 &&
              std::fwrite(rows.data(), 1, rows.size(), f) == rows.size();
    // The file is closed even after a failed write, and buffered data that fails to reach the disk
    // shows up here.
    return std::fclose(f) == 0 && ok;
}

}  // namespace testkit
