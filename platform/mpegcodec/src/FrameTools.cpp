/*
 * Prepares pictures for coding: converts RGB to 4:2:0 YCbCr, scales, letterboxes and softens rows.
 * Scaling of images and of pictures meets in ScalePlane, which handles one 8-bit plane at a time
 * with weights worked out by Taps. AntiFlicker and Deinterlace share one vertical filter and
 * change their argument in place, while the other functions return new pictures.
 */
#include <mpegcodec/MpegCodec.h>

#include <algorithm>
#include <cmath>

namespace mpegcodec {

namespace {

uint8_t Clip(double v) { return (uint8_t)std::clamp<long>(std::lround(v), 0, 255); }

// Weights of the source samples that make each output sample: an area
// average when shrinking, linear interpolation when growing.
struct Taps {
    // Output sample i is the sum of count[i] source samples from first[i] on, times the weights
    // from at[i] on.
    std::vector<int> first, count;
    std::vector<float> weights;  // count[i] per output sample, concatenated
    std::vector<size_t> at;
    Taps(int from, int to) {
        double scale = (double)from / to;
        double support = std::max(1.0, scale);
        for (int i = 0; i < to; ++i) {
            // Pixel centres are lined up, not left edges. Going from 2 samples to 4, output 1 lies
            // at 1.5 * 0.5 - 0.5 = 0.25 and takes 0.75 of sample 0 and 0.25 of sample 1.
            double centre = (i + 0.5) * scale - 0.5;
            int lo = (int)std::floor(centre - support + 1), hi = (int)std::ceil(centre + support - 1);
            lo = std::max(lo, 0);
            hi = std::min(hi, from - 1);
            at.push_back(weights.size());
            first.push_back(lo);
            double sum = 0;
            size_t start = weights.size();
            for (int k = lo; k <= hi; ++k) {
                double w = std::max(0.0, 1 - std::abs(k - centre) / support);
                weights.push_back((float)w);
                sum += w;
            }
            if (sum <= 0) {  // a lone sample at the edge
                weights.resize(start);
                weights.push_back(1);
                sum = 1;
                // Keeps the count at one, in step with the single weight just stored.
                hi = lo;
            }
            // Weights cut off at the borders are made up for here, so each output's weights add up
            // to 1 and flat areas keep their brightness up to the edge.
            for (size_t k = start; k < weights.size(); ++k) weights[k] = (float)(weights[k] / sum);
            count.push_back(hi - lo + 1);
        }
    }
};

// One 8-bit plane from sw x sh to dw x dh.
std::vector<uint8_t> ScalePlane(const uint8_t* src, int sw, int sh, int dw, int dh) {
    // Rows are scaled first, then columns. The middle result stays in floats so that rounding
    // happens once, in Clip. All sizes must be positive.
    Taps tx(sw, dw), ty(sh, dh);
    std::vector<float> mid((size_t)dw * sh);
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < dw; ++x) {
            const float* w = &tx.weights[tx.at[x]];
            const uint8_t* s = src + (size_t)y * sw + tx.first[x];
            float v = 0;
            for (int k = 0; k < tx.count[x]; ++k) v += w[k] * s[k];
            mid[(size_t)y * dw + x] = v;
        }
    std::vector<uint8_t> out((size_t)dw * dh);
    for (int y = 0; y < dh; ++y) {
        const float* w = &ty.weights[ty.at[y]];
        for (int x = 0; x < dw; ++x) {
            float v = 0;
            for (int k = 0; k < ty.count[y]; ++k) v += w[k] * mid[(size_t)(ty.first[y] + k) * dw + x];
            out[(size_t)y * dw + x] = Clip(v);
        }
    }
    return out;
}

// [1 2 1] / 4 down the columns of a plane, the edge rows repeated.
void VerticalLowPass(uint8_t* p, int w, int h, int stride, int step) {
    // The column is copied first so that the filter reads unfiltered neighbours. Rows alternating
    // between 0 and 255 become 128 away from the edges: (0 + 2 * 255 + 0 + 2) >> 2.
    std::vector<uint8_t> col(h);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) col[y] = p[(size_t)y * stride + x * step];
        for (int y = 0; y < h; ++y) {
            int a = col[std::max(0, y - 1)], b = col[y], c = col[std::min(h - 1, y + 1)];
            p[(size_t)y * stride + x * step] = (uint8_t)((a + 2 * b + c + 2) >> 2);
        }
    }
}

}  // namespace

