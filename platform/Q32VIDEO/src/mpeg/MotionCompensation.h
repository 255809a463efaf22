#pragma once
// Motion-compensated prediction of MPEG video: a block of a reference
// picture at a half-sample position, put in place or averaged with the
// prediction already there.

#include <windows.h>

namespace q32video {

struct PlaneView {
    const BYTE* base;   // the first line (of a field: its first line)
    int stride;         // from line to line (of a field: two frame lines)
    int width, height;  // in samples and lines
};

// Predicts the w x h block at `to` from `from` at (x + hx/2, y + hy/2),
// where x, y are whole samples and hx, hy 0 or 1.  Positions outside the
// plane take the nearest edge sample.  `average` averages with what `to`
// holds (the second direction of a bidirectional prediction).
void predict(BYTE* to, int toStride, const PlaneView& from, int x, int y, int hx, int hy, int w, int h, bool average);

}  // namespace q32video
