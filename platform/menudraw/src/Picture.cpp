/*
 * Resamples, turns and crops pictures and converts them to and from packed DIBs. Scaling builds a
 * table of weights for each direction, then runs a horizontal and a vertical pass over it;
 * CoverCrop cuts out the part it needs and leaves the rest to that scaling. On the DIB side
 * DibBytes is the gate: FromDib reads nothing that it has refused, and both work out the row
 * stride and palette size by the same rules, so a change to one has to be made in the other.
 */
#include <menudraw/Picture.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace menudraw {

namespace {

// Weights of one output sample over the input samples along one direction.
struct Tap {
    // The weights belong to consecutive inputs starting at this index.
    int first = 0;
    std::vector<float> weights;
};

// Both sizes must be above 0, which Scale checks first. The weights of a sample add up to 1, so a
// flat area keeps its level.
std::vector<Tap> Taps(int in, int out) {
    std::vector<Tap> taps((size_t)out);
    const double step = (double)in / out;
    for (int o = 0; o < out; ++o) {
        Tap& t = taps[(size_t)o];
        if (step > 1.0) {
            // The input span the output sample covers, partial ends weighed.
            double a = o * step, b = a + step;
            // From 3 inputs to 2 outputs the step is 1.5: the first sample covers 0 to 1.5 and
            // weighs inputs 0 and 1 by 2/3 and 1/3, the second weighs 1 and 2 by 1/3 and 2/3. The
            // bound by in stops a rounding error in b from reaching past the last input.
            int i0 = (int)std::floor(a), i1 = std::min(in, (int)std::ceil(b));
            t.first = i0;
            for (int i = i0; i < i1; ++i) {
                double w = std::min<double>(b, i + 1) - std::max<double>(a, i);
                t.weights.push_back((float)(w / step));
            }
        } else {
            // Lines up pixel centres. From 2 inputs to 4 outputs, sample 1 lies at 1.5 * 0.5 - 0.5
            // = 0.25 and takes 0.75 of input 0 and 0.25 of input 1.
            double c = (o + 0.5) * step - 0.5;
            int i0 = (int)std::floor(c);
            double f = c - i0;
            int a = std::clamp(i0, 0, in - 1), b = std::clamp(i0 + 1, 0, in - 1);
            // Beyond the outermost centres both neighbours clamp to the same pixel, which is then
            // taken whole.
            if (a == b) {
                t.first = a;
                t.weights = {1.0f};
            } else {
                t.first = a;
                t.weights = {(float)(1 - f), (float)f};
            }
        }
    }
    return taps;
}

}  // namespace

Picture Scale(const Picture& p, int width, int height) {
    if (p.empty() || width <= 0 || height <= 0) return Picture();
    if (width == p.width && height == p.height) return p;
    // Horizontal pass into float planes, then vertical.
    std::vector<Tap> tx = Taps(p.width, width), ty = Taps(p.height, height);
    // Already as wide as the result but still as high as the source. Floats keep the fractions, so
    // rounding happens once, after the second pass.
    std::vector<float> mid((size_t)width * p.height * 3);
    for (int y = 0; y < p.height; ++y) {
        const uint32_t* row = &p.pixels[(size_t)y * p.width];
        float* out = &mid[(size_t)y * width * 3];
        for (int x = 0; x < width; ++x) {
            const Tap& t = tx[(size_t)x];
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                uint32_t c = row[t.first + (int)k];
                float w = t.weights[k];
                r += w * (float)(c >> 16 & 255);
                g += w * (float)(c >> 8 & 255);
                b += w * (float)(c & 255);
            }
            out[3 * x] = r, out[3 * x + 1] = g, out[3 * x + 2] = b;
        }
    }
    Picture q(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& t = ty[(size_t)y];
        for (int x = 0; x < width; ++x) {
            float r = 0, g = 0, b = 0;
            for (size_t k = 0; k < t.weights.size(); ++k) {
                const float* s = &mid[((size_t)(t.first + (int)k) * width + x) * 3];
                float w = t.weights[k];
                r += w * s[0], g += w * s[1], b += w * s[2];
            }
            // Rounded to a level without a library call (the sums are not negative).
            auto c8 = [](float v) { return (uint32_t)std::clamp((int)(v + 0.5f), 0, 255); };
            q.at(x, y) = c8(r) << 16 | c8(g) << 8 | c8(b);
        }
    }
    return q;
}

