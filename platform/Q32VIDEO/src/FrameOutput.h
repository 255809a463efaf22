#pragma once
// The frames a reader hands out: one packed DIB (header and pixels in one
// block) of 24-bit RGB, or of planar YUV 4:2:0 ("I420"), and with mode 7 a
// second DIB of the frame's later field.  Sources deliver YUV 4:2:0 planes
// (converted with BT.601) or 24-bit RGB rows.

#include <windows.h>

#include <string>
#include <vector>

#include "Q32VIDEO.h"

namespace q32video {

class FrameOutput {
public:
    // Checks the format asked for (a 40-byte header: the file's width and
    // height or 0 for them, 24 bits RGB or 12 bits I420; a negative height
    // asks for rows from the top) and prepares the buffers.
    bool prepare(const BITMAPINFOHEADER* asked, int width, int height, bool second, std::string* problem);

    // A decoded picture: planes of `codedWidth` (luma) samples a line;
    // `progressive` false when its two fields are from different times.
    void putYuv(const BYTE* y, const BYTE* cb, const BYTE* cr, int yStride, int cStride, bool progressive,
                bool topFieldFirst);
    // Rows of 24-bit BGR pixels from the top, `stride` bytes apart.
    void putRgb(const BYTE* rows, int stride, bool topFieldFirst, bool progressive);

    BITMAPINFOHEADER* dib() { return (BITMAPINFOHEADER*)m_dib.data(); }
    BITMAPINFOHEADER* second() { return m_second.empty() ? nullptr : (BITMAPINFOHEADER*)m_second.data(); }

private:
    BYTE* rowOf(std::vector<BYTE>& dib, int row);  // 24-bit: the row `row` counted from the top
    void makeSecond(bool topFieldFirst, bool progressive);

    int m_width = 0, m_height = 0;
    bool m_yuv = false, m_topDown = false;
    int m_rowBytes = 0;
    std::vector<BYTE> m_dib, m_second;
};

}  // namespace q32video
