// Resizes one raw picture (packed R G B rows from the top) N times as
// separate pictures: each is wrapped from a DIB, resized with the filter
// and copied out.  Prints the time of the whole run.
//   buflib_bench FILE WIDTH HEIGHT COUNT OUT_WIDTH OUT_HEIGHT
#include "BufLib.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 7) {
        fprintf(stderr, "usage: buflib_bench FILE WIDTH HEIGHT COUNT OUT_WIDTH OUT_HEIGHT\n");
        return 2;
    }
    const int w = atoi(argv[2]), h = atoi(argv[3]), count = atoi(argv[4]);
    const int ow = atoi(argv[5]), oh = atoi(argv[6]);
    FILE* f = fopen(argv[1], "rb");
    if (!f || w < 1 || h < 1 || count < 1) {
        fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // The picture as a top-down 24-bit DIB (rows of 4000 pixels need no padding).
    const size_t stride = (size_t(w) * 3 + 3) & ~size_t(3);
    std::vector<unsigned char> bits(stride * h);
    for (int y = 0; y < h; ++y)
        if (fread(&bits[stride * y], 1, size_t(w) * 3, f) != size_t(w) * 3) {
            fprintf(stderr, "%s is too short\n", argv[1]);
            return 2;
        }
    fclose(f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            std::swap(bits[stride * y + x * 3], bits[stride * y + x * 3 + 2]);
    BITMAPINFOHEADER header = {sizeof header, w, -h, 1, 24, BI_RGB};
    std::vector<unsigned char> out(size_t(ow) * oh * 3);
    LARGE_INTEGER freq, start, end;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&start);
    for (int i = 0; i < count; ++i) {
        HBLIMAGE image = blWrapDib(&header, bits.data());
        HBLIMAGE resized = blResize(image, ow, oh, BL_RESIZE_FILTERED, BL_RESIZE_NEW_BUFFER);
        if (!resized || !blCopyPixels(resized, out.data(), DWORD(out.size()))) {
            fprintf(stderr, "resize %d failed\n", i);
            return 1;
        }
        blFree(resized);
        blFree(image);
    }
    QueryPerformanceCounter(&end);
    printf("%.3f\n", double(end.QuadPart - start.QuadPart) / freq.QuadPart);
    return 0;
}