Picture TurnCounterClockwise(const Picture& p, int degrees) {
    // 100 degrees counts as one quarter. -90 gives -1, which the next line makes 3, the same turn
    // counted the other way.
    int quarters = (int)std::lround(degrees / 90.0) % 4;
    if (quarters < 0) quarters += 4;
    if (quarters == 0 || p.empty()) return p;
    if (quarters == 2) {
        Picture q = p;
        // Reversing the whole array moves (x, y) to (w - 1 - x, h - 1 - y), which is a half turn.
        std::reverse(q.pixels.begin(), q.pixels.end());
        return q;
    }
    // A quarter turn swaps the sides.
    Picture q(p.height, p.width);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // A quarter turn to the left takes (x, y) to (y, w - 1 - x).
            if (quarters == 1)
                q.at(y, p.width - 1 - x) = p.at(x, y);
            else
                q.at(p.height - 1 - y, x) = p.at(x, y);
        }
    return q;
}

Picture CoverCrop(const Picture& p, int width, int height, double sourceAspect, double targetAspect) {
    if (p.empty() || width <= 0 || height <= 0) return Picture();
    const double shown = sourceAspect > 0 ? sourceAspect : (double)p.width / p.height;
    const double want = targetAspect > 0 ? targetAspect : (double)width / height;
    // The part of the source, in its pixels, that has the wanted shape.
    double cw = p.width, ch = p.height;
    // A source wider than wanted loses columns, otherwise rows. A 720 x 576 picture shown at 16:9
    // for a 4:3 area keeps 720 * (4/3) / (16/9) = 540 columns and all its rows, starting at column
    // 90.
    if (shown > want)
        cw = p.width * want / shown;
    else
        ch = p.height * shown / want;
    // Rounding could give 0 for a very narrow part, so at least one pixel is kept.
    int w = std::max(1, (int)std::lround(cw)), h = std::max(1, (int)std::lround(ch));
    int x0 = (p.width - w) / 2, y0 = (p.height - h) / 2;
    Picture c(w, h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&c.pixels[(size_t)y * w], &p.pixels[(size_t)(y0 + y) * p.width + x0], (size_t)w * 4);
    return Scale(c, width, height);
}

// Looks at the header alone: the caller has to make sure that the memory really holds as many
// bytes as this returns.
size_t DibBytes(const BITMAPINFOHEADER* h) {
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER) || h->biWidth <= 0 || h->biHeight == 0 ||
        h->biCompression != BI_RGB)
        return 0;
    if (h->biBitCount != 8 && h->biBitCount != 24 && h->biBitCount != 32) return 0;
    const size_t w = (size_t)h->biWidth, rows = (size_t)(h->biHeight < 0 ? -h->biHeight : h->biHeight);
    // The bound on both sides also keeps the products below small.
    if (w > 16384 || rows > 16384) return 0;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits take 15 bytes and a stride of 16.
    const size_t stride = (w * h->biBitCount / 8 + 3) & ~(size_t)3;
    // In an 8-bit DIB a biClrUsed of 0 stands for the full 256 entries.
    size_t colours = h->biBitCount == 8 ? (h->biClrUsed ? std::min<DWORD>(h->biClrUsed, 256) : 256) : 0;
    // Uses the header's own biSize, so longer header versions count in full; FromDib skips the
    // same number of bytes.
    return h->biSize + colours * 4 + stride * rows;
}