YuvPicture PictureFromRgb(const uint32_t* pixels, int width, int height) {
    YuvPicture p;
    p.width = width;
    p.height = height;
    p.y.resize((size_t)width * height);
    p.cb.resize((size_t)width * height / 4);
    p.cr.resize((size_t)width * height / 4);
    std::vector<float> cb((size_t)width * height), cr((size_t)width * height);
    for (int i = 0; i < width * height; ++i) {
        double r = (pixels[i] >> 16) & 255, g = (pixels[i] >> 8) & 255, b = pixels[i] & 255;
        // ITU-R 601 video range: black gives 16 and white 16 + 219 = 235. The chroma weights
        // cancel out for greys, which leaves 128.
        p.y[i] = Clip(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255);
        cb[i] = (float)(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255);
        cr[i] = (float)(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255);
    }
    // Each chroma sample is the mean of a 2 x 2 block, taken from unrounded values. An odd last
    // row or column adds nothing to it.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            int i = 2 * y * width + 2 * x;
            p.cb[y * (width / 2) + x] = Clip((cb[i] + cb[i + 1] + cb[i + width] + cb[i + width + 1]) / 4.0);
            p.cr[y * (width / 2) + x] = Clip((cr[i] + cr[i + 1] + cr[i + width] + cr[i + width + 1]) / 4.0);
        }
    return p;
}

YuvPicture SolidPicture(int width, int height, uint32_t rgb) {
    std::vector<uint32_t> px((size_t)width * height, rgb & 0xFFFFFF);
    return PictureFromRgb(px.data(), width, height);
}

RgbImage ScaleImage(const RgbImage& image, int width, int height) {
    RgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign((size_t)width * height, 0);
    // ScalePlane cannot work on empty planes; a source without pixels gives a black image.
    if (image.width <= 0 || image.height <= 0 || width <= 0 || height <= 0) return out;
    size_t n = (size_t)image.width * image.height;
    std::vector<uint8_t> ch(n);
    for (int c = 0; c < 3; ++c) {
        int shift = 16 - 8 * c;
        for (size_t i = 0; i < n; ++i) ch[i] = (uint8_t)(image.pixels[i] >> shift);
        std::vector<uint8_t> s = ScalePlane(ch.data(), image.width, image.height, width, height);
        for (size_t i = 0; i < s.size(); ++i) out.pixels[i] |= (uint32_t)s[i] << shift;
    }
    return out;
}

// imageAspect is the shape as displayed, so pixels need not be square; zero or less takes it from
// the pixel counts. The rest of the frame stays black.
RgbImage FitImage(const RgbImage& image, double imageAspect, int width, int height, Aspect aspect) {
    RgbImage out;
    out.width = width;
    out.height = height;
    out.pixels.assign((size_t)width * height, 0);
    if (image.width <= 0 || image.height <= 0) return out;
    double frameAspect = aspect == Aspect::Wide16x9 ? 16.0 / 9 : 4.0 / 3;
    if (imageAspect <= 0) imageAspect = (double)image.width / image.height;
    int w = width, h = height;
    // A 16:9 image in a 720 x 576 frame of 4:3 gets 576 * 0.75 = 432 rows, with 72 black rows
    // above and below.
    if (imageAspect > frameAspect) h = (int)std::lround(height * frameAspect / imageAspect / 2) * 2;
    else w = (int)std::lround(width * imageAspect / frameAspect / 2) * 2;
    // The frame must be at least 2 x 2, or the bounds of clamp would cross.
    w = std::clamp(w, 2, width);
    h = std::clamp(h, 2, height);
    RgbImage scaled = ScaleImage(image, w, h);
    // Even offsets keep the image's edge on the 2 x 2 blocks that share a chroma sample.
    int x0 = (width - w) / 2 & ~1, y0 = (height - h) / 2 & ~1;
    for (int y = 0; y < h; ++y)
        std::copy(scaled.pixels.begin() + (size_t)y * w, scaled.pixels.begin() + (size_t)(y + 1) * w,
                  out.pixels.begin() + (size_t)(y0 + y) * width + x0);
    return out;
}

void AntiFlicker(RgbImage& image) {
    // Each byte of the pixel as its own column.
    VerticalLowPass(reinterpret_cast<uint8_t*>(image.pixels.data()), image.width * 4, image.height,
                    image.width * 4, 1);
}

// Blends each row with its neighbours, which in an interlaced frame belong to the other field. The
// number of rows stays the same.
void Deinterlace(YuvPicture& p) {
    VerticalLowPass(p.y.data(), p.width, p.height, p.width, 1);
    VerticalLowPass(p.cb.data(), p.width / 2, p.height / 2, p.width / 2, 1);
    VerticalLowPass(p.cr.data(), p.width / 2, p.height / 2, p.width / 2, 1);
}

// Chroma planes are scaled at half size each way, so both pictures must be at least 2 x 2.
YuvPicture ScalePicture(const YuvPicture& p, int width, int height) {
    YuvPicture out;
    out.width = width;
    out.height = height;
    out.y = ScalePlane(p.y.data(), p.width, p.height, width, height);
    out.cb = ScalePlane(p.cb.data(), p.width / 2, p.height / 2, width / 2, height / 2);
    out.cr = ScalePlane(p.cr.data(), p.width / 2, p.height / 2, width / 2, height / 2);
    return out;
}

}  // namespace mpegcodec
