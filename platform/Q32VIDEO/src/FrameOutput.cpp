/*
 * Turns pictures into packed DIBs of the layout asked for. prepare has to succeed first: it fixes
 * size, format and row order and allocates the buffers. putYuv and putRgb then write each picture
 * over the one before, so the pointers from dib and second last until the next prepare. Whether
 * m_second is empty decides if makeSecond runs after an RGB picture.
 */
#include "FrameOutput.h"

#include <math.h>
#include <string.h>

namespace q32video {

namespace {

// BT.601 with studio range, in 16-bit fixed point.
struct Yuv601 {
    // One table per term of the conversion, so a pixel costs only additions. Luma 16 gives 0 and
    // luma 235 gives 255 when both chroma values are 128, where their terms are 0.
    int y[256], rv[256], gu[256], gv[256], bu[256];
    Yuv601() {
        for (int i = 0; i < 256; ++i) {
            // The half for rounding rides on the luma term.
            y[i] = (int)floor(1.164383 * (i - 16) * 65536 + 0.5) + 32768;
            rv[i] = (int)floor(1.596027 * (i - 128) * 65536 + 0.5);
            gu[i] = (int)floor(-0.391762 * (i - 128) * 65536 + 0.5);
            gv[i] = (int)floor(-0.812968 * (i - 128) * 65536 + 0.5);
            bu[i] = (int)floor(2.017232 * (i - 128) * 65536 + 0.5);
        }
    }
};
const Yuv601 kYuv;

// Sums can leave 0 to 255 when luma and chroma do not fit together, so they are clamped after the
// shift.
inline BYTE clamp16(int v) {
    v >>= 16;
    return (BYTE)(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

bool FrameOutput::prepare(const BITMAPINFOHEADER* asked, int width, int height, bool second, std::string* problem) {
    if (!asked || asked->biSize < sizeof(BITMAPINFOHEADER)) {
        *problem = "no frame format was given";
        return false;
    }
    const int askedWidth = asked->biWidth, askedHeight = asked->biHeight < 0 ? -asked->biHeight : asked->biHeight;
    // A width or height of 0 means the file's own; other sizes are refused, as nothing here
    // scales.
    if ((askedWidth && askedWidth != width) || (askedHeight && askedHeight != height)) {
        *problem = "frames are read in their own size (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    m_yuv = asked->biCompression == UVIDEO_FOURCC_I420 && asked->biBitCount == 12;
    if (!m_yuv && !(asked->biCompression == BI_RGB && asked->biBitCount == 24)) {
        *problem = "frames are read as 24-bit RGB or I420";
        return false;
    }
    if (m_yuv && second) {
        *problem = "the second frame comes with RGB frames only";
        return false;
    }
    m_width = width;
    m_height = height;
    m_topDown = asked->biHeight < 0;
    // DIB rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16.
    m_rowBytes = (width * 3 + 3) & ~3;
    // The I420 planes have no padding, and odd sizes round the chroma up: 5 x 3 takes 15 + 2 * 3 *
    // 2 = 27 bytes.
    const size_t pixels = m_yuv ? (size_t)width * height + 2 * (size_t)((width + 1) / 2) * ((height + 1) / 2)
                                : (size_t)m_rowBytes * height;
    m_dib.assign(sizeof(BITMAPINFOHEADER) + pixels, 0);
    BITMAPINFOHEADER* h = dib();
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biWidth = width;
    h->biHeight = m_topDown ? -height : height;
    h->biPlanes = 1;
    h->biBitCount = (WORD)(m_yuv ? 12 : 24);
    h->biCompression = m_yuv ? UVIDEO_FOURCC_I420 : BI_RGB;
    h->biSizeImage = (DWORD)pixels;
    if (second) m_second = m_dib;
    else m_second.clear();
    return true;
}

BYTE* FrameOutput::rowOf(std::vector<BYTE>& dib, int row) {
    // Without a negative height the bottom row is stored first.
    const int stored = m_topDown ? row : m_height - 1 - row;
    return dib.data() + sizeof(BITMAPINFOHEADER) + (size_t)stored * m_rowBytes;
}

void FrameOutput::putYuv(const BYTE* y, const BYTE* cb, const BYTE* cr, int yStride, int cStride, bool progressive,
                         bool topFieldFirst) {
    if (m_yuv) {
        // The planes follow each other as Y, Cb, Cr, with the source's strides removed.
        BYTE* to = m_dib.data() + sizeof(BITMAPINFOHEADER);
        for (int r = 0; r < m_height; ++r, to += m_width) memcpy(to, y + (size_t)r * yStride, (size_t)m_width);
        const int cw = (m_width + 1) / 2, ch = (m_height + 1) / 2;
        for (const BYTE* plane : {cb, cr})
            for (int r = 0; r < ch; ++r, to += cw) memcpy(to, plane + (size_t)r * cStride, (size_t)cw);
        return;
    }
    // Luma rows 0 to 7 use chroma rows 0 0 1 1 2 2 3 3 when progressive and 0 1 0 1 2 3 2 3 when
    // interlaced.
    for (int r = 0; r < m_height; ++r) {
        // A chroma line serves two luma lines: of the frame, or (interlaced)
        // of the same field.
        const int c = progressive ? r / 2 : (r / 4) * 2 + (r & 1);
        const BYTE* ys = y + (size_t)r * yStride;
        const BYTE* us = cb + (size_t)c * cStride;
        const BYTE* vs = cr + (size_t)c * cStride;
        BYTE* to = rowOf(m_dib, r);
        for (int i = 0; i < m_width; ++i) {
            const int l = kYuv.y[ys[i]], u = us[i >> 1], v = vs[i >> 1];
            // DIB pixels are stored blue, green, red.
            to[0] = clamp16(l + kYuv.bu[u]);
            to[1] = clamp16(l + kYuv.gu[u] + kYuv.gv[v]);
            to[2] = clamp16(l + kYuv.rv[v]);
            to += 3;
        }
    }
    if (!m_second.empty()) makeSecond(topFieldFirst, progressive);
}

void FrameOutput::putRgb(const BYTE* rows, int stride, bool topFieldFirst, bool progressive) {
    for (int r = 0; r < m_height; ++r) memcpy(rowOf(m_dib, r), rows + (size_t)r * stride, (size_t)m_width * 3);
    if (!m_second.empty()) makeSecond(topFieldFirst, progressive);
}

void FrameOutput::makeSecond(bool topFieldFirst, bool progressive) {
    // The field shown second, the other field's lines rebuilt as the
    // average of their neighbours; a progressive frame is itself again.
    memcpy(m_second.data(), m_dib.data(), m_second.size());
    if (progressive) return;
    // With the top field first, the even rows are rebuilt and the odd ones, shown later, stay.
    const int rebuilt = topFieldFirst ? 0 : 1;  // the lines of the first field
    const int bytes = m_width * 3;
    for (int r = rebuilt; r < m_height; r += 2) {
        // An edge row has one neighbour, which then serves as both. Reading m_dib and writing
        // m_second keeps rebuilt rows out of the averages.
        const BYTE* above = rowOf(m_dib, r > 0 ? r - 1 : r + 1);
        const BYTE* below = rowOf(m_dib, r + 1 < m_height ? r + 1 : r - 1);
        BYTE* to = rowOf(m_second, r);
        for (int i = 0; i < bytes; ++i) to[i] = (BYTE)((above[i] + below[i] + 1) >> 1);
    }
}

}  // namespace q32video