Picture FromDib(const BITMAPINFOHEADER* h) {
    if (!DibBytes(h)) return Picture();
    const int w = h->biWidth, rows = h->biHeight < 0 ? -h->biHeight : h->biHeight;
    const bool topDown = h->biHeight < 0;
    const size_t stride = ((size_t)w * h->biBitCount / 8 + 3) & ~(size_t)3;
    const uint8_t* base = reinterpret_cast<const uint8_t*>(h) + h->biSize;
    const RGBQUAD* palette = reinterpret_cast<const RGBQUAD*>(base);
    size_t colours = h->biBitCount == 8 ? (h->biClrUsed ? std::min<DWORD>(h->biClrUsed, 256) : 256) : 0;
    const uint8_t* bits = base + colours * 4;
    Picture p(w, rows);
    for (int y = 0; y < rows; ++y) {
        // In a bottom-up DIB the picture's top row is stored last.
        const uint8_t* row = bits + stride * (size_t)(topDown ? y : rows - 1 - y);
        uint32_t* out = &p.pixels[(size_t)y * w];
        for (int x = 0; x < w; ++x) {
            if (h->biBitCount == 8) {
                size_t i = row[x];
                // An index past a shortened palette becomes black; reading on would take pixel
                // bytes for colours.
                const RGBQUAD q = i < colours ? palette[i] : RGBQUAD{0, 0, 0, 0};
                out[x] = (uint32_t)q.rgbRed << 16 | (uint32_t)q.rgbGreen << 8 | q.rgbBlue;
            } else {
                const uint8_t* s = row + (size_t)x * (h->biBitCount / 8);
                // The bytes are stored blue, green, red; the fourth one of a 32-bit pixel is
                // dropped.
                out[x] = (uint32_t)s[2] << 16 | (uint32_t)s[1] << 8 | s[0];
            }
        }
    }
    return p;
}

std::vector<uint8_t> ToDib24(const Picture& p) {
    const size_t stride = ((size_t)p.width * 3 + 3) & ~(size_t)3;
    // Filled with 0, so the padding at the end of each row needs no writing.
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + stride * p.height, 0);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = sizeof *h;
    h->biWidth = p.width;
    // A positive height declares the rows bottom-up, which is why the loop below fills them from
    // the last one back.
    h->biHeight = p.height;
    h->biPlanes = 1;
    h->biBitCount = 24;
    h->biCompression = BI_RGB;
    h->biSizeImage = (DWORD)(stride * p.height);
    uint8_t* bits = dib.data() + sizeof *h;
    for (int y = 0; y < p.height; ++y) {
        uint8_t* row = bits + stride * (size_t)(p.height - 1 - y);
        const uint32_t* in = &p.pixels[(size_t)y * p.width];
        for (int x = 0; x < p.width; ++x) {
            row[3 * x] = (uint8_t)in[x];
            row[3 * x + 1] = (uint8_t)(in[x] >> 8);
            row[3 * x + 2] = (uint8_t)(in[x] >> 16);
        }
    }
    return dib;
}

std::vector<uint8_t> ToDib8(const std::vector<uint8_t>& values, int width, int height,
                            const std::vector<uint32_t>& palette) {
    // Colours past the 256th are dropped, as an 8-bit value could not name them.
    const size_t colours = std::min<size_t>(palette.size(), 256);
    const size_t stride = ((size_t)width + 3) & ~(size_t)3;
    std::vector<uint8_t> dib(sizeof(BITMAPINFOHEADER) + colours * 4 + stride * height, 0);
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(dib.data());
    h->biSize = sizeof *h;
    h->biWidth = width;
    h->biHeight = height;
    h->biPlanes = 1;
    h->biBitCount = 8;
    h->biCompression = BI_RGB;
    h->biSizeImage = (DWORD)(stride * height);
    // Tells a reader where the rows begin: with 16 colours they start at 40 + 16 * 4 = 104.
    h->biClrUsed = h->biClrImportant = (DWORD)colours;
    RGBQUAD* q = reinterpret_cast<RGBQUAD*>(dib.data() + sizeof *h);
    for (size_t i = 0; i < colours; ++i)
        q[i] = RGBQUAD{(BYTE)palette[i], (BYTE)(palette[i] >> 8), (BYTE)(palette[i] >> 16), 0};
    uint8_t* bits = dib.data() + sizeof *h + colours * 4;
    // The values come without padding, width bytes a row, while the DIB's rows are stride bytes
    // apart.
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + stride * (size_t)(height - 1 - y), &values[(size_t)y * width], (size_t)width);
    return dib;
}

}  // namespace menudraw
