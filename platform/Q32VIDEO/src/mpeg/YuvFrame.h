#pragma once
// A decoded picture: 4:2:0 planes the size of its macroblocks.

#include <windows.h>

#include <vector>

namespace q32video {

struct YuvFrame {
    int width = 0, height = 0;   // macroblock-aligned
    int yStride = 0, cStride = 0;
    BYTE* y = nullptr;
    BYTE* cb = nullptr;
    BYTE* cr = nullptr;
    bool progressive = true;     // a progressive frame (else two fields)
    bool topFieldFirst = true;

    void allocate(int w, int h) {
        if (w == width && h == height) return;
        width = w;
        height = h;
        yStride = w;
        cStride = w / 2;
        m_planes.assign((size_t)w * h * 3 / 2, 128);
        y = m_planes.data();
        cb = y + (size_t)w * h;
        cr = cb + (size_t)cStride * (h / 2);
    }

private:
    std::vector<BYTE> m_planes;
};

}  // namespace q32video
